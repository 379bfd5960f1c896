/*
 * Starts small coroutines on a behaviour: a delayed call, or a loop that runs once a frame while a
 * condition holds. For the loop, the caller and the running coroutine share one WhileRoutine,
 * which carries the callbacks and the handle that Exit needs to end it early.
 */
#include "framework/CoroutinExtensions.h"

#include "framework/MurnCoroutine.h"

namespace CoroutinExtensions {

namespace {

eng::Routine WaitFrames(int frames, NoVarFunction function) {
    for (int i = 0; i < frames; ++i) {
        co_await eng::NextFrame{};
    }
    if (function) {
        function();
    }
}

// The shared pointer is taken by value, so the coroutine keeps the callbacks alive even if the
// caller drops its copy. An empty WhileFunction ends the loop at the first test, and
// OnCompleteFunction still runs.
eng::Routine WhileLoop(std::shared_ptr<WhileRoutine> routine) {
    while (routine->WhileFunction && routine->WhileFunction()) {
        if (routine->DoFunction) {
            routine->DoFunction();
        }
        co_await eng::NextFrame{};
    }
    if (routine->OnCompleteFunction) {
        routine->OnCompleteFunction();
    }
}

} // namespace

void WhileRoutine::Exit() {
    if (coroutine.IsSet()) {
        // The behaviour may be gone by now, in which case there is nothing to stop it on.
        if (eng::Behaviour* mono = _mono.Get()) {
            mono->StopRoutine(coroutine);
        }
    }
}

void WhileRoutine::Stop() {
    Exit();
    if (OnCompleteFunction) {
        OnCompleteFunction();
    }
}

eng::RoutineHandle Extension::WaitSecondsToExecute(eng::Behaviour* mono, float waitSeconds,
                                                   NoVarFunction function) {
    return mono->StartRoutine(Murn::MurnCoroutine::Wait(waitSeconds, std::move(function)));
}

eng::RoutineHandle Extension::WaitFramesToExecute(eng::Behaviour* mono, int frames, NoVarFunction function) {
    return mono->StartRoutine(WaitFrames(frames, std::move(function)));
}

std::shared_ptr<WhileRoutine> Extension::ExecuteWhile(eng::Behaviour* mono, NoVarFunction doFunc,
                                                      ReturnBoolFunction whileFunc, NoVarFunction onEnd) {
    auto routine = std::make_shared<WhileRoutine>(mono);
    routine->DoFunction = std::move(doFunc);
    routine->WhileFunction = std::move(whileFunc);
    routine->OnCompleteFunction = std::move(onEnd);
    routine->coroutine = mono->StartRoutine(WhileLoop(routine));
    return routine;
}

} // namespace CoroutinExtensions
