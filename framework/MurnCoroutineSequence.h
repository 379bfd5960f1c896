#pragma once
// An ordered list of (delay, callback) steps run once or several times on the framework's
// helper. A run walks the list itself, so steps appended during a run are reached. The
// sequence must outlive its runs.
#include "engine/Routine.h"
#include "framework/DelayedAction.h"

#include <functional>
#include <vector>

namespace Murn {

class MurnCoroutineSequence {
public:
    MurnCoroutineSequence() = default;
    void Append(float delay, std::function<void()> func);
    void Start();
    // count passes over the steps; 0 calls nothing, a negative count repeats until Stop.
    void StartLoop(int count);
    // Stops the run started last.
    void Stop();
    [[nodiscard]] std::size_t stepCount() const { return _delayedActions.size(); }

private:
    eng::Routine Run(int count);
    std::vector<DelayedAction> _delayedActions;
    eng::RoutineHandle _sequenceCoroutine;
};

} // namespace Murn
