#pragma once
// Drawing into render textures from game code without GL: a pass is queued here and the
// renderer runs the queue, in order, before it draws the next frame. A pass either copies a
// texture (an image or a render texture, stretched) into a render texture, or draws a source
// texture through a material into one ("_MainTex" is the source).
//
// Headless there is no renderer: passes are counted and dropped, since the render textures
// have no pixels there. Whatever keeps state about its textures (the paint's stamps) keeps it
// on its own side.
#include "engine/graphics/Material.h"

#include <cstdint>
#include <vector>

namespace eng {

struct TexturePass {
    enum class Kind { Copy, Blit };
    Kind kind = Kind::Copy;
    int source = 0;
    int destination = 0;
    Material material; // Blit only
};

class TexturePasses {
public:
    [[nodiscard]] static TexturePasses& Get();

    void Copy(int source, int destination);
    void Blit(int source, int destination, const Material& material);
    // The passes queued since the last call, oldest first.
    [[nodiscard]] std::vector<TexturePass> Take();

    // Set by the renderer for its lifetime: only then are passes kept for it.
    void SetRendererAttached(bool attached);
    [[nodiscard]] bool rendererAttached() const { return _rendererAttached; }
    // Every pass asked for, kept or dropped.
    [[nodiscard]] uint64_t requestedCount() const { return _requested; }

private:
    TexturePasses() = default;
    void Queue(TexturePass pass);

    std::vector<TexturePass> _queue;
    bool _rendererAttached = false;
    uint64_t _requested = 0;
};

} // namespace eng
