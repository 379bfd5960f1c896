/*
 * Sets up what the render tests draw with and reads the results back. One GL context is made on
 * first demand and shared by the whole process, and a failed attempt is remembered along with its
 * reason. The Add functions and HoleScene fill an engine with objects, Draw turns it into a
 * 540x960 picture, and ScreenOf and PixelAt together give the colour seen at a world point.
 * SharedContext has to succeed, usually through REQUIRE_GL, before a test makes a renderer.
 */
#include "tests/render/RenderTestScene.h"

#include "render/RenderError.h"

#include <cstdlib>
#include <memory>

namespace rendertest {

namespace {
// llvmpipe keeps rasteriser threads alive for as long as its GL screen exists. LeakSanitizer
// stops every thread at exit and crashes on those (reliably on two cores), so the context is
// closed after the last test instead of being left to the end of the process.
std::unique_ptr<eng::render::GlContext> g_context;
std::string g_why;
bool g_tried = false;

// googletest calls TearDown once after all tests have run, while the process is still fully alive,
// which is earlier than the destructor of g_context would run.
class CloseContextAtEnd : public ::testing::Environment {
public:
    void TearDown() override { g_context.reset(); }
};
// The variable exists for its initialiser, which registers the environment before main starts and
// so before the tests run. googletest takes ownership of the object and deletes it, so nothing
// here may do so.
[[maybe_unused]] ::testing::Environment* const g_closer =
    ::testing::AddGlobalTestEnvironment(new CloseContextAtEnd);
} // namespace

eng::render::GlContext* SharedContext(std::string& why) {
    if (!g_tried) {
        // Set before the attempt, so a machine without GL tries once and later calls return null
        // with the stored reason.
        g_tried = true;
        try {
            eng::render::GlContext::Settings s;
            s.hidden = true;
            s.resizable = false;
            s.title = "holegame render tests";
            g_context = std::make_unique<eng::render::GlContext>(s);
        } catch (const eng::render::RenderError& e) {
            g_why = e.what();
        }
    }
    why = g_why;
    // Done on every call, not just the first, so each test starts with this context current on its
    // own thread.
    if (g_context) {
        g_context->MakeCurrent();
    }
    return g_context.get();
}

eng::MeshRenderer* AddMesh(eng::Engine& engine, const std::string& name, const MeshSpec& spec) {
    eng::GameObject* go = engine.CreateGameObject(name);
    go->transform().SetPosition(spec.position);
    go->transform().SetLocalScale(spec.scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = spec.mesh;
    r->color = spec.color;
    r->isGround = spec.isGround;
    r->holeInterior = spec.holeInterior;
    r->castShadows = spec.castShadows;
    return r;
}

eng::Camera* AddCamera(eng::Engine& engine, glm::vec3 position, float pitchDegrees, glm::vec4 background) {
    eng::GameObject* go = engine.CreateGameObject("Camera");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles({pitchDegrees, 0, 0});
    auto* cam = go->AddComponent<eng::Camera>();
    cam->backgroundColor = background;
    return cam;
}

eng::Light* AddLight(eng::Engine& engine, glm::vec3 eulerDegrees, eng::LightShadows shadows) {
    eng::GameObject* go = engine.CreateGameObject("Light");
    go->transform().SetEulerAngles(eulerDegrees);
    auto* light = go->AddComponent<eng::Light>();
    light->shadows = shadows;
    return light;
}

HoleScene::HoleScene(eng::LightShadows shadows) {
    camera = AddCamera(engine, {0, 10, -10}, 45.0f);
    light = AddLight(engine, {60, 30, 0}, shadows);
    AddMesh(engine, "Ground",
            {.mesh = eng::PrimitiveMesh::Box,
             .position = {0, -0.5f, 0},
             .scale = {40, 1, 40},
             .color = kGround,
             .isGround = true});
    // The unit disc has radius 0.5, so a scale of 4 gives the hole its radius of 2. It is lifted
    // by 0.001 because at y = 0 it would share its depth with the ground's top.
    AddMesh(engine, "HoleInside",
            {.mesh = eng::PrimitiveMesh::Disc,
             .position = {0, 0.001f, 0},
             .scale = {4, 1, 4},
             .color = kHoleDark,
             .holeInterior = true});
}

// A point outside the picture is clamped and reads the nearest edge pixel instead of failing, so a
// test has to pick points that are in view. The picture must hold at least one pixel. With four
// bytes per pixel, {270, 5} in a picture 540 wide starts at byte (5 * 540 + 270) * 4 = 11880.
glm::ivec4 PixelAt(const eng::render::Picture& p, glm::vec2 point) {
    const int x = std::clamp(static_cast<int>(point.x), 0, p.width - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, p.height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

// The depth is dropped, so the result does not tell whether the point lies in front of the camera.
glm::vec2 ScreenOf(const eng::Camera& camera, glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

eng::render::Picture Draw(eng::render::Renderer& renderer, const eng::Engine& engine,
                          const eng::UIDrawList* ui) {
    // The size has to stay the one ScreenOf's points refer to, or PixelAt would look up the wrong
    // places.
    return {540, 960, renderer.ReadFrame(engine, ui, 540, 960)};
}

void Keep(const eng::render::Picture& picture, const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / "holegame-render-test-pictures";
    eng::render::WritePng(folder / (name + ".png"), picture);
}

} // namespace rendertest
