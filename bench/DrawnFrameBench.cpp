// Drawing the first level with the bot playing, side by side with a bare probe of the same
// machine's GL, and changing levels with the renderer attached as in the window.
//
// The probe is what the hardware does with the least work: the same instances (every enabled
// renderer's model matrix), as instanced unit cubes with one directional light, seen through
// the game's camera, and for the shadows-on figure the same 1024² shadow pass from the game's
// fitted light box. Each iteration steps the game one frame (not timed), then draws that state
// with the game's renderer and with the probe, in alternating order, each finished with
// glFinish. game_ms / probe_ms is the figure (goal: <= 1.3, shadows off and on).
#include "bench/GameBenchRun.h"
#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "engine/Engine.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/UIDrawList.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/HoleController.h"
#include "render/GlContext.h"
#include "render/RenderError.h"
#include "render/Renderer.h"
#include "render/SceneCollector.h"
#include "render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// 540 by 960 is 9:16, the ratio passed as 9.0f / 16.0f when the shadow box is fitted below, so
// change both together.
constexpr int kWidth = 540, kHeight = 960;

// The static's initialiser runs on the first call only, so both benchmarks share one hidden
// context. A failed creation is remembered as null as well, and each benchmark then skips itself
// instead of trying again.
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

// Needs a current context. On failure it throws with the driver's log, cut to what fits in 1024
// characters.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        throw std::runtime_error(std::string("probe shader: ") + log.data());
    }
    return shader;
}

// Deleting an attached shader only marks it: GL keeps it until the program itself is deleted, so
// the caller has just the program to look after.
GLuint Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// A mat4 attribute takes four locations, so aModel fills 2 to 5, as the constructor's column loop
// sets them up. A scale in the model matrix changes the normal's length, which is why the fragment
// shader normalises it.
constexpr const char* kProbeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vLightClip;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = mat3(aModel) * aNormal;
    vLightClip = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
})";
// Clip space of -1 to 1 becomes the 0 to 1 of the shadow texture, and 0.002 is taken off the depth
// so that a surface does not shadow itself. Brightness runs from 0.8 * 0.45 = 0.36 facing away or
// in shadow to 0.8 facing the light.
constexpr const char* kProbeFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vLightClip;
uniform vec3 uToLight;
uniform int uShadowsOn;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    float lit = 1.0;
    if (uShadowsOn == 1) {
        vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
        lit = texture(uShadowMap, vec3(p.xy, p.z - 0.002));
    }
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    fragColor = vec4(vec3(0.8) * (0.45 + 0.55 * diffuse * lit), 1.0);
})";
// Keeps locations 0 and 2 from the main shader, so one vertex array serves both programs.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); })";
// Nothing to output: the depth is written without any help from the fragment shader.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {})";

