#pragma once
// The framework's debug sink. Its log calls are deliberately inert: game code logs through
// them freely and nothing reaches the player. (Debug drawing joins this class later.)
#include <map>
#include <string>

namespace Murn {

class MurnDebug {
public:
    MurnDebug() = delete;
    template <class T>
    static void Log(const T& /*message*/) {}
    template <class T>
    static void LogVariable(const T& /*message*/, int /*level*/ = 0) {}

    static inline std::map<std::string, std::string> nameOfAlreadyAcessed;
    static inline bool gizmosClear = true;
};

}  // namespace Murn
