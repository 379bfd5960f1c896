#pragma once
// The framework's debug sink. Its log calls are inert by default: game code logs through them
// freely and nothing reaches the player. A tool that wants the lines (the cost report) gives
// the sink an output for as long as it runs.
//
// The shape calls build a drawing callback and hand it to DrawGizmos. In the game that is the
// end of it. A development run (--dev) turns `overlay` on: the callbacks are then collected on
// MurnMonoHelper and replayed once per frame into the 3D view's debug lines
// (eng::DebugLines), which show while the frame-rate label does (F3).
#include "framework/MurnTransform.h"

#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <ostream>
#include <source_location>
#include <sstream>
#include <string>
#include <type_traits>

namespace eng {
struct MeshData;
}

namespace Murn {

class MurnDebug {
public:
    MurnDebug() = delete;
    template <class T> static void Log(const T& message) {
        if (Output) {
            Output(ToText(message));
        }
    }
    template <class T> static void LogVariable(const T& message, int /*level*/ = 0) { Log(message); }

    // Where the log lines go; unset, nowhere.
    static inline std::function<void(const std::string&)> Output;

    // The source text of the argument of the call on the line that calls NameOf, e.g. "speed"
    // for NameOf(speed): read from the source file once per line, then cached. `level` counts
    // frames up from NameOf itself; only 1, the calling line, is known here. "" when the level
    // is another, or the file or a parenthesis on the line cannot be found (nothing is cached).
    template <class T>
    static std::string NameOf(const T& /*obj*/, int level = 1,
                              std::source_location where = std::source_location::current()) {
        return level == 1 ? NameOfLine(where.file_name(), static_cast<int>(where.line())) : std::string();
    }

    // Builds "row: R, column: C" for a grid position and drops it, like the other log calls.
    // Any type with integer `row` and `column` members serves (MatrixPosition).
    template <class Position> static void DebugMatrixPosition(const Position& input) {
        Log("row: " + std::to_string(input.row) + ", column: " + std::to_string(input.column));
    }

    // Inert unless `overlay` is on; then the callback is kept for the next overlay replay.
    static void DrawGizmos(std::function<void()> action, glm::vec4 color);
    static void DrawCube(glm::vec3 center, glm::vec3 size, glm::vec4 color);
    static void DrawWireCube(glm::vec3 center, glm::vec3 size, glm::vec4 color);
    static void DrawSphere(glm::vec3 center, float radius, glm::vec4 color);
    static void DrawWireSphere(glm::vec3 center, float radius, glm::vec4 color);
    // The mesh at the snapshot's position, rotation and scale.
    static void DrawMesh(std::shared_ptr<const eng::MeshData> mesh, const MurnTransform& murnTransform,
                         glm::vec4 color);
    static void DrawWireMesh(std::shared_ptr<const eng::MeshData> mesh, const MurnTransform& murnTransform,
                             glm::vec4 color);
    static void DrawLine(glm::vec3 from, glm::vec3 to, glm::vec4 color);
    // Two crossing lines of length about `size` through center.
    static void Cross(glm::vec3 center, float size, glm::vec4 color);
    // The quadratic curve as `resolution` line segments (none for 0 or less).
    static void DrawBezier(glm::vec3 p0, glm::vec3 m0, glm::vec3 p1, int resolution, glm::vec4 color);

    // Replaces the overlay's lines with the callbacks collected since the last replay (the app
    // calls it once per frame in a development run).
    static void ReplayOverlay();

    static inline std::map<std::string, std::string> nameOfAlreadyAcessed;
    static inline bool gizmosClear = true;
    // Set by the app from --dev.
    static inline bool overlay = false;

private:
    static std::string NameOfLine(const std::string& file, int line);
    template <class T> static std::string ToText(const T& message) {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(message);
        } else if constexpr (requires(std::ostream & out) { out << message; }) {
            std::ostringstream out;
            out << message;
            return out.str();
        } else {
            return "(object)";
        }
    }
};

} // namespace Murn
