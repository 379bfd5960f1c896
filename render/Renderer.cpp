#include "render/Renderer.h"

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UITextures.h"
#include "render/MotionInterpolator.h"
#include "render/RenderError.h"
#include "render/ShadowFit.h"
#include "render/ViewCulling.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng::render {

namespace {
constexpr float kUndergroundFade = 0.35f; // per metre: a third of the light left 3 m down
// Haze: from this far from the eye the world starts to fade into the horizon's colour, and is
// gone in it at the second distance. Play (the camera 15-25 m from the hole) stays clear; the
// fields and water round a level melt into the sky when the camera pulls back.
constexpr float kFogStart = 45.0f;
constexpr float kFogEnd = 140.0f;

// The horizon is the camera's background lightened to a haze; overhead it deepens.
glm::vec3 HorizonColor(const glm::vec4& background) {
    return glm::mix(glm::vec3(background), glm::vec3(1.0f), 0.3f);
}
glm::vec3 ZenithColor(const glm::vec4& background) {
    return glm::vec3(background) * glm::vec3(0.62f, 0.78f, 0.96f);
}

// Whether any corner of the view looks up past the horizon. Looking down on the town (the
// camera in play) it never does, and the sky pass is left out: the haze the picture is cleared
// to fills the few pixels past the fields' far edge.
bool SeesAboveTheHorizon(const glm::mat4& inverseViewProjection, const glm::vec3& eye) {
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            const glm::vec4 far = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 direction = glm::normalize(glm::vec3(far) / far.w - eye);
            if (direction.y > -0.02f) {
                return true;
            }
        }
    }
    return false;
}

float LogicalAspect() {
    return Input::kLogicalSize.x / Input::kLogicalSize.y;
}
} // namespace

Renderer::Renderer(GlslDialect dialect)
    : _dialect(dialect), _meshProgram("mesh.vert.glsl", "mesh.frag.glsl", dialect),
      _shadowProgram("shadow.vert.glsl", "shadow.frag.glsl", dialect),
      _skyProgram("sky.vert.glsl", "sky.frag.glsl", dialect) {
    glGenVertexArrays(1, &_skyVertexArray);
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        _meshes.push_back(std::make_unique<GpuMesh>(BuildPrimitive(static_cast<PrimitiveMesh>(m))));
    }
    _well = std::make_unique<GpuMesh>(BuildWell());
    _shadowMap =
        std::make_unique<RenderTarget>(RenderTarget::Kind::ShadowDepth, kShadowMapSize, kShadowMapSize);
    _ui = std::make_unique<UIRenderer>(dialect);
    _effects = std::make_unique<EffectsRenderer>(dialect);
    _passes = std::make_unique<TexturePassRenderer>(dialect, _renderTextures, _spareTargets, *_ui);
    _painted = std::make_unique<PaintedMeshes>(dialect);
    _debugLines = std::make_unique<DebugLineRenderer>(dialect);
    _ui->renderTextureLookup = [this](int id) -> GLuint {
        const auto it = _renderTextures.find(id);
        return it == _renderTextures.end() ? 0 : it->second->texture();
    };
    glGenBuffers(1, &_instanceBuffer);
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_skyVertexArray);
}

// ---- staging: every instance of the frame in one buffer, each pass a range of it

