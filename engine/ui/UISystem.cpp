/*
 * Turns the live canvas trees into a draw list and decides which graphic or control a touch
 * reaches. Enabled canvases are walked in sort order and each tree parent first, which gives the
 * back-to-front drawing order; hit tests go through the same order backwards, so what is seen on
 * top is hit first. ProcessInput sends the frame's pointer events to controls and remembers which
 * control each pointer went down on. Find, Click and Tap reach objects by path. The canvas list
 * and the touch state live in one static State, of which Reset clears only the touch part.
 */
#include "engine/ui/UISystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RunState.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <map>

namespace eng {

// One graphic with everything inherited from its ancestors already worked out. It holds a plain
// pointer, so a list of items is good only within the call that collected it and must not be kept
// across frames.
struct UISystem::Item {
    Graphic* graphic;
    UILayout layout;
    float alpha;
    bool blocksRaycasts;
};

namespace {

struct State {
    std::vector<Ref<Canvas>> canvases;      // in the order they were enabled
    // Held as references, not plain pointers, because a control can be destroyed between the touch
    // going down and coming up; ProcessInput checks for that at each later event.
    std::map<int, Ref<Selectable>> pressed; // pointer id -> the control it went down on
    int64_t lastInputFrame = -1;
    // Lets ProcessInput run more than once in a frame: after three handled events this is 3, and a
    // later call in the same frame starts at index 3.
    std::size_t handledEvents = 0; // of the frame's Input events
    // Only compared, to notice that another engine is current; never used to reach the engine.
    const Engine* inputEngine = nullptr;
};

State& S() {
    static State state;
    return state;
}

} // namespace

// Walks depth first and appends an object's own graphics before its children's, so children draw
// over their parent and later siblings over earlier ones. Alpha and blocks are passed by value, so
// a group changes only its own subtree. TopmostBelow repeats these checks, and a change to one
// must be made in the other or touches will not match the picture.
void UISystem::CollectBelow(const Transform& t, const UILayout& parentLayout, float alpha, bool blocks,
                            bool isRoot, std::vector<Item>& out) {
    const GameObject* go = t.gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) {
        return;
    }
    // The check does not ask whether the nested canvas is enabled, so a disabled one hides its
    // subtree. When drawn on its own it starts from full alpha, untouched by the groups above it.
    if (!isRoot && go->GetComponent<Canvas>()) {
        return; // a nested canvas is drawn on its own
    }
    const auto* rect = go->GetComponent<RectTransform>();
    // A canvas root takes the whole canvas whatever its own rectangle says. An object without a
    // RectTransform hands its parent's layout on, so plain grouping objects do not disturb the
    // elements below them.
    const UILayout layout =
        isRoot ? RectTransform::CanvasLayout() : (rect ? rect->LayoutIn(parentLayout) : parentLayout);
    if (const auto* group = go->GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Blocking can only be switched off on
        // the way down, never back on by an inner group.
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !c->IsDestroyRequested()) {
            out.push_back({g, layout, alpha, blocks});
        }
    }
    for (const Transform* child : t.children()) {
        CollectBelow(*child, layout, alpha, blocks, false, out);
    }
}

void UISystem::Register(Canvas* canvas) {
    // Removing first keeps a canvas in the list once and moves it to the end when it is registered
    // again, so it then draws above others of equal sort order.
    Unregister(canvas);
    S().canvases.emplace_back(canvas);
}

