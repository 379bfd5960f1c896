#pragma once
// Static state that belongs to one run of the game (an event's subscribers, a remote value, a
// seam to a higher layer, a developer switch) says, beside its own declaration, how it returns
// to the start of a run. A run of the game (app/GameRun.h) puts every registered piece back when
// it begins and again when it ends, so a new run or a test starts from the defaults without a
// list of resets that someone must keep complete.
//
// Register from the owner's own source file, at static initialisation:
//     const bool kRunState = eng::RunState::Register(&GameManager::ResetStatics);
#include <cstddef>

namespace eng {

class RunState {
public:
    using Restore = void (*)();

    RunState() = delete;

    // Adds `restore` to the run's state; true, so a constant can hold the registration.
    static bool Register(Restore restore);
    // Runs every registered restore, in the order they were registered.
    static void RestoreAll();
    [[nodiscard]] static std::size_t Count();
};

} // namespace eng
