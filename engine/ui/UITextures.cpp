/*
 * Draws the interface's built-in shapes and keeps the table that turns a texture id into its
 * record. A built-in is computed when Find first meets its name: a distance function is sampled at
 * each pixel, Coverage turns the distance into alpha, and the image is stored under an id that
 * later lookups reuse. Render textures and images from caller pixels enter the same table through
 * Add, and only those two kinds can be released. Capture requests wait in a queue until
 * TakeCaptureRequests empties it.
 */
#include "engine/ui/UITextures.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <stdexcept>

namespace eng {

namespace {

constexpr int kSize = 64;

// Coverage of a pixel by a shape given as a signed distance (negative inside), with one pixel
// of smoothing so edges stay soft when scaled.
uint8_t Coverage(float signedDistance) {
    // A distance of 0 gives 0.5, stored as 128; from -0.5 inwards the pixel is opaque, from 0.5
    // outwards clear. The clamp keeps the result within a byte before the cast.
    return static_cast<uint8_t>(std::lround(glm::clamp(0.5f - signedDistance, 0.0f, 1.0f) * 255.0f));
}

// A white image whose alpha is the shape; colour comes from the graphic's tint.
UITexture Shape(const std::string& name, float (*distance)(glm::vec2 p)) {
    UITexture t;
    t.name = name;
    t.width = t.height = kSize;
    t.rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres keep the shapes symmetric about kHalf, which falls between two pixels,
            // and spare Splat the angle of a zero vector.
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
            t.rgba[i] = t.rgba[i + 1] = t.rgba[i + 2] = 255;
            t.rgba[i + 3] = Coverage(distance(p));
        }
    }
    return t;
}

constexpr float kHalf = kSize * 0.5f;

float Disc(glm::vec2 p) {
    return glm::length(p - glm::vec2(kHalf)) - (kHalf - 1.0f);
}

// The band's middle line has radius 26 and reaches 4 to each side, so the ring covers radii 22 to
// 30.
float Ring(glm::vec2 p) {
    return std::abs(glm::length(p - glm::vec2(kHalf)) - (kHalf - 6.0f)) - 4.0f;
}

// A paint blot: a disc with five soft lobes, so a turned stamp looks different.
float Splat(glm::vec2 p) {
    const glm::vec2 d = p - glm::vec2(kHalf);
    // The radius swings between 17.4 and 29.4, so the lobes stay inside the image.
    const float radius = (kHalf - 2.0f) * (0.78f + 0.2f * std::cos(5.0f * std::atan2(d.y, d.x)));
    return glm::length(d) - radius;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // h is the place along a to b nearest to p, held to the segment so that the ends come out
    // round. The two points must differ, or this divides by zero.
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A hand pointing up with its index finger, the fingertip at the top middle: a rounded palm,
// the finger above it and the thumb to its left.
float Hand(glm::vec2 p) {
    // The half size of 12 by 10 grows by the 6 of rounding: the palm spans x 18 to 54 and y 28 to
    // 60, with y running down.
    const glm::vec2 q = glm::abs(p - glm::vec2(kHalf + 4.0f, 44.0f)) - glm::vec2(12.0f, 10.0f);
    const float palm = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - 6.0f;
    const float finger = Capsule(p, {kHalf, 8.0f}, {kHalf, 34.0f}, 5.5f);
    const float thumb = Capsule(p, {kHalf - 16.0f, 34.0f}, {kHalf - 8.0f, 44.0f}, 5.0f);
    return std::min({palm, finger, thumb});
}

// Corner radius 16: a sliced image with a border of 16 keeps its corners round at any size.
float Rounded(glm::vec2 p) {
    constexpr float r = 16.0f;
    // The inner half size is 32 - 16 - 1 = 15; the radius brings the edge to 31, one pixel short
    // of the image's border.
    const glm::vec2 q = glm::abs(p - glm::vec2(kHalf)) - glm::vec2(kHalf - r - 1.0f);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

} // namespace

UITextures& UITextures::Get() {
    static UITextures textures;
    return textures;
}

const std::vector<std::string>& UITextures::BuiltInNames() {
    static const std::vector<std::string> names{"Circle", "RoundedRect", "Ring", "Splat", "Hand"};
    return names;
}

int UITextures::Find(std::string_view name) {
    if (auto found = _byName.find(name); found != _byName.end()) {
        return found->second;
    }
    UITexture t;
    if (name == "Circle") {
        t = Shape("Circle", &Disc);
    } else if (name == "RoundedRect") {
        t = Shape("RoundedRect", &Rounded);
    } else if (name == "Ring") {
        t = Shape("Ring", &Ring);
    } else if (name == "Splat") {
        t = Shape("Splat", &Splat);
    } else if (name == "Hand") {
        t = Shape("Hand", &Hand);
    } else {
        return -1;
    }
    const int id = Add(std::move(t));
    _byName.emplace(std::string(name), id);
    return id;
}

int UITextures::Add(UITexture texture) {
    texture.id = _nextId++;
    // The id is copied out first because the record is moved into the map.
    const int id = texture.id;
    _textures.emplace(id, std::move(texture));
    return id;
}

const UITexture* UITextures::Texture(int id) const {
    auto found = _textures.find(id);
    return found == _textures.end() ? nullptr : &found->second;
}

int UITextures::CreateRenderTexture(int width, int height, int depthBits) {
    UITexture t;
    t.width = std::max(1, width);
    t.height = std::max(1, height);
    t.renderTarget = true;
    t.depthBits = depthBits;
    return Add(std::move(t));
}

int UITextures::CreateImage(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("an image of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels needs " +
                                    std::to_string(std::max(0, width) * std::max(0, height) * 4) +
                                    " bytes of RGBA, not " + std::to_string(rgba.size()));
    }
    UITexture t;
    t.width = width;
    t.height = height;
    t.rgba = std::move(rgba);
    const int id = Add(std::move(t));
    _made.insert(id);
    return id;
}

void UITextures::Release(int id) {
    auto found = _textures.find(id);
    // Built-ins fail both tests and stay, so the ids kept in _byName remain valid. For a made
    // image the erase is both the test and the clean-up.
    if (found != _textures.end() && (found->second.renderTarget || _made.erase(id) > 0)) {
        _textures.erase(found);
    }
}

void UITextures::RequestCapture(int id) {
    if (const UITexture* t = Texture(id); t && t->renderTarget) {
        _captures.push_back(id);
    }
}

std::vector<int> UITextures::TakeCaptureRequests() {
    std::vector<int> out;
    for (int id : _captures) {
        // A texture may have been released after its capture was requested; its id is dropped
        // here.
        if (Texture(id)) {
            out.push_back(id);
        }
    }
    _captures.clear();
    return out;
}

std::size_t UITextures::renderTextureCount() const {
    return static_cast<std::size_t>(std::count_if(
        _textures.begin(), _textures.end(), [](const auto& entry) { return entry.second.renderTarget; }));
}

} // namespace eng
