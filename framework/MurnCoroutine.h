#pragma once
// Ready-made delayed call: a routine that waits in game time and then calls back. The caller
// starts it on the behaviour that should own it.
#include "engine/Routine.h"

#include <functional>

namespace Murn {

class MurnCoroutine {
public:
    MurnCoroutine() = delete;
    static eng::Routine Wait(float delay, std::function<void()> func) {
        co_await eng::WaitForSeconds{delay};
        if (func) {
            func();
        }
    }
};

} // namespace Murn
