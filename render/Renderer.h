#pragma once
// Draws one frame of the engine's scene, then the interface, into the window's framebuffer:
// a shadow pass from the scene's light (when its shadows are on), the hole's cut in the
// ground, the scene's meshes as instanced batches, the trails, particles and world texts
// blended over them, and the interface quads on top. The 9:16
// picture is letterboxed into whatever the drawable size is.
//
// Before drawing, it serves the interface's capture requests (UITextures): the camera's
// picture, without the interface, is drawn once into each render texture asked for (the frozen
// picture shown while a level is replaced). It also draws whole frames offscreen for
// screenshots.
//
// Needs a current OpenGL 3.3 core (or ES 3.0) context for its whole life; throws RenderError
// when a shader or framebuffer cannot be made.
#include "engine/Engine.h"
#include "engine/ui/UIDrawList.h"
#include "render/DebugLineRenderer.h"
#include "render/EffectsRenderer.h"
#include "render/GpuMesh.h"
#include "render/Letterbox.h"
#include "render/PaintedMeshes.h"
#include "render/RenderTarget.h"
#include "render/RuntimeMeshes.h"
#include "render/SceneCollector.h"
#include "render/ShaderProgram.h"
#include "render/TexturePassRenderer.h"
#include "render/UIRenderer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace eng::render {

class MotionInterpolator;

struct RenderStats {
    int drawCalls = 0; // every draw call of the frame, shadow pass and interface included
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int effectDrawCalls = 0; // trails, particles and world texts
    int instances = 0;       // mesh copies drawn in the main pass
    int renderers = 0;       // enabled MeshRenderers seen
    int culled = 0;          // of those, left out of the main passes: outside the camera's view
};

class Renderer {
public:
    static constexpr int kShadowMapSize = 1024;
    // Depth of the dark well drawn under a hole's disc, in metres: deeper than anything falls
    // before the game removes it.
    static constexpr float kWellDepth = 12.0f;

    explicit Renderer(GlslDialect dialect = GlslDialect::Desktop330);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Transforms moved in physics steps are drawn where this says (null: where they are).
    void SetMotion(MotionInterpolator* motion) { _motion = motion; }
    // Master switch over the light's own shadow setting.
    void SetShadowsAllowed(bool allowed) { _shadowsAllowed = allowed; }
    // Samples per pixel of the drawn picture (1: none). Edges are smoothed by drawing into a
    // multisampled picture and resolving it; a driver that refuses that draws with 1.
    void SetMultisample(int samples) { _samples = std::max(1, samples); }
    [[nodiscard]] int multisample() const { return _samples; }

    // The whole frame into the default framebuffer of the given drawable size.
    void DrawFrame(const Engine& engine, const UIDrawList* ui, int drawableWidth, int drawableHeight);
    // The frame as it would be shown, at width x height, as RGBA rows from the top.
    [[nodiscard]] std::vector<uint8_t> ReadFrame(const Engine& engine, const UIDrawList* ui, int width,
                                                 int height);

    // Draws the camera's picture into every render texture the interface asked to capture
    // since the last call, and frees those it has released. DrawFrame calls it first.
    void ServeCaptures(const Engine& engine);
    [[nodiscard]] std::size_t renderTextureCount() const { return _renderTextures.size(); }
    // A render texture's pixels as RGBA rows, bottom row (v = 0) first; empty for an id that
    // has no picture here.
    [[nodiscard]] std::vector<uint8_t> ReadRenderTexture(int id) { return _passes->Read(id); }

    [[nodiscard]] const RenderStats& lastStats() const { return _stats; }

private:
    struct Target {
        GLuint framebuffer = 0;
        int fullWidth = 0, fullHeight = 0;
        PixelRect picture; // top-left origin
        bool flipY = false;
    };
    struct Range {
        std::size_t first = 0;
        int count = 0;
    };
    struct Staged {
        std::array<Range, kPrimitiveMeshCount> ground, above, crossing, casters;
        std::vector<Range> interiors;   // the well (or the inside of the interior mesh)
        std::vector<Range> transparent; // one per item, in drawing order
    };