void Renderer::StageInstances() {
    _staging.clear();
    _staged.interiors.clear();
    _staged.transparent.clear();
    auto stage = [this](const std::vector<Instance>& list) {
        Range r{_staging.size(), static_cast<int>(list.size())};
        _staging.insert(_staging.end(), list.begin(), list.end());
        return r;
    };
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        // The ground is layered (walks and squares over the base, paint over those): the top
        // layer first, so the depth test turns away the covered layers before they are shaded.
        auto& ground = _scene.ground[m];
        const Bounds local = PrimitiveBounds(static_cast<PrimitiveMesh>(m));
        _groundTops.clear();
        for (const Instance& inst : ground) {
            _groundTops.push_back(WorldBox(local, inst.model).max().y);
        }
        _groundOrder.resize(ground.size());
        for (std::size_t i = 0; i < _groundOrder.size(); ++i) {
            _groundOrder[i] = i;
        }
        std::stable_sort(_groundOrder.begin(), _groundOrder.end(),
                         [this](std::size_t a, std::size_t b) { return _groundTops[a] > _groundTops[b]; });
        _staged.ground[m] = {_staging.size(), static_cast<int>(ground.size())};
        for (std::size_t i : _groundOrder) {
            _staging.push_back(ground[i]);
        }
        _staged.above[m] = stage(_scene.above[m]);
        _staged.crossing[m] = stage(_scene.crossing[m]);
        _staged.casters[m] = _shadowsThisFrame ? stage(_scene.casters[m]) : Range{};
    }
    // An opening twice: its footprint for the stencil, then what is seen inside it; any other
    // interior once, as it is.
    for (const InteriorItem& item : _scene.interiors) {
        _staged.interiors.push_back({_staging.size(), 1});
        if (!item.opening) {
            _staging.push_back({item.model, item.color, glm::vec4(0.0f)});
            continue;
        }
        glm::mat4 footprint = item.model;
        glm::mat4 inside = item.model;
        if (item.mesh == PrimitiveMesh::Disc) {
            // A well of fixed depth under the disc, whatever the disc's own y scale.
            const float yScale = std::max(glm::length(glm::vec3(item.model[1])), 1e-4f);
            inside = item.model * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, kWellDepth / yScale, 1.0f));
        } else if (item.mesh == PrimitiveMesh::Cylinder) {
            footprint = item.model * glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)); // its top cap
        }
        _staging.push_back({footprint, item.color, glm::vec4(0.0f)});
        _staging.push_back({inside, item.color, glm::vec4(0.0f)});
    }
    for (const TransparentItem& item : _scene.transparent) {
        _staged.transparent.push_back({_staging.size(), 1});
        _staging.push_back(item.instance);
    }
    StageRuntimeMeshes();
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t bytes = std::max<std::size_t>(_staging.size(), 1) * sizeof(Instance);
    if (_staging.size() > _instanceCapacity) {
        _instanceCapacity = std::max(_staging.size(), _instanceCapacity * 2);
    }
    // Orphaning the old storage lets the driver keep drawing from it while we fill the new.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    // WebGL 2 reads a length of 0 as "the rest of the source", all of the page's memory.
    if (!_staging.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(std::min(bytes, _staging.size() * sizeof(Instance))),
                        _staging.data());
    }
}

// Counts a draw call but not the instances, which lets the passes draw a range again without
// counting its objects twice.
void Renderer::DrawRange(PrimitiveMesh mesh, const Range& range) {
    if (range.count == 0) {
        return;
    }
    _meshes[MeshIndex(mesh)]->DrawInstanced(_instanceBuffer, range.first, range.count);
    ++_stats.drawCalls;
}

void Renderer::DrawMeshes(const std::array<Range, kPrimitiveMeshCount>& ranges) {
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        if (ranges[m].count > 0) {
            _stats.instances += ranges[m].count;
            DrawRange(static_cast<PrimitiveMesh>(m), ranges[m]);
        }
    }
}

