/*
 * Delays activation through a routine on this behaviour, and replays queued drawing callbacks in
 * the order they were added.
 */
#include "framework/MurnMonoHelper.h"

#include "framework/MurnCoroutine.h"

namespace Murn {

void MurnMonoHelper::SetActive(eng::GameObject* go, bool isActive, float delay,
                               std::function<void()> complete) {
    // The object may be destroyed during the wait, which a raw pointer could not reveal.
    eng::Ref<eng::GameObject> target(go);
    StartRoutine(MurnCoroutine::Wait(delay, [target, isActive, complete = std::move(complete)] {
        if (eng::GameObject* g = target.Get()) {
            g->SetActive(isActive);
        }
        if (complete) {
            complete();
        }
    }));
}

void MurnMonoHelper::ReplayGizmos(const std::function<void(const glm::vec4&)>& colourSetter) {
    for (std::size_t i = 0; i < _gizmosList.size(); ++i) {
        const GizmosData& data = _gizmosList[i];
        // The all-zero default of GizmosData leaves the setter's current colour in place.
        if (data.color != glm::vec4(0.0f) && colourSetter) {
            colourSetter(data.color);
        }
        if (data.action) {
            data.action();
        }
    }
    if (MurnDebug::gizmosClear) {
        _gizmosList.clear();
    }
}

void MurnMonoHelper::OnDrawGizmos() {
    ReplayGizmos({});
}

} // namespace Murn
