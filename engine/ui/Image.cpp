/*
 * Draws one quad for a simple or untextured image and nine for a sliced one, using the texture id
 * that SetSprite looked up beforehand, so drawing needs no search by name.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UITextures.h"

#include <algorithm>

namespace eng {

bool Image::SetSprite(const std::string& name) {
    if (name.empty()) {
        _sprite.clear();
        _texture = 0;
        return true;
    }
    const int id = UITextures::Get().Find(name);
    if (id < 0) {
        return false;
    }
    _sprite = name;
    _texture = id;
    return true;
}

void Image::Populate(UIQuadSink& sink) {
    const glm::vec4 c = DrawColor(sink);
    const glm::vec2 size = sink.layout().size;
    if (type == Type::Simple || _texture == 0) {
        sink.Add(glm::vec2(0.0f), size, glm::vec2(0.0f), glm::vec2(1.0f), c, _texture);
        return;
    }
    // Nine pieces; the border shrinks on an element too small to hold two of them.
    const float b = std::max(0.0f, std::min({sliceBorder, size.x * 0.5f, size.y * 0.5f}));
    // A 100x40 element with sliceBorder 16 gets xs 0, 16, 84, 100 and ys 0, 16, 24, 40. At a
    // height of 20 the border drops to 10, the middle row has no height and the sink discards it.
    const float xs[4] = {0.0f, b, size.x - b, size.x};
    const float ys[4] = {0.0f, b, size.y - b, size.y};
    constexpr float us[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            sink.Add({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], us[j]}, {us[i + 1], us[j + 1]}, c,
                     _texture);
        }
    }
}

} // namespace eng
