#pragma once
// The scene's directional light: it shines along its object's forward axis. Shadows are hard
// or off (the level's light controller switches them from a remote value).
#include "engine/Component.h"

#include <glm/vec3.hpp>

namespace eng {

enum class LightShadows { None, Hard };

class Light : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "Light"; }

    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    float ambient = 0.45f; // share of light every face gets, lit or not
    LightShadows shadows = LightShadows::None;

    [[nodiscard]] static Light* Current();
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace eng
