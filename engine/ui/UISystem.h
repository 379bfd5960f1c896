#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class Transform;

// One interface element under a canvas point.
struct UIHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
};

// The outcome of UISystem::Click: whether the button's click ran, and if not, why.
struct UIClickResult {
    bool clicked = false;
    std::string reason;
    explicit operator bool() const { return clicked; }
};

// The interface's engine side: the enabled canvases, layout, the draw list, hit tests, the
// touches handed to controls, and lookups and clicks by path for tests and tools.
//
// Touches: a touch that goes down on a control (the nearest selectable at or above the topmost
// raycast target under it) presses it; the control follows the touch until it ends, and a
// button clicks when the touch ends over it. The frame's Input events are handed out in the
// order they came, by the canvases' frame step and again after the frame step for events
// pushed meanwhile (the autoplay bot's taps); no event is handed out twice.
class UISystem {
public:
    UISystem() = delete;

    static void Register(Canvas* canvas);
    static void Unregister(const Canvas* canvas);
    // Enabled canvases, lowest sortOrder first (equal ones in the order they were enabled).
    [[nodiscard]] static std::vector<Canvas*> Canvases();

    // Lays everything out and rebuilds `list` (UIDrawList::Current() calls this).
    static void BuildDrawList(UIDrawList& list);

    // Raycast targets under a canvas point, topmost first.
    [[nodiscard]] static std::vector<UIHit> RaycastAll(glm::vec2 canvasPoint);
    // The first of those hits (null when none), found from the top down: the walk stops at it
    // and keeps no list.
    [[nodiscard]] static UIHit TopmostHit(glm::vec2 canvasPoint);
    // Whether any of those hits is on the layer named "UI"; false when no layer has that name.
    [[nodiscard]] static bool IsPointOverUI(glm::vec2 canvasPoint);
    [[nodiscard]] static bool IsPointOverUI(const std::vector<UIHit>& hits);

    // Hands the frame's touches not yet handed out to the controls.
    static void ProcessInput();
    // Forgets every held touch (a new run).
    static void Reset();

    // An object by its path from a root object of a loaded scene: "Canvas/HUD/Settings".
    // Inactive objects are found too. Null when nothing is there.
    [[nodiscard]] static GameObject* Find(const std::string& path);
    // Clicks the button at the path as a player's click would, without a touch: the object must
    // be active and its button interactable. Runs the click at once.
    static UIClickResult Click(const std::string& path);
    // Queues a touch that goes down and up at the centre of the element at the path, to be
    // handled in the next frame like the player's. False when there is no such element.
    static bool Tap(const std::string& path);

    // Screen projections through the current camera; screen points are canvas pixels. Without
    // a camera: (0, 0, -1) and a zero ray.
    [[nodiscard]] static glm::vec3 WorldToScreenPoint(const glm::vec3& world);
    static void ScreenPointToRay(glm::vec2 canvasPoint, glm::vec3& origin, glm::vec3& direction);

private:
    struct Item;
    static void Collect(std::vector<Item>& out);
    static void CollectBelow(const Transform& t, const UILayout& parentLayout, float alpha, bool blocks,
                             bool isRoot, std::vector<Item>& out);
    // Collect's order backwards (children last to first, then the object's own graphics last
    // to first): the first raycast target hit under the point.
    static Graphic* TopmostBelow(const Transform& t, const UILayout& parentLayout, bool blocks, bool isRoot,
                                 glm::vec2 canvasPoint);
};

} // namespace eng