// Instanced cubes, one light, an optional shadow map: nothing else.
class Probe {
public:
    // Needs a current context. Uploads the cube once and leaves the instance buffer without
    // storage, because Draw fills it on each call.
    Probe() {
        _program = Link(kProbeVertex, kProbeFragment);
        _depthProgram = Link(kDepthVertex, kDepthFragment);
        // 24 corners (4 a face, each with the face's normal), 36 indices.
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {-0.5f, 0.5f}) {
                // Taking the axes in a cycle makes u cross v point along +axis. Corners 0, 1, 2
                // therefore run counter-clockwise seen from the positive side, and clockwise seen
                // from the negative side.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                // Six floats make a corner, so this is the index of the face's first corner: 24
                // floats in, the second face starts at 4.
                const auto first = static_cast<uint32_t>(vertices.size() / 6);
                const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
                for (int k = 0; k < 4; ++k) {
                    float p[3], n[3] = {0, 0, 0};
                    p[axis] = side;
                    p[u] = us[k];
                    p[v] = vs[k];
                    // Turns a side of -0.5 or 0.5 into a unit normal of -1 or 1.
                    n[axis] = side * 2.0f;
                    vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
                }
                // Clockwise seen from outside, as the game's meshes (its front faces).
                const bool flip = side > 0.0f;
                // Only the positive side needs its order reversed to be clockwise from outside;
                // the negative side already is.
                const std::array<uint32_t, 6> quad = flip ? std::array<uint32_t, 6>{0, 2, 1, 0, 3, 2}
                                                          : std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3};
                for (uint32_t q : quad) {
                    indices.push_back(first + q);
                }
            }
        }
        _indexCount = static_cast<GLsizei>(indices.size());
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ebo);
        glGenBuffers(1, &_instances);
        // The vertex array records the attribute layout and the index buffer bound while it is
        // bound, so Draw has only to bind it again.
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        // glVertexAttribPointer takes whichever buffer is bound at the time of the call, so this
        // must come before the matrix columns are described.
        glBindBuffer(GL_ARRAY_BUFFER, _instances);
        // One attribute for each column: column 2 goes to location 4 at byte 32 of a 64-byte
        // matrix.
        for (GLuint col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(2 + col);
            glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<const void*>(col * sizeof(glm::vec4)));
            // Moves on once an instance; without it each corner would read a different matrix.
            glVertexAttribDivisor(2 + col, 1);
        }
        glBindVertexArray(0);
        glGenTextures(1, &_shadowTexture);
        glBindTexture(GL_TEXTURE_2D, _shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMap, kMap, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // The default minifying filter wants mipmaps. This texture has only level 0 and would be
        // incomplete with it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // sampler2DShadow needs the comparison switched on: a lookup then gives how much of the
        // spot is lit, not the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glGenFramebuffers(1, &_shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
        // This pass has no colour target. The setting belongs to the bound framebuffer, so the
        // window's own is untouched.
        glDrawBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The context must still be current here; Context() never deletes it.
    ~Probe() {
        glDeleteFramebuffers(1, &_shadowFramebuffer);
        glDeleteTextures(1, &_shadowTexture);
        glDeleteBuffers(1, &_instances);
        glDeleteBuffers(1, &_ebo);
        glDeleteBuffers(1, &_vbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteProgram(_depthProgram);
        glDeleteProgram(_program);
    }
    // A copy would delete the same GL names a second time.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Draws each model matrix as a cube, with no culling by object: first into the shadow map if
    // asked, then into the window's framebuffer. The caller calls glFinish, since the commands may
    // still be queued on return.
    void Draw(const std::vector<glm::mat4>& models, const glm::mat4& viewProjection,
              const glm::mat4& lightViewProjection, const glm::vec3& toLight, bool shadows) {
        glBindBuffer(GL_ARRAY_BUFFER, _instances);
        // Giving the buffer new storage on each call lets the driver avoid waiting for a draw that
        // still reads the old matrices.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)),
                     models.data(), GL_STREAM_DRAW);
        const auto count = static_cast<GLsizei>(models.size());
        glBindVertexArray(_vao);
        // The game's renderer draws in the same context between calls, so nothing is assumed about
        // the state it leaves. The depth mask and the scissor test also act on glClear, so they
        // must be set before the clears below.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Matches the winding built in the constructor; with GL's default the outer faces would be
        // culled.
        glFrontFace(GL_CW);
        if (shadows) {
            glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
            glViewport(0, 0, kMap, kMap);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(_depthProgram);
            glUniformMatrix4fv(glGetUniformLocation(_depthProgram, "uLightViewProjection"), 1, GL_FALSE,
                               &lightViewProjection[0][0]);
            glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
        }
        // Back to the window's framebuffer and size; the shadow pass leaves its own square
        // viewport behind.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(_program);
        glUniformMatrix4fv(glGetUniformLocation(_program, "uViewProjection"), 1, GL_FALSE,
                           &viewProjection[0][0]);
        glUniformMatrix4fv(glGetUniformLocation(_program, "uLightViewProjection"), 1, GL_FALSE,
                           &lightViewProjection[0][0]);
        glUniform3fv(glGetUniformLocation(_program, "uToLight"), 1, &toLight[0]);
        // With 0 the shader leaves lit at 1.0, so an old shadow map has no effect on the picture.
        glUniform1i(glGetUniformLocation(_program, "uShadowsOn"), shadows ? 1 : 0);
        glUniform1i(glGetUniformLocation(_program, "uShadowMap"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _shadowTexture);
        glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
        glBindVertexArray(0);
        // Culling is switched off again for whoever draws next; the depth, blend and viewport
        // settings stay as set here.
        glDisable(GL_CULL_FACE);
    }

private:
    // The same size as the game's shadow map, so that both shadow passes fill equally many texels.
    static constexpr int kMap = eng::render::Renderer::kShadowMapSize;
    GLuint _program = 0, _depthProgram = 0, _vao = 0, _vbo = 0, _ebo = 0, _instances = 0;
    GLuint _shadowTexture = 0, _shadowFramebuffer = 0;
    GLsizei _indexCount = 0;
};

void BM_DrawnFrameVsBareProbe(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const bool shadows = state.range(0) != 0;
    RemoteManager::CastShadow = shadows;
    benchsupport::GameBenchRun run("draw");
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Engine& engine = *run.engine;
    // Put in the scene that outlives scene loads, so the bot is still there after the game scene
    // comes in.
    engine.CreateGameObjectIn("AutoPlayer", engine.dontDestroyOnLoadScene())->AddComponent<AutoPlayer>();
    // Declared after the run, so the renderer and the probe are destroyed before the engine.
    eng::render::Renderer renderer;
    Probe probe;
    for (int i = 0; i < 300; ++i) { // five seconds into the level
        engine.Frame(1.0f / 60.0f);
    }
    double gameSeconds = 0.0, probeSeconds = 0.0;
    std::vector<double> ratios;
    std::vector<glm::mat4> models;
    eng::render::FrameScene scene;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Frame(1.0f / 60.0f);
        // Looked up again after each step, and set before either draw, so both figures belong to
        // the same shadow setting.
        if (eng::Light* light = eng::Light::Current()) {
            light->shadows = shadows ? eng::LightShadows::Hard : eng::LightShadows::None;
        }
        // The probe's instances, camera and light: those of the state the game draws.
        eng::render::CollectScene(engine, nullptr, scene);
        // Holds every enabled renderer, including those the game culls, so the probe may draw more
        // instances than the game does.
        models.clear();
        eng::MeshRenderer::Enabled().ForEach(
            [&models](const eng::MeshRenderer& r) { models.push_back(r.transform().localToWorldMatrix()); });
        const glm::mat4 viewProjection = eng::render::CameraViewProjection(scene.camera);
        const glm::mat4 light =
            eng::render::FitShadowMatrix(scene.camera, 9.0f / 16.0f, scene.light.direction,
                                         {.mapSize = eng::render::Renderer::kShadowMapSize});
        // Finishes GL work left from before, which would otherwise be charged to whichever draw
        // comes first.
        glFinish();
        auto timeGame = [&] {
            const auto t0 = Clock::now();
            renderer.DrawFrame(engine, nullptr, kWidth, kHeight);
            // Without this the clock would stop once the commands were queued, not when the
            // picture was done.
            glFinish();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        auto timeProbe = [&] {
            const auto t0 = Clock::now();
            // The scene gives the direction the light travels; the shader wants the one towards
            // it.
            probe.Draw(models, viewProjection, light, -scene.light.direction, shadows);
            glFinish();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        double game = 0.0, bare = 0.0;
        // Even iterations time the game first and odd ones the probe, so any gain from going
        // second is shared out evenly.
        if (iteration++ % 2 == 0) {
            game = timeGame();
            bare = timeProbe();
        } else {
            bare = timeProbe();
            game = timeGame();
        }
        gameSeconds += game;
        probeSeconds += bare;
        ratios.push_back(game / bare);
        state.ResumeTiming();
        // With manual timing this is the time reported: the game's draw alone, without the step or
        // the probe.
        state.SetIterationTime(game);
    }
    const auto n = static_cast<double>(std::max<int64_t>(1, static_cast<int64_t>(state.iterations())));
    std::sort(ratios.begin(), ratios.end());
    const auto& stats = renderer.lastStats();
    state.counters["game_ms"] = gameSeconds / n * 1e3;
    state.counters["probe_ms"] = probeSeconds / n * 1e3;
    // A ratio of sums, so slow frames weigh more. Game times of 2 and 10 ms against 1 and 2 ms
    // give 12 / 3 = 4, while the median below picks the upper of the ratios 2 and 5.
    state.counters["ratio"] = probeSeconds > 0.0 ? gameSeconds / probeSeconds : 0.0;
    state.counters["ratio_median"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    // This and the renderer's counts below come from the last iteration, not an average.
    state.counters["instances"] = static_cast<double>(models.size());
    state.counters["drawn"] = stats.instances;
    state.counters["culled"] = stats.culled;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    // A static outlives this run, so it is set back for the benchmarks that follow.
    RemoteManager::CastShadow = false;
}
// Ten seconds of play at 60 frames a second.
BENCHMARK(BM_DrawnFrameVsBareProbe)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// A level change as the window sees it: from the level-end event to the next level's first
// drawn frame, the renderer drawing every frame (the frozen picture's capture included) and
// the interface drawn over it; and resident memory over the changes (goal: under 50 ms at the
// median and 80 ms at the worst, memory flat).
void BM_WindowedLevelChange(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    benchsupport::GameBenchRun run("windowed-levels");
    if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Engine& engine = *run.engine;
    eng::render::Renderer renderer;
    // Holds the renderer by reference, so it must be cleared before the renderer goes out of
    // scope.
    engine.drawHook = [&] {
        renderer.DrawFrame(engine, &eng::UIDrawList::Current(), kWidth, kHeight);
        glFinish(); // the window's swap waits for the picture too
    };
    // Lets the game scene and its first level come in before the first change is timed.
    for (int i = 0; i < 10; ++i) {
        engine.Frame(1.0f / 60.0f);
    }
    std::vector<double> changes;
    // The low mark starts far above any real figure, so the first reading replaces it.
    double firstRss = 0.0, midRss = 0.0, lowRss = 1e9, highRss = 0.0;
    int framesInChanges = 0;
    for (auto _ : state) {
        // Called before the clock starts, so winning the level is not part of the change.
        GameManager::OnLevelSuccess();
        const HoleController* oldHole = engine.FindObjectOfType<HoleController>();
        // The id is taken now because the old hole is destroyed during the change and its pointer
        // must not be followed afterwards.
        const int32_t old = oldHole ? oldHole->GetInstanceID() : -1;
        const auto t0 = Clock::now();
        GameManager::OnLevelEnd();
        int frames = 0;
        const HoleController* hole = nullptr;
        // Gives up after 600 frames, ten seconds of game time, so a level that never loads cannot
        // hang the run.
        while (frames < 600) {
            engine.Frame(1.0f / 60.0f);
            ++frames;
            hole = engine.FindObjectOfType<HoleController>();
            if (hole && hole->GetInstanceID() != old) {
                break;
            }
        }
        engine.Frame(1.0f / 60.0f); // the next level's first drawn frame
        // A hole found on the third frame counts as 4, with the extra drawn frame.
        framesInChanges += frames + 1;
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        // Tells a timeout from a change that finished on the very last frame allowed.
        if (!hole || hole->GetInstanceID() == old) {
            state.SkipWithError("the next level never came");
            break;
        }
        changes.push_back(seconds);
        const double rss = benchsupport::ResidentMegabytes();
        if (changes.size() == 1) {
            firstRss = rss;
        } else if (changes.size() == 30) {
            midRss = rss; // against the end: growth that goes on, not the first changes' warm-up
        }
        lowRss = std::min(lowRss, rss);
        highRss = std::max(highRss, rss);
    }
    // The engine outlives the renderer here and still has to quit, so the hook must not be left
    // pointing at it.
    engine.drawHook = nullptr;
    // The figures below take the first and last entries and divide by the count, so they need at
    // least one change.
    if (changes.empty()) {
        return;
    }
    // Sorted as a copy, because the first change must stay in front for the two figures that treat
    // it apart.
    std::vector<double> sorted = changes;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = sorted[sorted.size() / 2] * 1e3;
    state.counters["worst_ms"] = sorted.back() * 1e3;
    // The first change of a run also pays for what the process does once (the level-change
    // picture's render texture, the driver's first look at it); the rest show the steady cost.
    state.counters["first_ms"] = changes.front() * 1e3;
    // Zero when there was only one change.
    state.counters["worst_after_first_ms"] =
        changes.size() > 1 ? *std::max_element(changes.begin() + 1, changes.end()) * 1e3 : 0.0;
    state.counters["frames_per_change"] =
        static_cast<double>(framesInChanges) / static_cast<double>(changes.size());
    state.counters["rss_after_first_MB"] = firstRss;
    // Stays 0 if the run broke off before its thirtieth change.
    state.counters["rss_at_30_MB"] = midRss;
    state.counters["rss_low_MB"] = lowRss;
    state.counters["rss_high_MB"] = highRss;
    state.counters["rss_at_end_MB"] = benchsupport::ResidentMegabytes();
}
// Sixty changes: twelve times through the five shipped levels.
BENCHMARK(BM_WindowedLevelChange)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
