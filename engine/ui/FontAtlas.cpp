/*
 * Bakes glyphs of two font faces into one greyscale atlas when they are first asked for, and
 * decodes UTF-8 into code points for it. GetGlyph looks in the cache, else places the glyph in the
 * current row, starts a new row or grows the atlas, draws the pixels and stores the metrics. A
 * full atlas is emptied and filled anew. Two counters tell users what changed: _version moves with
 * any change of the pixels, _uvGeneration only when texture coordinates handed out earlier no
 * longer hold.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// stb_truetype is a single-header library; this is its one implementation unit. Its own code
// is not held to our warning set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {

constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Growth stops here; past it the atlas starts afresh (texts re-request their glyphs).
constexpr int kMaxAtlasHeight = 4096;
// Empty pixels around each glyph, so linear filtering never bleeds a neighbour in.
constexpr int kPadding = 2;

} // namespace

// The stbtt_fontinfo points into bytes, so both live together and bytes must not change once the
// font is initialised.
struct FontAtlas::FaceData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f; // font units to pixels at bakeSize
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
};

FontAtlas& FontAtlas::Get() {
    static FontAtlas atlas;
    return atlas;
}

FontAtlas::FontAtlas() {
    _pixels.assign(static_cast<std::size_t>(_width * _height), 0);
    bool all = true;
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<FaceData>();
        std::ifstream in(kFontFiles[i], std::ios::binary);
        face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be opened leaves bytes empty, which is tested first because stb would
        // read the header. The face then stays null, and the methods below fall back to fixed
        // metrics.
        if (face->bytes.empty() || !stbtt_InitFont(&face->info, face->bytes.data(),
                                                   stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
            Log::Error(std::string("FontAtlas: cannot read the font ") + kFontFiles[i] +
                       "; install the package fonts-dejavu-core. Texts are drawn without glyphs.");
            all = false;
            continue;
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, bakeSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
        face->ascent = static_cast<float>(ascent) * face->scale;
        face->descent = static_cast<float>(descent) * face->scale;
        face->lineGap = static_cast<float>(gap) * face->scale;
        _faces[i] = std::move(face);
    }
    _loaded = all;
}

FontAtlas::~FontAtlas() = default;

float FontAtlas::Ascent(Face face) const {
    const auto& f = _faces[static_cast<int>(face)];
    // The fallbacks 0.76 and 0.24 add up to one bakeSize, so lines keep a usable height without a
    // font. Descent is negative, as it lies below the baseline.
    return f ? f->ascent : bakeSize * 0.76f;
}

float FontAtlas::Descent(Face face) const {
    const auto& f = _faces[static_cast<int>(face)];
    return f ? f->descent : -bakeSize * 0.24f;
}

float FontAtlas::LineGap(Face face) const {
    const auto& f = _faces[static_cast<int>(face)];
    return f ? f->lineGap : 0.0f;
}

float FontAtlas::Kerning(char32_t left, char32_t right, Face face) {
    const auto& f = _faces[static_cast<int>(face)];
    if (!f) {
        return 0.0f;
    }
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left), static_cast<int>(right))) *
           f->scale;
}

// The reference points into the cache and ends when a full atlas clears it, which any later call
// for a new glyph can cause; copy what is needed longer.
const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codePoint, Face face) {
    const uint64_t key = Key(codePoint, face);
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        return found->second;
    }
    Glyph glyph;
    const auto& f = _faces[static_cast<int>(face)];
    if (!f) {
        // Without a font the glyph has no pixels but still an advance, so text keeps a width.
        glyph.advance = bakeSize * 0.5f;
        return _glyphs.emplace(key, glyph).first->second;
    }
    const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codePoint)); // 0: the missing-glyph box
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f->info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * f->scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f->info, index, f->scale, f->scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // A blank such as the space has an empty box: it is cached with its advance and takes no room.
    if (w > 0 && h > 0) {
        // Rows fill from left to right. In an atlas 1024 wide, a glyph 30 wide at x = 1000 needs
        // 1032 and moves to a new row below the tallest glyph of this one.
        if (_penX + w + kPadding > _width) {
            _penX = kPadding;
            _penY += _rowHeight + kPadding;
            _rowHeight = 0;
        }
        // A loop, because one doubling may not be enough for a tall glyph.
        while (_penY + h + kPadding > _height) {
            if (_height >= kMaxAtlasHeight) {
                // Full: start again. Every text lays itself out anew each frame, so the glyphs
                // in use come back at once.
                Log::Warning("FontAtlas: the glyph atlas is full; it starts afresh");
                _glyphs.clear();
                std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
                _penX = _penY = kPadding;
                _rowHeight = 0;
                ++_version;
                ++_uvGeneration;
                // The retry finds the pen back in the top left corner of an emptied atlas.
                return GetGlyph(codePoint, face);
            }
            Grow();
        }
        // The atlas width is passed as the stride, so each glyph row lands one atlas row below the
        // last.
        stbtt_MakeGlyphBitmap(&f->info, &_pixels[static_cast<std::size_t>(_penY * _width + _penX)], w, h,
                              _width, f->scale, f->scale, index);
        glyph.pixelMin = glm::vec2(static_cast<float>(_penX), static_cast<float>(_penY));
        glyph.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
        // Measured from the pen position on the baseline with y pointing down, so y0 is negative
        // for a glyph that rises above it.
        glyph.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(y0));
        _penX += w + kPadding;
        _rowHeight = std::max(_rowHeight, h);
        ++_version;
    }
    SetUv(glyph);
    return _glyphs.emplace(key, glyph).first->second;
}

void FontAtlas::SetUv(Glyph& glyph) const {
    const glm::vec2 size(static_cast<float>(_width), static_cast<float>(_height));
    glyph.uvMin = glyph.pixelMin / size;
    glyph.uvMax = (glyph.pixelMin + glyph.size) / size;
}

void FontAtlas::Grow() {
    _height *= 2;
    _pixels.resize(static_cast<std::size_t>(_width * _height), 0);
    for (auto& [key, glyph] : _glyphs) {
        SetUv(glyph);
    }
    ++_version;
    ++_uvGeneration;
}

// Never fails: bytes that do not form a sequence become U+FFFD. The lead byte gives the number of
// following bytes, and each of those adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
// = 0xE9.
std::u32string FontAtlas::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last byte needed is at i + extra. If it is missing, one U+FFFD stands for the whole
        // rest and decoding ends.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD'); // cut off at the end
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Moves on by one byte only, so a good character after a broken lead survives: C3 41
            // gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace eng
