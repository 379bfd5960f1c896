#include "engine/RunState.h"

#include <vector>

namespace eng {

namespace {
// Made on first use: registrations run during static initialisation, in any order of files.
std::vector<RunState::Restore>& Restores() {
    static std::vector<RunState::Restore> restores;
    return restores;
}
} // namespace

bool RunState::Register(Restore restore) {
    if (restore) {
        Restores().push_back(restore);
    }
    return true;
}

void RunState::RestoreAll() {
    for (const Restore restore : Restores()) {
        restore();
    }
}

std::size_t RunState::Count() {
    return Restores().size();
}

} // namespace eng
