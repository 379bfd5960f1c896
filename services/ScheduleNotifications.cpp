#include "services/ScheduleNotifications.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/NotificationSystem.h"

#include <ctime>

namespace {

using Clock = std::chrono::system_clock;

// A reminder keeps the wall-clock time of the start: across a change of daylight saving time a
// day is 23 or 25 hours long. A local time that does not exist on the target day (inside the
// hour the clocks skip) comes out as the local calendar's own normalisation gives it.
Clock::time_point AddLocalDays(Clock::time_point now, int32_t days) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(now);
    const std::time_t seconds = Clock::to_time_t(whole);
    const auto fixedSpan = now + std::chrono::seconds(int64_t{days} * 86400);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return fixedSpan;
    }
    local.tm_mday += days;
    local.tm_isdst = -1; // the target day's own offset
    const std::time_t later = std::mktime(&local);
    if (later == static_cast<std::time_t>(-1)) {
        return fixedSpan;
    }
    return Clock::from_time_t(later) + (now - whole);
}

} // namespace

void ScheduleNotifications::OnStart() {
    eng::Engine::Current()->DontDestroyOnLoad(gameObject());
    SetupDailyNotifications();
}

void ScheduleNotifications::SetupDailyNotifications(std::chrono::system_clock::time_point now) {
    Murn::NotificationSystem::ClearScheduledNotifications();
    if (perDayNotifications.empty()) {
        if (!scheduleDays.empty()) {
            eng::Log::Warning(
                "ScheduleNotifications: scheduleDays set but perDayNotifications is empty; nothing planned");
        }
        return;
    }
    const int count = static_cast<int>(perDayNotifications.size());
    int k = eng::Random::Range(0, count);
    for (int32_t d : scheduleDays) {
        const Clock::time_point date =
            test ? now + std::chrono::seconds(int64_t{d} * 10) : AddLocalDays(now, d);
        const NotificationInfo& info = perDayNotifications[static_cast<std::size_t>(k)];
        Murn::NotificationSystem::SendNotification(info.title, info.text, date);
        k = (k + 1) % count;
    }
}
