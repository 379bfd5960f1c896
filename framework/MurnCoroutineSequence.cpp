/*
 * Plays stored steps as a coroutine: Start and StartLoop give Run to the shared helper and keep
 * the handle that Stop needs.
 */
#include "framework/MurnCoroutineSequence.h"

#include "framework/MurnMonoHelper.h"

namespace Murn {

void MurnCoroutineSequence::Append(float delay, std::function<void()> func) {
    _delayedActions.emplace_back(delay, std::move(func));
}

eng::Routine MurnCoroutineSequence::Run(int count) {
    // Because the test is !=, pass rises from 0 away from a negative count.
    for (int pass = 0; pass != count; ++pass) {
        for (std::size_t i = 0; i < _delayedActions.size(); ++i) {
            // Copied before the wait: an Append meanwhile may reallocate the vector, which would
            // invalidate a reference.
            auto action = _delayedActions[i].action;
            co_await eng::WaitForSeconds{_delayedActions[i].delay};
            if (action) {
                action();
            }
        }
        if (_delayedActions.empty()) {
            break; // nothing to repeat: end at once, whatever the count
        }
    }
}

void MurnCoroutineSequence::Start() {
    _sequenceCoroutine = MurnMonoHelper::Instance()->StartRoutine(Run(1));
}

void MurnCoroutineSequence::StartLoop(int count) {
    _sequenceCoroutine = MurnMonoHelper::Instance()->StartRoutine(Run(count));
}

void MurnCoroutineSequence::Stop() {
    if (MurnMonoHelper* helper = MurnMonoHelper::Instance()) {
        helper->StopRoutine(_sequenceCoroutine);
    }
}

} // namespace Murn
