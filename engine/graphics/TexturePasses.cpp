/*
 * Collects texture passes until the renderer takes them. Copy and Blit both go through Queue,
 * which counts each request but stores it only while a renderer is attached.
 */
#include "engine/graphics/TexturePasses.h"

#include <utility>

namespace eng {

TexturePasses& TexturePasses::Get() {
    static TexturePasses passes;
    return passes;
}

void TexturePasses::Queue(TexturePass pass) {
    ++_requested;
    if (_rendererAttached) {
        _queue.push_back(std::move(pass));
    }
}

void TexturePasses::Copy(int source, int destination) {
    Queue({TexturePass::Kind::Copy, source, destination, {}});
}

void TexturePasses::Blit(int source, int destination, const Material& material) {
    Queue({TexturePass::Kind::Blit, source, destination, material});
}

std::vector<TexturePass> TexturePasses::Take() {
    return std::exchange(_queue, {});
}

void TexturePasses::SetRendererAttached(bool attached) {
    _rendererAttached = attached;
    // Detaching also discards passes still waiting, so a later renderer starts with none.
    if (!attached) {
        _queue.clear();
    }
}

} // namespace eng