void UISystem::Unregister(const Canvas* canvas) {
    // Also drops references whose canvas is gone, so dead entries do not pile up.
    std::erase_if(S().canvases, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

std::vector<Canvas*> UISystem::Canvases() {
    std::vector<Canvas*> out;
    for (const auto& r : S().canvases) {
        if (Canvas* c = r.Get(); c && c->isActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    // The sort must be stable so that equal orders keep the order of enabling. Canvases A (0), B
    // (1) and C (0) come out as A, C, B.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UISystem::Collect(std::vector<Item>& out) {
    for (Canvas* canvas : Canvases()) {
        CollectBelow(canvas->transform(), RectTransform::CanvasLayout(), 1.0f, true, true, out);
    }
}

void UISystem::BuildDrawList(UIDrawList& list) {
    list.screenSize = UIScreen::WindowSize();
    list.viewport = UIScreen::Viewport();
    // Tints are written into the graphics before any of them is populated; later, the list would
    // show the previous state's colours.
    for (Selectable* s : Selectable::All()) {
        s->RefreshLook();
    }
    std::vector<Item> items;
    Collect(items);
    // Glyphs met for the first time may move older ones in the atlas; a second pass then
    // finds every glyph in place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // If the generation has moved by the end of the pass, quads emitted early in it may hold
        // outdated texture coordinates, so the list is cleared and rebuilt. The second pass is
        // kept whatever the generation says.
        const uint64_t generation = FontAtlas::Get().uvGeneration();
        list.quads.clear();
        for (const Item& item : items) {
            const CutoutMask* cutout = CutoutMask::Cutting(*item.graphic);
            if (cutout) {
                cutout->PopulateShape(list.quads);
            }
            // Taken after the shape quads are added, so they keep their own mask and only the
            // graphic's quads become Cut. If the list holds 10 quads and the shape adds 1, marking
            // starts at index 11. The shape must come directly before them, as that is how the
            // renderer pairs the two.
            const std::size_t first = list.quads.size();
            UIQuadSink sink(list.quads, item.layout, item.alpha);
            item.graphic->Populate(sink);
            for (std::size_t i = first; cutout && i < list.quads.size(); ++i) {
                list.quads[i].mask = UIMask::Cut;
            }
        }
        // Labels come last and so lie over every canvas. They belong inside the loop because a
        // second pass clears them too.
        GUI::DrawAll(list.quads);
        if (FontAtlas::Get().uvGeneration() == generation) {
            break;
        }
    }
}

std::vector<UIHit> UISystem::RaycastAll(glm::vec2 canvasPoint) {
    std::vector<Item> items;
    Collect(items);
    std::vector<UIHit> hits;
    // Backwards through drawing order, so the first hit is the topmost. A point in a cut-out's
    // hole misses that graphic and can reach what lies beneath.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const CutoutMask* cutout = CutoutMask::Cutting(*it->graphic);
        if (it->graphic->raycastTarget && it->blocksRaycasts &&
            it->graphic->HitTest(canvasPoint, it->layout) && !(cutout && cutout->Contains(canvasPoint))) {
            hits.push_back({it->graphic, it->graphic->gameObject()});
        }
    }
    return hits;
}

// Finds what RaycastAll would list first, but stops at the first hit and needs no item list.
Graphic* UISystem::TopmostBelow(const Transform& t, const UILayout& parentLayout, bool blocks, bool isRoot,
                                glm::vec2 canvasPoint) {
    // The same checks as CollectBelow, in the same order of objects, walked backwards.
    const GameObject* go = t.gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) {
        return nullptr;
    }
    if (!isRoot && go->GetComponent<Canvas>()) {
        return nullptr;
    }
    const auto* rect = go->GetComponent<RectTransform>();
    const UILayout layout =
        isRoot ? RectTransform::CanvasLayout() : (rect ? rect->LayoutIn(parentLayout) : parentLayout);
    if (const auto* group = go->GetComponent<CanvasGroup>(); group && group->enabled()) {
        blocks = blocks && group->blocksRaycasts;
    }
    // Safe to stop here because blocking cannot be turned on again further down.
    if (!blocks) {
        return nullptr; // nothing of this object or below it takes the ray
    }
    // Children are tried before the object's own graphics, and both lists from the end, since the
    // last drawn lies on top.
    const auto& children = t.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (Graphic* hit = TopmostBelow(**child, layout, blocks, false, canvasPoint)) {
            return hit;
        }
    }
    const auto& components = go->components();
    for (auto c = components.rbegin(); c != components.rend(); ++c) {
        auto* g = dynamic_cast<Graphic*>(c->get());
        if (!g || !g->enabled() || (*c)->IsDestroyRequested() || !g->raycastTarget) {
            continue;
        }
        const CutoutMask* cutout = CutoutMask::Cutting(*g);
        if (g->HitTest(canvasPoint, layout) && !(cutout && cutout->Contains(canvasPoint))) {
            return g;
        }
    }
    return nullptr;
}

UIHit UISystem::TopmostHit(glm::vec2 canvasPoint) {
    const std::vector<Canvas*> canvases = Canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (Graphic* hit = TopmostBelow((*canvas)->transform(), RectTransform::CanvasLayout(), true, true,
                                        canvasPoint)) {
            return {hit, hit->gameObject()};
        }
    }
    return {};
}

bool UISystem::IsPointOverUI(const std::vector<UIHit>& hits) {
    const int uiLayer = Physics::NameToLayer("UI");
    if (uiLayer < 0) {
        return false;
    }
    // Any hit on the layer counts, not just the topmost, so a graphic of another layer lying above
    // does not hide it.
    return std::any_of(hits.begin(), hits.end(),
                       [uiLayer](const UIHit& h) { return h.gameObject->layer() == uiLayer; });
}

bool UISystem::IsPointOverUI(glm::vec2 canvasPoint) {
    return IsPointOverUI(RaycastAll(canvasPoint));
}

namespace {

// The control a touch at the point goes to: the nearest enabled selectable at or above the
// topmost raycast target.
Selectable* HandlerAt(glm::vec2 point) {
    const UIHit hit = UISystem::TopmostHit(point);
    if (!hit.gameObject) {
        return nullptr;
    }
    // Climbing lets a touch on a button's label reach the button. A control that is enabled but
    // not interactable is still returned, so it takes the touch instead of passing it to one
    // further up; ProcessInput then refuses to press it.
    for (const Transform* t = &hit.gameObject->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
                return s;
            }
        }
    }
    return nullptr;
}

} // namespace

