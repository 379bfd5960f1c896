#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The interface's textures other than white (id 0) and the font atlas (id 1): built-in images
// drawn in code (a disc, a rounded box, a ring) and render textures. Ids start at 2 and are
// never reused within a process, so a renderer can cache GPU textures by id and drop those
// whose id no longer resolves.
//
// A render texture has no pixels here: the renderer owns its storage. Asking for a capture
// makes the renderer draw the current camera's picture (the 3D scene, no interface) into the
// texture once, at the next draw; until then, and always headless, it reads as transparent.
struct UITexture {
    int id = 0;
    std::string name; // built-in image name; "" for a render texture
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // straight alpha, rows top first; empty for a render texture
    bool renderTarget = false;
    int depthBits = 0; // of a render texture's depth buffer
    uint64_t version = 1;
};

class UITextures {
public:
    [[nodiscard]] static UITextures& Get();

    // Id of a built-in image ("Circle", "RoundedRect", "Ring", "Splat", "Hand"), made on first use; -1 for an
    // unknown name.
    [[nodiscard]] int Find(std::string_view name);
    [[nodiscard]] static const std::vector<std::string>& BuiltInNames();

    // Null for an unknown or released id.
    [[nodiscard]] const UITexture* Texture(int id) const;

    [[nodiscard]] int CreateRenderTexture(int width, int height, int depthBits);
    // An image made in code from straight-alpha RGBA rows, top row first; released like a
    // render texture. Throws std::invalid_argument when the pixels do not fill width x height.
    [[nodiscard]] int CreateImage(int width, int height, std::vector<uint8_t> rgba);
    void Release(int id);
    void RequestCapture(int id);
    // The captures asked for since the last call, oldest first (released ones left out).
    [[nodiscard]] std::vector<int> TakeCaptureRequests();
    [[nodiscard]] std::size_t renderTextureCount() const;

private:
    UITextures() = default;
    int Add(UITexture texture);

    std::map<int, UITexture> _textures;
    std::map<std::string, int, std::less<>> _byName;
    std::vector<int> _captures;
    std::set<int> _made; // images made with CreateImage
    int _nextId = 2;
};

} // namespace eng
