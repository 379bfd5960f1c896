/*
 * Turns a list of interface quads into OpenGL draws, merging neighbours where it can. Draw writes
 * four vertices per quad, then walks the list in runs that share a texture and a cut-out role; for
 * each run ApplyMask moves the stencil and colour state along and TextureFor finds the texture.
 * Textures are uploaded when first needed and reused until their version changes or
 * DropReleasedImages finds their id gone. A GL context must be current from construction to
 * destruction.
 */
#include "render/UIRenderer.h"

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UITextures.h"

namespace eng::render {

namespace {
constexpr int kWhiteTexture = 0;
constexpr int kFontTexture = 1;
} // namespace

UIRenderer::UIRenderer(GlslDialect dialect) : _program("ui.vert.glsl", "ui.frag.glsl", dialect) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array records the attribute layout, the buffer each attribute reads and the index
    // buffer binding, so Draw gets all of these by binding _vao. The GL_ARRAY_BUFFER binding
    // itself is not recorded, which is why Draw binds _vbo again before filling it.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmap levels, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &_font);
}

UIRenderer::~UIRenderer() {
    // Render textures are not deleted here: they come through renderTextureLookup and are never
    // entered in _images.
    for (auto& [id, image] : _images) {
        glDeleteTextures(1, &image.texture);
    }
    glDeleteTextures(1, &_font);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_ibo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void UIRenderer::DropReleasedImages() {
    const UITextures& table = UITextures::Get();
    for (auto it = _images.begin(); it != _images.end();) {
        if (!table.Texture(it->first)) {
            glDeleteTextures(1, &it->second.texture);
            it = _images.erase(it);
        } else {
            ++it;
        }
    }
}

void UIRenderer::UploadFontAtlas() {
    const FontAtlas& atlas = FontAtlas::Get();
    if (atlas.version() == _fontVersion) {
        return;
    }
    const auto& pixels = atlas.pixels();
    // The casts keep the product from overflowing int. _fontVersion is left alone on this path, so
    // the next call tries again.
    if (pixels.size() < static_cast<std::size_t>(atlas.width()) * static_cast<std::size_t>(atlas.height())) {
        return; // not laid out yet
    }
    glBindTexture(GL_TEXTURE_2D, _font);
    // Rows are tightly packed, one byte per texel. With the default alignment of 4, an atlas 510
    // wide would be read as 512 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlas.width() != _fontWidth || atlas.height() != _fontHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _fontWidth = atlas.width();
        _fontHeight = atlas.height();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.height(), GL_RED, GL_UNSIGNED_BYTE,
                        pixels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _fontVersion = atlas.version();
}

GLuint UIRenderer::FontTexture() {
    UploadFontAtlas();
    return _font;
}

GLuint UIRenderer::TextureFor(int id) {
    if (id == kWhiteTexture) {
        return _white;
    }
    if (id == kFontTexture) {
        UploadFontAtlas();
        return _font;
    }
    const UITexture* entry = UITextures::Get().Texture(id);
    if (!entry) {
        if (_reportedMissing.insert(id).second) {
            Log::Error("renderer: the interface draws texture " + std::to_string(id) +
                       ", which is no image or render texture (released?); its quads are left out");
        }
        return 0;
    }
    if (entry->renderTarget) {
        return renderTextureLookup ? renderTextureLookup(id) : 0; // none yet: transparent
    }
    if (entry->width <= 0 || entry->height <= 0 ||
        entry->rgba.size() <
            static_cast<std::size_t>(entry->width) * static_cast<std::size_t>(entry->height) * 4) {
        return 0;
    }
    // A new record starts with texture 0 and version 0, so the first upload relies on the entry
    // having a non-zero version.
    Image& image = _images[id];
    if (image.texture == 0) {
        glGenTextures(1, &image.texture);
    }
    if (image.version != entry->version) {
        glBindTexture(GL_TEXTURE_2D, image.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry->width, entry->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     entry->rgba.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        image.version = entry->version;
    }
    return image.texture;
}

// State changes only when the role changes. Successive shape runs with different textures
// therefore add to the same hole, while a shape run after a cut run clears the stencil and begins
// a new one. Draw puts the program in use first, because uniforms are set here.
void UIRenderer::ApplyMask(UIMask from, UIMask to) {
    if (from == to) {
        return;
    }
    switch (to) {
    case UIMask::None:
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _program.Set("uDiscardBelow", 0.0f);
        break;
    case UIMask::Shape:
        // A new hole: forget the last one (and the scene's marks, which are done with).
        glStencilMask(0xFF);
        // glClear obeys the stencil write mask, so the full mask has to be set before it.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // With the depth test off, each fragment that survives writes the reference value 1;
        // fragments the shader discards leave the cleared 0.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The sprite's shape, not its rectangle, makes the hole.
        _program.Set("uDiscardBelow", 0.5f);
        break;
    case UIMask::Cut:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _program.Set("uDiscardBelow", 0.0f);
        break;
    }
}

int UIRenderer::Draw(const std::vector<UIQuad>& quads, bool flipY) {
    if (quads.empty()) {
        return 0;
    }
    _vertices.clear();
    _vertices.reserve(quads.size() * 4);
    // Corners go round the rectangle: a quad from (10, 20) to (110, 60) gives (10, 20), (110, 20),
    // (110, 60), (10, 60). The index pattern below depends on this order.
    for (const UIQuad& q : quads) {
        const glm::vec4 c = q.color;
        _vertices.push_back({q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a});
        _vertices.push_back({q.max.x, q.min.y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a});
        _vertices.push_back({q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a});
        _vertices.push_back({q.min.x, q.max.y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    // The indices do not depend on the quads' contents, so the buffer is refilled only to grow.
    // With room for 10 quads, a list of 15 makes room for 20; quad 1 gets indices 4, 5, 6, 4, 6,
    // 7. _vao must be bound here, since the index buffer binding belongs to it.
    if (quads.size() > _indexCapacity) {
        _indexCapacity = std::max<std::size_t>(quads.size(), _indexCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_indexCapacity * 6);
        for (uint32_t i = 0; i < _indexCapacity; ++i) {
            const uint32_t v = i * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    // flipY mirrors the picture and so reverses the winding; culling would drop the quads in one
    // of the two cases.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage is kept in the target: alpha 0.5 over a clear
    // target leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    _program.Set("uLogicalSize", Input::kLogicalSize);
    _program.Set("uFlipY", flipY ? -1.0f : 1.0f);
    _program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    _program.Set("uDiscardBelow", 0.0f);

    int calls = 0;
    std::size_t start = 0;
    UIMask mask = UIMask::None;
    while (start < quads.size()) {
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == quads[start].texture &&
               quads[end].mask == quads[start].mask) {
            ++end;
        }
        // Done even if the texture turns out to be missing, so a shape run after a cut run still
        // clears the old hole.
        ApplyMask(mask, quads[start].mask);
        mask = quads[start].mask;
        if (const GLuint tex = TextureFor(quads[start].texture)) {
            glBindTexture(GL_TEXTURE_2D, tex);
            _program.Set("uCoverageOnly", quads[start].texture == kFontTexture ? 1 : 0);
            // The offset is in bytes: a run of quads 2 and 3 draws 12 indices from byte 48.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(start * 6 * sizeof(uint32_t)));
            ++calls;
        }
        start = end;
    }
    // A list may end in a shape run, which has colour writes off; without this step later drawing
    // would stay invisible.
    ApplyMask(mask, UIMask::None);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

} // namespace eng::render
