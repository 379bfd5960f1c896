#pragma once
// One step of a timed sequence: wait `delay` seconds of game time after the previous step,
// then run `action`. The element type of a routine sequence's step list.
#include <functional>
#include <utility>

namespace Murn {

struct DelayedAction {
    DelayedAction() = default;
    DelayedAction(float delaySeconds, std::function<void()> func)
        : action(std::move(func)), delay(delaySeconds) {}

    std::function<void()> action; // may be empty: the step only waits
    float delay = 0.0f;
};

} // namespace Murn
