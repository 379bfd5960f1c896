/*
 * Picks a remaining level object near the end of a level and keeps the hole's arrow and an
 * optional screen marker on it. OnFrame runs Choose on a timer, passes a changed target to the
 * arrow, and moves the marker on every frame in between. When Choose finds nothing, or the
 * component is disabled, Hide withdraws both; _shown records whether there is anything to
 * withdraw.
 */
#include "gameplay/LastObjectsPointer.h"

#include "engine/Engine.h"
#include "gameplay/Eatable.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/IndicatorComponent.h"
#include "gameplay/LevelStock.h"

#include <glm/geometric.hpp>
#include <limits>

namespace {
// The nearest object changes as the hole moves; a look four times a second keeps the arrow
// honest without a walk over the level's list every frame.
constexpr float kLookInterval = 0.25f;
} // namespace

void LastObjectsPointer::OnDisable() {
    Hide();
}

void LastObjectsPointer::Hide() {
    _target = nullptr;
    // Choose returns null at each look for most of a level; this keeps the arrow and marker from
    // being switched off again each time.
    if (!_shown) {
        return;
    }
    _shown = false;
    GameplayHooks::Deactivate(indicator.Get());
    if (eng::GameObject* m = marker.Get()) {
        if (auto* screen = m->GetComponent<IndicatorComponent>()) {
            screen->show = false;
        }
    }
}

eng::GameObject* LastObjectsPointer::Choose() const {
    const LevelStock* levels = LevelStock::Current();
    // The count is a divisor below, so zero or less must leave here.
    if (!levels || levels->levelKeySpawned || levels->levelEatableCount <= 0 ||
        levels->levelEatables.empty()) {
        return nullptr;
    }
    // With 100 objects counted and 8 left, progress is 0.92 and passes a threshold of 0.9; with 20
    // left it is 0.8 and nothing is shown.
    const float progress = 1.0f - static_cast<float>(levels->levelEatables.size()) /
                                      static_cast<float>(levels->levelEatableCount);
    if (progress <= fromProgress) {
        return nullptr;
    }
    const glm::vec3 at = transform().position();
    eng::GameObject* bestFit = nullptr;
    eng::GameObject* bestAny = nullptr;
    float fitDistance = std::numeric_limits<float>::max();
    float anyDistance = std::numeric_limits<float>::max();
    for (const eng::Ref<eng::GameObject>& ref : levels->levelEatables) {
        eng::GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) {
            continue;
        }
        const glm::vec3 p = go->transform().position();
        // Distance is measured on the ground plane, so an object's height does not make it seem
        // farther away.
        const float d = glm::length(glm::vec2(p.x - at.x, p.z - at.z));
        const auto* eatable = go->GetComponent<Eatable>();
        // The best swallowable object is tracked apart from the nearest overall, so one within
        // reach wins even when a bigger one is closer.
        if (eatable && eatable->layerChangeDistance() >= eatable->minRadius && d < fitDistance) {
            fitDistance = d;
            bestFit = go;
        }
        if (d < anyDistance) {
            anyDistance = d;
            bestAny = go;
        }
    }
    return bestFit ? bestFit : bestAny;
}

void LastObjectsPointer::OnFrame() {
    _lookClock -= eng::Time::deltaTime();
    // The clock starts at zero, so the first frame looks at once. A reference that is set but no
    // longer resolves means the target was destroyed, and a new one is sought without waiting out
    // the interval.
    if (_lookClock <= 0.0f || (_target.IsSet() && !_target)) {
        _lookClock = kLookInterval;
        eng::GameObject* next = Choose();
        if (!next) {
            Hide();
            return;
        }
        // The arrow is activated again only for a new target or after Hide, not at each look.
        if (!_shown || next != _target.Get()) {
            GameplayHooks::Activate(indicator.Get(), &next->transform());
        }
        _target = next;
        _shown = true;
    }
    eng::GameObject* current = _target.Get();
    eng::GameObject* m = marker.Get();
    if (!current || !m) {
        return;
    }
    // Done every frame, not just at a look, so the marker stays on a target that moves.
    m->transform().SetPosition(current->transform().position());
    if (auto* screen = m->GetComponent<IndicatorComponent>()) {
        screen->show = true;
    }
}