// Handles the events not yet seen this frame. A press is kept by pointer id from Began to the end
// of the touch, so moves and the release go to the control that was pressed, wherever the pointer
// is by then.
void UISystem::ProcessInput() {
    State& s = S();
    const Engine* engine = Engine::Current();
    const int64_t frame = engine ? engine->frameCount() : 0;
    if (s.inputEngine != engine) {
        s.pressed.clear();
    }
    if (s.inputEngine != engine || s.lastInputFrame != frame) {
        s.handledEvents = 0;
    }
    s.inputEngine = engine;
    s.lastInputFrame = frame;
    const std::vector<PointerEvent> events = Input::Get().pointerEvents(); // a handler may push more
    for (std::size_t i = s.handledEvents; i < events.size(); ++i) {
        const PointerEvent& e = events[i];
        // Counted before handling, so none of the early continues below can leave the event to be
        // handled twice.
        s.handledEvents = i + 1;
        if (e.phase == PointerPhase::Began) {
            s.pressed.erase(e.id);
            Selectable* target = HandlerAt(e.position);
            if (target && target->IsInteractable()) {
                s.pressed[e.id] = target;
                target->OnPointerDown(e.position);
            }
            continue;
        }
        auto found = s.pressed.find(e.id);
        // The touch began on no usable control, or its press was dropped; the rest of it is
        // ignored.
        if (found == s.pressed.end()) {
            continue;
        }
        Selectable* target = found->second.Get();
        // A control destroyed or disabled during the press gets no OnPointerUp, and enabling it
        // again does not resume the touch.
        if (!target || !target->isActiveAndEnabled()) {
            s.pressed.erase(found);
            continue;
        }
        // Uses the full hit test, so a graphic covering the control counts as outside even within
        // its rectangle.
        const bool inside = HandlerAt(e.position) == target;
        if (e.phase == PointerPhase::Moved) {
            target->OnPointerDrag(e.position, inside);
        } else {
            // Erased before the call, while the iterator is certainly valid; the handler may run
            // code that changes the map. Every phase other than Began and Moved ends the press
            // here.
            s.pressed.erase(found);
            target->OnPointerUp(e.position, inside);
        }
    }
}

// Leaves the canvas list alone: Canvases skips dead entries, and the next Register or Unregister
// removes them. With the engine forgotten, the next run's first ProcessInput starts at event 0.
void UISystem::Reset() {
    S().pressed.clear();
    S().lastInputFrame = -1;
    S().handledEvents = 0;
    S().inputEngine = nullptr;
    Button::PressedEvent.Clear();
}

GameObject* UISystem::Find(const std::string& path) {
    Engine* engine = Engine::Current();
    if (!engine || path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    // For "Menu/Panel/Close" the root is "Menu" and the rest "Panel/Close". Without a slash,
    // substr up to npos gives the whole path.
    const std::string rootName = path.substr(0, slash);
    // The scene of objects that survive loads first, as every search of the engine does.
    std::vector<Scene*> scenes{&engine->dontDestroyOnLoadScene()};
    for (Scene* scene : engine->loadedScenes()) {
        scenes.push_back(scene);
    }
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name != rootName || root->IsDestroyRequested()) {
                continue;
            }
            if (slash == std::string::npos) {
                return root;
            }
            // A root of the right name without the child does not end the search; the next root of
            // that name is tried. Inactive objects are found too, which is why Click checks for
            // them.
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
                return t->gameObject();
            }
        }
    }
    return nullptr;
}

// Presses the button directly, with no pointer events or hit test, so a graphic covering it does
// not matter. The result names the first check that failed.
UIClickResult UISystem::Click(const std::string& path) {
    GameObject* go = Find(path);
    if (!go) {
        return {false, "no object at '" + path + "'"};
    }
    if (!go->activeInHierarchy()) {
        return {false, "'" + path + "' is inactive"};
    }
    auto* button = go->GetComponent<Button>();
    if (!button) {
        return {false, "'" + path + "' has no Button"};
    }
    if (!button->Press()) {
        return {false, "the button '" + path + "' is not interactable"};
    }
    return {true, {}};
}

bool UISystem::Tap(const std::string& path) {
    GameObject* go = Find(path);
    const auto* rect = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        return false;
    }
    const glm::vec2 centre = rect->WorldRect().center();
    // Only queues the touch; ProcessInput delivers it later through the hit test, so whatever lies
    // on top at the centre receives it. True therefore means queued, not pressed.
    Input::Get().PushPointer({0, PointerPhase::Began, centre});
    Input::Get().PushPointer({0, PointerPhase::Ended, centre});
    return true;
}

glm::vec3 UISystem::WorldToScreenPoint(const glm::vec3& world) {
    const Camera* camera = Camera::Current();
    return camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f, 0.0f, -1.0f);
}

void UISystem::ScreenPointToRay(glm::vec2 canvasPoint, glm::vec3& origin, glm::vec3& direction) {
    if (const Camera* camera = Camera::Current()) {
        camera->ScreenPointToRay(canvasPoint, origin, direction);
        return;
    }
    // A zero direction stands for no ray. Callers must test for it before normalising, which would
    // divide by zero.
    origin = glm::vec3(0.0f);
    direction = glm::vec3(0.0f);
}

} // namespace eng

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&eng::UISystem::Reset);