    void StageInstances();
    void ShadowPass();
    void ScenePass(const Target& target);
    void DrawMeshes(const std::array<Range, kPrimitiveMeshCount>& ranges);
    void DrawRange(PrimitiveMesh mesh, const Range& range);
    void SetStencil(GLenum func); // GL_ALWAYS for no test, else against 1
    // The first disc opening as (x, z, radius, 1), or zero when the frame has none.
    [[nodiscard]] glm::vec4 HoleCut() const;
    void Render(const Engine& engine, const UIDrawList* ui, const Target& target);
    void RenderPasses(const Engine& engine, const UIDrawList* ui, const Target& target);
    // The multisampled picture of this size (kept for the next frame of the same size).
    RenderTarget& MultisampleTarget(int width, int height);
    // The sky over whatever the frame left uncovered: a gradient from the horizon up.
    void SkyPass(const glm::mat4& inverseViewProjection, const glm::vec3& eye, const glm::vec4& background);
    // Serves the captures, then draws the frame; when a capture drawn just now has the
    // picture's size, the frame shows that picture with the interface over it instead of
    // drawing the same scene a second time (the first frame of every level change).
    void CaptureAndRender(const Engine& engine, const UIDrawList* ui, const Target& target);
    // The last render texture ServeCaptures drew, or null.
    const RenderTarget* ServeCapturesDrawn(const Engine& engine);
    void ShowCapturedPicture(const RenderTarget& picture, const UIDrawList* ui, const Target& target);

    GlslDialect _dialect;
    ShaderProgram _meshProgram;
    ShaderProgram _shadowProgram;
    ShaderProgram _skyProgram;
    GLuint _skyVertexArray = 0;
    int _samples = 1;
    bool _multisampleChecked = false;
    std::vector<std::unique_ptr<RenderTarget>> _multisampleTargets;
    std::vector<std::unique_ptr<GpuMesh>> _meshes;
    std::unique_ptr<GpuMesh> _well;
    std::unique_ptr<RenderTarget> _shadowMap;
    std::unique_ptr<UIRenderer> _ui;
    std::unique_ptr<EffectsRenderer> _effects;
    GLuint _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;

    MotionInterpolator* _motion = nullptr;
    bool _shadowsAllowed = true;
    bool _shadowsThisFrame = false;
    glm::mat4 _lightViewProjection{1.0f};

    FrameScene _scene;
    Staged _staged;
    std::vector<Instance> _staging;
    std::vector<float> _groundTops;        // per ground instance of one mesh: its top
    std::vector<std::size_t> _groundOrder; // those instances, top layer first
    RenderStats _stats;

    void RenderCameraInto(const Engine& engine, const RenderTarget& target);

    RenderTargetSpares _spareTargets; // render textures given back, for the next of their size
    std::map<int, std::unique_ptr<RenderTarget>> _renderTextures; // by interface texture id
    std::unique_ptr<TexturePassRenderer> _passes;
    std::unique_ptr<PaintedMeshes> _painted;
    std::unique_ptr<DebugLineRenderer> _debugLines;
    // The GL texture of any texture id: a render texture of this renderer or an image.
    GLuint TextureOf(int id);

    // Run-time meshes (RendererRuntimeMeshes.cpp): staged after the primitives' instances.
    struct RuntimeStaged {
        std::vector<Range> ground, above, crossing, casters;
    };
    void StageRuntimeMeshes();
    void DrawRuntimeMeshes(const std::vector<RuntimeMeshItem>& items, const std::vector<Range>& ranges);
    RuntimeMeshScene _runtimeScene;
    RuntimeStaged _runtimeStaged;
    RuntimeMeshCache _runtimeMeshes;
};

} // namespace eng::render
