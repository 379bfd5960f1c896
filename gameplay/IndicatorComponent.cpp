/*
 * Builds a canvas with one marker image at start, then places the marker each frame from the
 * object's projected position. OnFrame projects, flips to a lower-left origin, tests against the
 * dead zone, clamps and finally writes the position and turn. Build must have run first: without a
 * marker object OnFrame returns at once, which is also the state OnDisable leaves behind.
 */
#include "gameplay/IndicatorComponent.h"

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/MurnCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {
constexpr float kMarkerPixels = 48.0f;
// Above the HUD, below full-screen panels that sit higher still.
constexpr int kSortOrder = 5;
} // namespace

glm::vec2 IndicatorComponent::GetScreenSize() {
    return eng::Input::kLogicalSize;
}

bool IndicatorComponent::IsOutOfScreen(glm::vec2 screenPos) const {
    const glm::vec2 screen = GetScreenSize();
    // A position exactly on the margin counts as inside. With a dead zone of 40, x = 39 is out and
    // x = 40 is in.
    return screenPos.x < deadZone || screenPos.x > screen.x - deadZone || screenPos.y < deadZone ||
           screenPos.y > screen.y - deadZone;
}

bool IndicatorComponent::markerShown() const {
    const eng::GameObject* marker = _indicatorObject.Get();
    return marker && marker->activeSelf();
}

void IndicatorComponent::SetActive() {
    // Lasts only until the next OnFrame, which sets visibility again from `show` and
    // doNotShowWhenIn; set `show` for a lasting change.
    ShowMarker(true);
}

void IndicatorComponent::SetDeactive() {
    ShowMarker(false);
}

void IndicatorComponent::ShowMarker(bool visible) {
    // Skips the call when the state already matches, and does nothing before Build or after
    // OnDisable.
    if (eng::GameObject* marker = _indicatorObject.Get(); marker && marker->activeSelf() != visible) {
        marker->SetActive(visible);
    }
}

void IndicatorComponent::OnStart() {
    Build();
}

void IndicatorComponent::Build() {
    eng::Engine* engine = eng::Engine::Current();
    const int uiLayer = eng::Physics::NameToLayer("UI");
    // The canvas is created in the object's scene rather than under its transform, so it has to be
    // destroyed explicitly in OnDisable.
    eng::GameObject* canvas =
        engine->CreateGameObjectIn(gameObject()->name + "_IndicatorCanvas", *gameObject()->scene());
    auto* canvasRect = canvas->AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the canvas over its whole parent
    // area.
    canvasRect->anchorMin = glm::vec2(0.0f);
    canvasRect->anchorMax = glm::vec2(1.0f);
    canvasRect->sizeDelta = glm::vec2(0.0f);
    canvas->AddComponent<eng::Canvas>()->sortOrder = kSortOrder;

    eng::GameObject* marker =
        engine->CreateGameObject(gameObject()->name + "Indicator", &canvas->transform());
    auto* markerRect = marker->AddComponent<eng::RectTransform>();
    // Pinned to the lower-left corner, so the anchored position counts from there.
    markerRect->anchorMin = markerRect->anchorMax = glm::vec2(0.0f, 1.0f);
    markerRect->sizeDelta = glm::vec2(kMarkerPixels * size);
    auto* image = marker->AddComponent<eng::Image>();
    image->SetSprite(indicatorSprite);
    image->color = color;
    // The marker must not catch pointer input meant for what lies beneath it.
    image->raycastTarget = false;
    // A negative index means there is no such layer; both objects then keep the layer they were
    // created with.
    if (uiLayer >= 0) {
        canvas->SetLayer(uiLayer);
        marker->SetLayer(uiLayer);
    }
    _canvasObject = canvas;
    _indicatorObject = marker;
    _canvasRectTransform = canvasRect;
    _indicatorRectTransform = markerRect;
}

void IndicatorComponent::OnDisable() {
    // A component enabled again stays without its canvas: markers are built once, at start.
    if (eng::GameObject* canvas = _canvasObject.Get()) {
        // The marker is a child of the canvas and goes with it.
        eng::Engine::Current()->Destroy(canvas);
    }
    _canvasObject = nullptr;
    _indicatorObject = nullptr;
}

void IndicatorComponent::OnFrame() {
    if (!_indicatorObject) {
        return;
    }
    if (!show) {
        ShowMarker(false);
        return;
    }
    ShowMarker(true);
    const eng::Camera* camera = MurnCamera::CurrentCamera();
    // Without a camera the marker keeps its last position and turn.
    if (!camera) {
        return;
    }
    const glm::vec2 screen = GetScreenSize();
    const glm::vec3 projected = camera->WorldToScreenPoint(transform().position());
    // On a screen 1000 units high, a projected y of 900 from the top becomes 100 from the bottom.
    const glm::vec2 p(projected.x, screen.y - projected.y); // lower-left origin
    const bool out = IsOutOfScreen(p);
    if (doNotShowWhenIn) {
        ShowMarker(out);
    }
    // Needs a dead zone of at most half the screen's smaller side, since std::clamp requires its
    // lower bound not to exceed the upper one.
    const glm::vec2 c(std::clamp(p.x, deadZone, screen.x - deadZone),
                      std::clamp(p.y, deadZone, screen.y - deadZone));
    _markerPosition = c;
    if (eng::RectTransform* rect = _indicatorRectTransform.Get()) {
        // The anchor sits on the bottom edge and the layout's y runs downwards, so a marker 40
        // units above the bottom gets y = -40.
        rect->anchoredPosition = glm::vec2(c.x, -c.y);
    }
    _markerAngle = 0.0f;
    if (canRotate && out) {
        // d points from the marker to the screen centre. Normalizing a zero vector would give NaN,
        // so a marker at the centre gets a zero direction, and with it an angle of 0.
        const glm::vec2 d =
            glm::length(screen * 0.5f - c) <= 0.00001f ? glm::vec2(0.0f) : glm::normalize(screen * 0.5f - c);
        // Signed angle from d to up (0, 1); turning by its negative points the marker's up along d.
        const float a = glm::degrees(std::atan2(d.x, d.y));
        // At the middle of the right edge d is (-1, 0), so a is -90 and the stored turn is +90,
        // which carries up (0, 1) onto (-1, 0).
        _markerAngle = -a;
    }
    // Interface elements draw unrotated; the turn is kept on the marker's transform.
    _indicatorObject->transform().SetLocalRotation(
        glm::angleAxis(glm::radians(_markerAngle), glm::vec3(0.0f, 0.0f, 1.0f)));
}
