/*
 * Keeps the notification plan in memory and mirrors it to a JSON file. Registering, scheduling and
 * cancelling first load the plan of an earlier run; scheduling and cancelling then rewrite the
 * whole file. Channels are written but not read back, so each run registers its own, and they
 * reach the file with the next change of the plan. SaveFolder has to be set before the first of
 * these calls, because loading is tried once per run.
 */
#include "platform/LocalNotifications.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/RunState.h"
#include "engine/TextFile.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Local time without a zone offset, meant for someone reading the file; loading uses fireTimeUnix
// instead. localtime_r fills the caller's struct rather than a shared one.
std::string LocalTimeText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// The cast drops the fraction: 12.9 seconds after the epoch gives 12.
int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

} // namespace

std::filesystem::path LocalNotifications::File() {
    return SaveFolder / "notifications.json";
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    LoadOnce();
    ++_registrations;
    // A known id is overwritten in place, so the list holds one entry per id, while _registrations
    // also counts the repeats.
    for (NotificationChannel& known : _channels) {
        if (known.id == channel.id) {
            known = channel;
            return;
        }
    }
    _channels.push_back(channel);
}

int64_t LocalNotifications::Schedule(const PlannedNotification& notification) {
    LoadOnce();
    _planned.push_back(notification);
    Write();
    // The first call of a run returns 1, even when loading brought in older notifications; the
    // identifier is not stored with the plan.
    return _nextId++;
}

void LocalNotifications::CancelAll() {
    // Loading first marks the plan as loaded, so a later call cannot bring the old notifications
    // back if this write fails.
    LoadOnce();
    _planned.clear();
    Write();
}

void LocalNotifications::LoadOnce() {
    if (_loaded) {
        return;
    }
    // Set before the file is looked at, so a missing or unreadable file is not tried, or warned
    // about, again on every call.
    _loaded = true;
    // With an error code exists() does not throw; a failed lookup counts as no file.
    std::error_code missing;
    if (SaveFolder.empty() || !std::filesystem::exists(File(), missing)) {
        return;
    }
    try {
        // The save folder is the player's: a FIFO or a device there must not hang the start.
        std::string text;
        if (std::string problem = eng::ReadRegularFile(File(), eng::kMaxStoreBytes, text); !problem.empty()) {
            throw std::runtime_error(problem);
        }
        nlohmann::json doc;
        if (std::string problem = eng::ParseOutsideJson(text, doc); !problem.empty()) {
            throw std::runtime_error(problem);
        }
        // at() throws on a missing key and get() on a wrong type, so both end in the handler
        // below.
        for (const nlohmann::json& n : doc.at("notifications")) {
            PlannedNotification p;
            p.channelId = n.at("channel").get<std::string>();
            p.title = n.at("title").get<std::string>();
            p.text = n.at("text").get<std::string>();
            // Seconds past the clock's range would overflow its nanoseconds: 1970 to 9999 only.
            constexpr int64_t kLastSecond = 253'402'300'799; // 9999-12-31 23:59:59 UTC
            const nlohmann::json& stamp = n.at("fireTimeUnix");
            // Anything but an integer, such as 12.5 or "12", becomes -1 and is refused by the
            // check that follows.
            const int64_t fireTime = stamp.is_number_integer() ? stamp.get<int64_t>() : -1;
            if (fireTime < 0 || fireTime > kLastSecond) {
                throw std::runtime_error("fireTimeUnix " + stamp.dump() +
                                         " is not a whole second from 1970 to 9999");
            }
            p.fireTime = std::chrono::system_clock::time_point(std::chrono::seconds(fireTime));
            _planned.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        eng::Log::Warning("notifications: \"" + File().string() + "\" is unreadable (" + e.what() +
                          "); its plan is dropped and the next change rewrites it");
        // Entries read before the bad one go too: a plan is taken whole or not at all.
        _planned.clear();
    }
}

void LocalNotifications::Write() {
    if (SaveFolder.empty()) {
        return;
    }
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : _channels) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", c.importance},
                            {"canBypassDnd", c.canBypassDnd},
                            {"canShowBadge", c.canShowBadge},
                            {"enableLights", c.enableLights},
                            {"enableVibration", c.enableVibration},
                            {"vibrationPattern", c.vibrationPattern},
                            {"lockScreenVisibility", c.lockScreenVisibility}});
    }
    nlohmann::json planned = nlohmann::json::array();
    for (const PlannedNotification& p : _planned) {
        planned.push_back({{"channel", p.channelId},
                           {"title", p.title},
                           {"text", p.text},
                           {"fireTime", LocalTimeText(p.fireTime)},
                           {"fireTimeUnix", UnixSeconds(p.fireTime)}});
    }
    const nlohmann::json doc = {{"channels", channels}, {"notifications", planned}};
    const std::filesystem::path file = File();
    const eng::StoreResult result = eng::WriteFileAtomic(file, file.string() + ".tmp", doc.dump(2) + "\n");
    // A failed write leaves the plan in memory untouched, and the next change writes all of it
    // again.
    if (!result) {
        eng::Log::Warning("notifications: cannot write \"" + file.string() + "\": " + result.error);
    }
}

void LocalNotifications::ResetStatics() {
    SaveFolder.clear();
    _planned.clear();
    _channels.clear();
    _registrations = 0;
    _nextId = 1;
    // Lets the next run read the plan from its own folder; the file on disk is left alone.
    _loaded = false;
}

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered = eng::RunState::Register(&LocalNotifications::ResetStatics);
