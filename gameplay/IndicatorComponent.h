#pragma once
// A screen marker for a world object (the level key, say): it builds its own overlay canvas and
// keeps a marker at the object's screen position, clamped into the screen's inner rectangle, so
// an object off screen is shown at the edge nearest to it. It may show only while the object is
// off screen, and turn towards it from there.
//
// Canvas units are the interface's logical screen; positions here count from the lower-left
// corner, y up, and are turned into the interface's top-left layout when the marker is placed.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace eng {
class RectTransform;
}

class IndicatorComponent : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "IndicatorComponent"; }

    std::string indicatorSprite = "Circle"; // a built-in interface image
    float size = 1.0f;                      // times the marker's own 48-unit size
    float deadZone = 40.0f;                 // inner margin of the screen rectangle
    bool canRotate = false;
    bool doNotShowWhenIn = true;
    bool show = true;
    glm::vec4 color{1.0f};

    // Whether a screen position (lower-left origin) lies in the dead-zone band or beyond.
    [[nodiscard]] bool IsOutOfScreen(glm::vec2 screenPos) const;
    [[nodiscard]] static glm::vec2 GetScreenSize();
    void SetActive();
    void SetDeactive();

    // The marker's last placement, lower-left origin, and its turn in degrees about the screen
    // normal (0 while the object is on screen).
    [[nodiscard]] glm::vec2 markerPosition() const { return _markerPosition; }
    [[nodiscard]] float markerAngle() const { return _markerAngle; }
    [[nodiscard]] bool markerShown() const;

    void OnStart() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Build();
    void ShowMarker(bool visible);

    eng::Ref<eng::GameObject> _canvasObject;
    eng::Ref<eng::GameObject> _indicatorObject;
    eng::Ref<eng::RectTransform> _indicatorRectTransform;
    eng::Ref<eng::RectTransform> _canvasRectTransform;
    glm::vec2 _markerPosition{0.0f};
    float _markerAngle = 0.0f;
};
