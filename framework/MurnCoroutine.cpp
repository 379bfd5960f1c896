/*
 * Suspends for delay, then calls func; an empty func is skipped.
 */
#include "framework/MurnCoroutine.h"

namespace Murn {

eng::Routine MurnCoroutine::Wait(float delay, std::function<void()> func) {
    co_await eng::WaitForSeconds{delay};
    if (func) {
        func();
    }
}

} // namespace Murn
