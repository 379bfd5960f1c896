// The renderer under the software GL of these machines (llvmpipe) at 540x960: the CPU cost of
// building and submitting a frame of 300 objects, and whole frames with shadows on and off
// against the 16.7 ms budget of 60 frames a second. Counters give the draw calls per frame.
// Without any GL the benchmarks report an error and are skipped.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/GlContext.h"
#include "render/RenderError.h"
#include "render/Renderer.h"
#include "render/SceneCollector.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <memory>

namespace {

eng::render::GlContext* Context() {
    static eng::render::GlContext* context = [] {
        try {
            eng::render::GlContext::Settings s;
            s.hidden = true;
            s.resizable = false;
            return new eng::render::GlContext(s); // kept until exit
        } catch (const eng::render::RenderError&) {
            return static_cast<eng::render::GlContext*>(nullptr);
        }
    }();
    return context;
}

// A level-sized scene: ground with a hole, camera and light as the game places them, and
// `count` props of five kinds spread over the ground in front of the camera.
struct BenchScene {
    eng::Engine engine;
    eng::Light* light = nullptr;

    BenchScene(int count, bool shadows) {
        auto* cam = engine.CreateGameObject("Camera");
        cam->transform().SetPosition({0, 18, -14});
        cam->transform().SetEulerAngles({52, 0, 0});
        cam->AddComponent<eng::Camera>();
        auto* l = engine.CreateGameObject("Light");
        l->transform().SetEulerAngles({55, 35, 0});
        light = l->AddComponent<eng::Light>();
        light->shadows = shadows ? eng::LightShadows::Hard : eng::LightShadows::None;
        Add(eng::PrimitiveMesh::Box, {0, -0.5f, 0}, {40, 1, 40}, {0.55f, 0.75f, 0.45f, 1}).isGround = true;
        Add(eng::PrimitiveMesh::Disc, {0, 0.001f, 0}, {3, 1, 3}, {0.05f, 0.05f, 0.08f, 1}).holeInterior =
            true;
        const eng::PrimitiveMesh kinds[] = {eng::PrimitiveMesh::Box, eng::PrimitiveMesh::Cylinder,
                                            eng::PrimitiveMesh::Sphere, eng::PrimitiveMesh::Capsule,
                                            eng::PrimitiveMesh::Cone};
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 20) - 9.5f, z = static_cast<float>(i / 20) * 1.2f - 4.0f;
            Add(kinds[i % 5], {x, 0.6f, z}, glm::vec3(0.5f),
                {0.9f, 0.4f + 0.002f * static_cast<float>(i % 200), 0.2f, 1});
        }
    }
    eng::MeshRenderer& Add(eng::PrimitiveMesh mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
        auto* go = engine.CreateGameObject("Prop");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->mesh = mesh;
        r->color = color;
        return *r;
    }
};

void Report(benchmark::State& state, const eng::render::Renderer& renderer) {
    const auto& s = renderer.lastStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["instances"] = s.instances;
}

// Collecting the scene only: the CPU side before any GL call.
void BM_RenderCollectScene(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), true);
    eng::render::FrameScene frame;
    for (auto _ : state) {
        eng::render::CollectScene(scene.engine, nullptr, frame);
        benchmark::DoNotOptimize(frame.rendererCount);
    }
}
BENCHMARK(BM_RenderCollectScene)->Arg(300)->Unit(benchmark::kMicrosecond);

// Building and submitting a frame (every GL call made), without waiting for the GPU.
void BM_RenderBuildAndSubmit(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    BenchScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    eng::render::Renderer renderer;
    for (auto _ : state) {
        renderer.DrawFrame(scene.engine, nullptr, 540, 960);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, renderer);
}
BENCHMARK(BM_RenderBuildAndSubmit)->Args({300, 1})->Args({300, 0})->Unit(benchmark::kMicrosecond);

// Whole frames: submitted and finished by the software rasteriser (budget 16.7 ms).
void BM_RenderFrame(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    BenchScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    eng::render::Renderer renderer;
    for (auto _ : state) {
        renderer.DrawFrame(scene.engine, nullptr, 540, 960);
        glFinish();
    }
    Report(state, renderer);
}
BENCHMARK(BM_RenderFrame)
    ->Args({300, 1})
    ->Args({300, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
