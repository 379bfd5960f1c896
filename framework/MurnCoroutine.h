#pragma once
// Ready-made delayed call: a routine that waits in game time and then calls back. The caller
// starts it on the behaviour that should own it.
#include "engine/Routine.h"

#include <functional>

namespace Murn {

class MurnCoroutine {
public:
    MurnCoroutine() = delete;
    // Out of line: a coroutine's frame is a type of its own in every file that expands it, and
    // the optimiser working across files takes the copies for one type defined twice.
    static eng::Routine Wait(float delay, std::function<void()> func);
};

} // namespace Murn
