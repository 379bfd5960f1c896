#pragma once

#include "engine/Component.h"

namespace eng {

// Pins its element to the screen's safe area (the part a notch or a rounded corner does not
// cover), whatever its own anchors say, for as long as it is enabled.
class SafeArea : public Behaviour {
public:
    // Read by other systems (drawing, hit tests); it takes no part in the loop phases.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "SafeArea"; }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace eng
