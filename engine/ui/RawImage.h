#pragma once

#include "engine/ui/Graphic.h"

namespace eng {

// Shows a texture as it is, for example a render texture with a picture of the scene.
class RawImage : public Graphic {
public:
    [[nodiscard]] const char* TypeName() const override { return "RawImage"; }

    int texture = 0;                          // a UITextures id; 0 shows plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height of the texture shown

    void Populate(UIQuadSink& sink) override;
};

} // namespace eng
