#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace eng {

// A coloured rectangle, plain or with a built-in image. A sliced image keeps a border of the
// texture (a quarter of it on each side) at `sliceBorder` canvas pixels and stretches only the
// middle, so rounded corners stay round at any size.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    [[nodiscard]] const char* TypeName() const override { return "Image"; }

    Type type = Type::Simple;
    float sliceBorder = 16.0f;

    // "" for plain colour, else a built-in image name (UITextures::BuiltInNames()).
    [[nodiscard]] const std::string& sprite() const { return _sprite; }
    // Returns false, leaving the image as it was, for an unknown name.
    bool SetSprite(const std::string& name);
    [[nodiscard]] int texture() const { return _texture; }

    void Populate(UIQuadSink& sink) override;

private:
    std::string _sprite;
    int _texture = 0;
};

} // namespace eng
