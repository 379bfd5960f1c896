#pragma once
// Local stand-in shared by the analytics services' clients (publisher SDK, Facebook, Firebase,
// Adjust, the engine's analytics, the impression-revenue source and the review flow). Each
// call a service would send becomes one JSON line in "analytics/<service>.jsonl" in the save
// folder: the call, the event name, the parameters with their types, the level and the game
// time. A disk that cannot be written costs one warning per run; the game never waits on it.
// Each file is capped (see MaxFileBytes), so reports can never fill the disk the save needs.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AnalyticsParam {
    std::string key;
    nlohmann::json value; // a string, an integer or a double
};
using AnalyticsParams = std::vector<AnalyticsParam>;

class Analytics {
public:
    Analytics() = delete;

    // Folder that receives "analytics/"; empty: nothing is written (headless tests, no save).
    static inline std::filesystem::path SaveFolder;
    // The player's opt-out (--no-analytics): false and no report is written anywhere.
    static inline bool Enabled = true;

    // Appends one line to "analytics/<service>.jsonl". `params` absent: the call carried none.
    static void Record(std::string_view service, std::string_view call, std::string_view event,
                       const std::optional<AnalyticsParams>& params, int32_t level);

    // The file of one service's reports.
    [[nodiscard]] static std::filesystem::path FileOf(std::string_view service);
    // Size at which a report file is rotated: it becomes "<file>.1" and a new file starts.
    static constexpr uint64_t MaxFileBytes = 256 * 1024;

    // Failed writes since the last Reset (each after the first stays silent).
    [[nodiscard]] static int64_t FailedWrites() { return _failedWrites; }

    // Folder cleared, reports enabled, write failures forgotten: a new run of the game.
    static void Reset();

private:
    // Appends `text` to `file`, rotating it first when it would pass MaxFileBytes; returns the
    // problem, empty on success.
    static std::string Append(const std::filesystem::path& file, const std::string& text);

    static inline int64_t _failedWrites = 0;
};
