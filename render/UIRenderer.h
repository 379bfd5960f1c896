#pragma once
// Draws the interface's quads over the 3D picture: one streamed vertex buffer, one draw call
// per run of quads that share a texture, straight-alpha blending. Texture 0 is plain white,
// 1 the font atlas (uploaded again whenever its version changes); higher ids resolve through
// the interface's texture table: images are uploaded (again when their version changes),
// render textures come from the renderer, which draws them. Cut-outs (UIMask) use the stencil
// buffer: shape quads mark the hole, the cut quads after them are drawn outside it.
#include "engine/ui/UIDrawList.h"
#include "render/GlApi.h"
#include "render/ShaderProgram.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng::render {

class UIRenderer {
public:
    explicit UIRenderer(GlslDialect dialect);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // The GL texture of a render texture id, 0 while it has no picture yet.
    std::function<GLuint(int id)> renderTextureLookup;
    // Forgets uploaded images whose ids the interface has released.
    void DropReleasedImages();
    // Draws into the bound framebuffer and viewport; flipY for pictures stored top row first.
    // Returns the number of draw calls.
    int Draw(const std::vector<UIQuad>& quads, bool flipY);
    // The font atlas texture, uploaded again first if the atlas changed (world texts use it).
    GLuint FontTexture();
    // The GL texture of any interface texture id (uploaded on first use); 0 when it has none.
    GLuint TextureFor(int id);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void UploadFontAtlas();
    // Stencil and colour state for quads of a cut-out role (UIMask), coming from another.
    void ApplyMask(UIMask from, UIMask to);

    ShaderProgram _program;
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    std::size_t _indexCapacity = 0; // quads the index buffer holds
    GLuint _white = 0;
    GLuint _font = 0;
    uint64_t _fontVersion = 0;
    int _fontWidth = 0, _fontHeight = 0;
    struct Image {
        GLuint texture = 0;
        uint64_t version = 0;
    };
    std::unordered_map<int, Image> _images;
    std::unordered_set<int> _reportedMissing;
    std::vector<Vertex> _vertices;
};

} // namespace eng::render
