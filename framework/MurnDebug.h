#pragma once
// The framework's debug sink. Its log calls are inert by default: game code logs through them
// freely and nothing reaches the player. A tool that wants the lines (the cost report) gives
// the sink an output for as long as it runs. (Debug drawing joins this class later.)
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace Murn {

class MurnDebug {
public:
    MurnDebug() = delete;
    template <class T>
    static void Log(const T& message) {
        if (Output) {
            Output(ToText(message));
        }
    }
    template <class T>
    static void LogVariable(const T& message, int /*level*/ = 0) {
        Log(message);
    }

    // Where the log lines go; unset, nowhere.
    static inline std::function<void(const std::string&)> Output;

    static inline std::map<std::string, std::string> nameOfAlreadyAcessed;
    static inline bool gizmosClear = true;

private:
    template <class T>
    static std::string ToText(const T& message) {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(message);
        } else if constexpr (requires(std::ostream& out) { out << message; }) {
            std::ostringstream out;
            out << message;
            return out.str();
        } else {
            return "(object)";
        }
    }
};

}  // namespace Murn
