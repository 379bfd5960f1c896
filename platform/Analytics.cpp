#include "platform/Analytics.h"

#include "engine/RunState.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <fstream>

namespace {

const char* TypeOf(const nlohmann::json& value) {
    if (value.is_string()) {
        return "string";
    }
    if (value.is_number_integer()) {
        return "int";
    }
    if (value.is_number_float()) {
        return "double";
    }
    return "other";
}

} // namespace

std::filesystem::path Analytics::FileOf(std::string_view service) {
    return SaveFolder / "analytics" / (std::string(service) + ".jsonl");
}

void Analytics::Record(std::string_view service, std::string_view call, std::string_view event,
                       const std::optional<AnalyticsParams>& params, int32_t level) {
    if (!Enabled || SaveFolder.empty()) {
        return;
    }
    nlohmann::json line = {{"call", call}, {"event", event}, {"level", level}};
    if (params) {
        nlohmann::json list = nlohmann::json::array();
        for (const AnalyticsParam& p : *params) {
            list.push_back({{"key", p.key}, {"type", TypeOf(p.value)}, {"value", p.value}});
        }
        line["params"] = std::move(list);
    } else {
        line["params"] = nullptr;
    }
    const eng::Engine* engine = eng::Engine::Current();
    line["time"] = engine ? engine->time() : 0.0;

    const std::filesystem::path file = FileOf(service);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        out << line.dump() << '\n';
        out.flush();
    }
    if (!out) {
        if (_failedWrites++ == 0) {
            eng::Log::Warning("analytics: cannot write \"" + file.string() +
                              "\"; reports of this run are dropped (check the save folder's permissions)");
        }
    }
}

void Analytics::Reset() {
    SaveFolder.clear();
    Enabled = true;
    _failedWrites = 0;
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&Analytics::Reset);
