#pragma once
// Delayed and repeated calls started on any behaviour.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>

namespace CoroutinExtensions {

using NoVarFunction = std::function<void()>;
using ReturnBoolFunction = std::function<bool()>;

// Calls DoFunction once a frame while WhileFunction holds, then OnCompleteFunction.
class WhileRoutine {
public:
    explicit WhileRoutine(eng::Behaviour* mono) : _mono(mono) {}
    eng::RoutineHandle coroutine;
    NoVarFunction DoFunction;
    ReturnBoolFunction WhileFunction;
    NoVarFunction OnCompleteFunction;
    // Stops the routine without calling OnCompleteFunction.
    void Exit();
    // Exit, then OnCompleteFunction (again, if the routine had already ended by itself).
    void Stop();

private:
    eng::Ref<eng::Behaviour> _mono;
};

class Extension {
public:
    static eng::RoutineHandle WaitSecondsToExecute(eng::Behaviour* mono, float waitSeconds,
                                                   NoVarFunction function);
    // frames <= 0 calls function within this call.
    static eng::RoutineHandle WaitFramesToExecute(eng::Behaviour* mono, int frames, NoVarFunction function);
    // The first test runs within this call.
    static std::shared_ptr<WhileRoutine> ExecuteWhile(eng::Behaviour* mono, NoVarFunction doFunc,
                                                      ReturnBoolFunction whileFunc, NoVarFunction onEnd);
};

} // namespace CoroutinExtensions
