#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Glyph cache of the interface's two faces (DejaVu Sans regular and bold) in one single-channel
// texture. Glyphs are rasterised with stb_truetype at a fixed pixel height the first time a text
// asks for them and scaled for other sizes; every change bumps version() so the renderer knows
// to upload the pixels again.
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};   // top-left of the bitmap from the pen on the baseline, at bakeSize
        glm::vec2 size{0.0f};     // bitmap size in pixels at bakeSize
        float advance = 0.0f;     // pen advance at bakeSize
        glm::vec2 pixelMin{0.0f}; // where the bitmap sits in the atlas
    };

    enum class Face { Regular = 0, Bold = 1 };

    static FontAtlas& Get();

    const std::vector<uint8_t>& pixels() const { return _pixels; } // single channel alpha
    int width() const { return _width; }
    int height() const { return _height; }
    uint64_t version() const { return _version; }
    // Changes when earlier glyphs move in texture space (the atlas grew or started afresh):
    // quads made before such a change have stale uvs.
    uint64_t uvGeneration() const { return _uvGeneration; }

    // Pixel height glyphs are rasterised at; layout scales by fontSize / bakeSize.
    static constexpr float bakeSize = 48.0f;

    // The glyph of a code point, rasterised on first use. A code point the face lacks gets the
    // face's missing-glyph box; it is never an error.
    const Glyph& GetGlyph(char32_t codePoint, Face face = Face::Regular);
    float Kerning(char32_t left, char32_t right, Face face = Face::Regular);
    float Ascent(Face face = Face::Regular) const;  // at bakeSize, positive up
    float Descent(Face face = Face::Regular) const; // at bakeSize, negative down
    float LineGap(Face face = Face::Regular) const;

    // Decodes UTF-8; a malformed byte becomes U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

    // True once both faces were read; false when the font files are missing (texts then lay out
    // with empty glyphs and a logged error, the game keeps running).
    bool Loaded() const { return _loaded; }

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

private:
    FontAtlas();
    struct FaceData;
    void Grow();
    void SetUv(Glyph& glyph) const;
    uint64_t Key(char32_t cp, Face face) const { return (uint64_t(face) << 32) | cp; }

    std::vector<uint8_t> _pixels;
    int _width = 512;
    int _height = 512;
    uint64_t _version = 1;
    uint64_t _uvGeneration = 1;
    bool _loaded = false;
    std::unique_ptr<FaceData> _faces[2];
    std::unordered_map<uint64_t, Glyph> _glyphs;
    // Shelf packer state.
    int _penX = 2, _penY = 2, _rowHeight = 0; // starts at the padding
};

} // namespace eng