void Renderer::SetStencil(GLenum func) {
    if (func == GL_ALWAYS) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(func, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Only read: a stencil that cannot be written lets a software rasteriser (and a tiled GPU)
    // test depth before shading, even with a shader that may discard.
    glStencilMask(0x00);
}

// ---- passes

void Renderer::ShadowPass() {
    _shadowMap->Bind();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    _shadowProgram.Use();
    _shadowProgram.Set("uLightViewProjection", _lightViewProjection);
    const int before = _stats.drawCalls;
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        // Closed meshes need only their lit side in the map, which halves what the software
        // rasteriser fills; planes and discs cast from either side.
        const auto mesh = static_cast<PrimitiveMesh>(m);
        if (mesh == PrimitiveMesh::Plane || mesh == PrimitiveMesh::Disc) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        DrawRange(mesh, _staged.casters[m]);
    }
    glDisable(GL_CULL_FACE); // run-time meshes (roads, fences) are open surfaces
    DrawRuntimeMeshes(_runtimeScene.casters, _runtimeStaged.casters);
    _stats.shadowDrawCalls += _stats.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::ScenePass(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.fullWidth, target.fullHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The bars around the picture are black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const PixelRect& p = target.picture;
    const int glY = target.flipY ? p.y : target.fullHeight - p.y - p.height;
    glViewport(p.x, glY, p.width, p.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x, glY, p.width, p.height);
    const glm::vec4 bg = _scene.camera.present ? _scene.camera.background : glm::vec4(0, 0, 0, 1);
    // Where nothing is drawn and no sky is needed, the picture is the horizon's haze.
    const glm::vec3 haze = HorizonColor(bg);
    glClearColor(haze.r, haze.g, haze.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!_scene.camera.present) {
        return;
    }

    const CameraView& cam = _scene.camera;
    glm::mat4 proj =
        glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), LogicalAspect(), cam.nearClip, cam.farClip);
    if (target.flipY) {
        proj = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) *
               proj; // the same view as the collector culled for
    }
    // Meshes are wound so that faces turned to the viewer run clockwise on screen (the world
    // is left-handed); drawing upside down mirrors that.
    glFrontFace(target.flipY ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);

    const LightView& light = _scene.light;
    _meshProgram.Use();
    _meshProgram.Set("uViewProjection", proj * cam.view);
    _meshProgram.Set("uLightViewProjection", _lightViewProjection);
    _meshProgram.Set("uToLight", -light.direction);
    _meshProgram.Set("uLightColor", light.present ? light.color : glm::vec3(1.0f));
    _meshProgram.Set("uIntensity", light.present ? light.intensity : 0.0f);
    _meshProgram.Set("uAmbient", light.present ? light.ambient : 1.0f);
    _meshProgram.Set("uShadowsOn", _shadowsThisFrame ? 1 : 0);
    _meshProgram.Set("uShadowTexel", 1.0f / static_cast<float>(kShadowMapSize));
    _meshProgram.Set("uNormalSign", target.flipY ? 1.0f : -1.0f);
    _meshProgram.Set("uUndergroundFade", kUndergroundFade);
    _meshProgram.Set("uClipBelowGround", 0);
    _meshProgram.Set("uHoleCut", glm::vec4(0.0f));
    _meshProgram.Set("uEye", cam.position);
    _meshProgram.Set("uFogColor", HorizonColor(cam.background));
    _meshProgram.Set("uFog", glm::vec2(kFogStart, 1.0f / (kFogEnd - kFogStart)));
    _meshProgram.Set("uShadowMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowMap->texture());

    // 1. The hole's footprint into the stencil: no colour, no depth.
    if (!_staged.interiors.empty()) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        for (std::size_t i = 0; i < _staged.interiors.size(); ++i) {
            if (_scene.interiors[i].opening) {
                const PrimitiveMesh m = _scene.interiors[i].mesh;
                DrawRange(m == PrimitiveMesh::Cylinder ? PrimitiveMesh::Disc : m, _staged.interiors[i]);
            }
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    // 2. The ground, cut where the hole is: the roads laid over it first, as the ground's own
    // layers (see StageInstances).
    SetStencil(GL_NOTEQUAL);
    DrawRuntimeMeshes(_runtimeScene.ground, _runtimeStaged.ground);
    DrawMeshes(_staged.ground);

    // 3. The inside of the hole, seen only through its opening.
    if (!_staged.interiors.empty()) {
        SetStencil(GL_EQUAL);
        for (std::size_t i = 0; i < _staged.interiors.size(); ++i) {
            const InteriorItem& item = _scene.interiors[i];
            if (!item.opening) {
                DrawRange(item.mesh, _staged.interiors[i]); // water, a floor: seen from above
                continue;
            }
            const Range inside{_staged.interiors[i].first + 1, 1};
            if (item.mesh == PrimitiveMesh::Disc) {
                _well->DrawInstanced(_instanceBuffer, inside.first, 1);
                ++_stats.drawCalls;
            } else {
                glCullFace(GL_FRONT); // the far, inner side of the mesh
                DrawRange(item.mesh, inside);
                glCullFace(GL_BACK);
            }
        }
    }

    // 4. Everything standing on the ground, then what reaches below it: whole inside the
    // hole, cut at ground level elsewhere.
    // Run-time meshes (fences, kerbs) are fixtures: where one crosses the opening it is cut away
    // in world space, so it is not drawn across the hole from any side.
    const glm::vec4 holeCut = HoleCut();
    SetStencil(GL_ALWAYS);
    DrawMeshes(_staged.above);
    _meshProgram.Set("uHoleCut", holeCut);
    DrawRuntimeMeshes(_runtimeScene.above, _runtimeStaged.above);
    _meshProgram.Set("uHoleCut", glm::vec4(0.0f));
    SetStencil(GL_EQUAL);
    DrawMeshes(_staged.crossing);
    _meshProgram.Set("uHoleCut", holeCut);
    DrawRuntimeMeshes(_runtimeScene.crossing, _runtimeStaged.crossing);
    _meshProgram.Set("uHoleCut", glm::vec4(0.0f));
    SetStencil(GL_NOTEQUAL);
    _meshProgram.Set("uClipBelowGround", 1);
    for (int m = 0; m < kPrimitiveMeshCount; ++m) {
        DrawRange(static_cast<PrimitiveMesh>(m), _staged.crossing[m]);
    }
    _meshProgram.Set("uHoleCut", holeCut);
    DrawRuntimeMeshes(_runtimeScene.crossing, _runtimeStaged.crossing);
    _meshProgram.Set("uHoleCut", glm::vec4(0.0f));
    _meshProgram.Set("uClipBelowGround", 0);

    // 4b. Textures over their meshes (the paint); then the sky where nothing was drawn; then
    // the mesh program and shadow map again.
    _stats.drawCalls += _painted->Draw(proj * cam.view, light, target.flipY, _meshes,
                                       [this](int id) { return TextureOf(id); });
    const glm::mat4 inverseViewProjection = glm::inverse(proj * cam.view);
    if (SeesAboveTheHorizon(inverseViewProjection, cam.position)) {
        SkyPass(inverseViewProjection, cam.position, cam.background);
    }
    _meshProgram.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowMap->texture());

    // 5. See-through meshes, far to near, over everything opaque.
    if (!_staged.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < _staged.transparent.size(); ++i) {
            const TransparentItem& item = _scene.transparent[i];
            ++_stats.instances;
            if (!item.crossing) {
                SetStencil(GL_ALWAYS);
                DrawRange(item.mesh, _staged.transparent[i]);
                continue;
            }
            SetStencil(GL_EQUAL);
            DrawRange(item.mesh, _staged.transparent[i]);
            SetStencil(GL_NOTEQUAL);
            _meshProgram.Set("uClipBelowGround", 1);
            DrawRange(item.mesh, _staged.transparent[i]);
            _meshProgram.Set("uClipBelowGround", 0);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    SetStencil(GL_ALWAYS);
    glStencilMask(0xFF);

    // 6. Trails, particles and world texts, blended over the rest.
    _stats.effectDrawCalls = _effects->Draw(proj * cam.view, _ui->FontTexture());
    _stats.drawCalls += _stats.effectDrawCalls;
    // 7. The debug overlay's lines, when it shows.
    _stats.drawCalls += _debugLines->Draw(proj * cam.view);
    glDisable(GL_CULL_FACE);
}

void Renderer::SkyPass(const glm::mat4& inverseViewProjection, const glm::vec3& eye,
                       const glm::vec4& background) {
    SetStencil(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    _skyProgram.Use();
    _skyProgram.Set("uInverseViewProjection", inverseViewProjection);
    _skyProgram.Set("uEye", eye);
    _skyProgram.Set("uHorizon", HorizonColor(background));
    _skyProgram.Set("uZenith", ZenithColor(background));
    glBindVertexArray(_skyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

glm::vec4 Renderer::HoleCut() const {
    for (const InteriorItem& item : _scene.interiors) {
        if (item.opening && item.mesh == PrimitiveMesh::Disc) {
            // The unit disc has radius 0.5 in its x-z plane.
            const float radius = 0.5f * glm::length(glm::vec3(item.model[0]));
            return {item.model[3].x, item.model[3].z, radius, 1.0f};
        }
    }
    return glm::vec4(0.0f);
}

RenderTarget& Renderer::MultisampleTarget(int width, int height) {
    for (auto& kept : _multisampleTargets) {
        if (kept->width() == width && kept->height() == height) {
            return *kept;
        }
    }
    // The window's picture and a render texture or two: a few sizes at most.
    if (_multisampleTargets.size() >= 3) {
        _multisampleTargets.erase(_multisampleTargets.begin());
    }
    _multisampleTargets.push_back(
        std::make_unique<RenderTarget>(RenderTarget::Kind::Multisample, width, height, _samples));
    return *_multisampleTargets.back();
}

void Renderer::Render(const Engine& engine, const UIDrawList* ui, const Target& target) {
    if (_samples <= 1) {
        RenderPasses(engine, ui, target);
        return;
    }
    RenderTarget* picture = nullptr;
    try {
        picture = &MultisampleTarget(target.fullWidth, target.fullHeight);
    } catch (const RenderError& e) {
        Log::Warning(std::string("renderer: no smooth edges, ") + e.what());
        _samples = 1;
        RenderPasses(engine, ui, target);
        return;
    }
    Target inner = target;
    inner.framebuffer = picture->framebuffer();
    RenderPasses(engine, ui, inner);
    // Resolve: every pixel becomes the mean of its samples.
    if (!_multisampleChecked) {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glBlitFramebuffer(0, 0, target.fullWidth, target.fullHeight, 0, 0, target.fullWidth, target.fullHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (!_multisampleChecked) {
        // A window whose pixels differ in format from the picture's cannot take the resolve on
        // some drivers: asked once, then the frame is drawn straight into the window.
        _multisampleChecked = true;
        if (glGetError() != GL_NO_ERROR) {
            Log::Warning(
                "renderer: the window cannot take a multisampled picture; drawing without smooth edges");
            _samples = 1;
            _multisampleTargets.clear();
            RenderPasses(engine, ui, target);
        }
    }
}

void Renderer::RenderPasses(const Engine& engine, const UIDrawList* ui, const Target& target) {
    _stats = {};
    CollectScene(engine, _motion, _scene, &_runtimeScene);
    _painted->Collect(_scene);
    _stats.renderers = _scene.rendererCount;
    _stats.culled = _scene.culledCount;
    _shadowsThisFrame =
        _shadowsAllowed && _scene.camera.present && _scene.light.present && _scene.light.shadows;
    if (_shadowsThisFrame) {
        _lightViewProjection = FitShadowMatrix(_scene.camera, LogicalAspect(), _scene.light.direction,
                                               {.mapSize = kShadowMapSize});
        CullCasters(_lightViewProjection, _scene, &_runtimeScene);
    }
    StageInstances();
    _effects->Collect(engine, _scene.camera);
    if (_shadowsThisFrame) {
        ShadowPass();
    }
    ScenePass(target);
    _runtimeMeshes.EndFrame();
    if (ui) {
        _stats.uiDrawCalls = _ui->Draw(ui->quads, target.flipY);
        _stats.drawCalls += _stats.uiDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
}

// ---- public

void Renderer::DrawFrame(const Engine& engine, const UIDrawList* ui, int drawableWidth, int drawableHeight) {
    Target t;
    t.framebuffer = 0;
    t.fullWidth = drawableWidth;
    t.fullHeight = drawableHeight;
    t.picture = LetterboxRect(drawableWidth, drawableHeight);
    if (t.picture.width == 0) {
        return; // minimised
    }
    CaptureAndRender(engine, ui, t);
}

std::vector<uint8_t> Renderer::ReadFrame(const Engine& engine, const UIDrawList* ui, int width, int height) {
    RenderTarget target(RenderTarget::Kind::ColorDepthStencil, width, height);
    Target t{target.framebuffer(), width, height, LetterboxRect(width, height), false};
    CaptureAndRender(engine, ui, t);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads from the bottom row up.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row),
                    row, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    }
    return flipped;
}

void Renderer::ServeCaptures(const Engine& engine) {
    ServeCapturesDrawn(engine);
}

const RenderTarget* Renderer::ServeCapturesDrawn(const Engine& engine) {
    const RenderTarget* drawn = nullptr;
    const UITextures& table = UITextures::Get();
    for (auto it = _renderTextures.begin(); it != _renderTextures.end();) {
        if (table.Texture(it->first)) {
            ++it;
        } else {
            _spareTargets.Give(std::move(it->second));
            it = _renderTextures.erase(it);
        }
    }
    _ui->DropReleasedImages();
    for (int id : UITextures::Get().TakeCaptureRequests()) {
        const UITexture* entry = table.Texture(id);
        if (!entry || !entry->renderTarget) {
            continue;
        }
        auto& target = _renderTextures[id];
        if (!target || target->width() != entry->width || target->height() != entry->height) {
            _spareTargets.Give(std::move(target));
            target = _spareTargets.Take(RenderTarget::Kind::ColorDepthStencil, entry->width, entry->height);
        }
        RenderCameraInto(engine, *target);
        drawn = target.get();
    }
    _passes->RunQueued();
    return drawn;
}

void Renderer::CaptureAndRender(const Engine& engine, const UIDrawList* ui, const Target& target) {
    const RenderTarget* captured = ServeCapturesDrawn(engine);
    if (captured && captured->width() == target.picture.width &&
        captured->height() == target.picture.height && !target.flipY) {
        ShowCapturedPicture(*captured, ui, target);
    } else {
        Render(engine, ui, target);
    }
}

void Renderer::ShowCapturedPicture(const RenderTarget& picture, const UIDrawList* ui, const Target& target) {
    // The scene's stats stay those of the capture, which drew this very state.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.fullWidth, target.fullHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const PixelRect& p = target.picture;
    const int glY = target.fullHeight - p.y - p.height;
    // The render texture is stored top row first: copied with its rows turned back.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glBlitFramebuffer(0, 0, picture.width(), picture.height(), p.x, glY + p.height, p.x + p.width, glY,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    ++_stats.drawCalls;
    glViewport(p.x, glY, p.width, p.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x, glY, p.width, p.height);
    if (ui) {
        _stats.uiDrawCalls = _ui->Draw(ui->quads, false);
        _stats.drawCalls += _stats.uiDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
}

GLuint Renderer::TextureOf(int id) {
    // The renderer's own targets take precedence, and any other id is left to the interface
    // renderer.
    const auto it = _renderTextures.find(id);
    return it != _renderTextures.end() ? it->second->texture() : _ui->TextureFor(id);
}

void Renderer::RenderCameraInto(const Engine& engine, const RenderTarget& rt) {
    // Stored top row first, like images, so the interface shows it with uv (0,0) at the top.
    // The whole texture is the picture, whatever its shape: shown over the 9:16 canvas it is
    // stretched back to the proportions it was drawn with.
    Target t{rt.framebuffer(), rt.width(), rt.height(), PixelRect{0, 0, rt.width(), rt.height()}, true};
    // No interface list is passed, so the texture holds the scene alone.
    Render(engine, nullptr, t);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace eng::render
