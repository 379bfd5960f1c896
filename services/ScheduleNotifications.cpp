/*
 * Replaces the whole notification plan at start, spreading the texts over the configured days.
 */
#include "services/ScheduleNotifications.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/NotificationSystem.h"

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
    // With 3 texts, a start at 2 and days 1, 2, 3, the texts used are 2, 0, 1, due after 86400,
    // 172800 and 259200 seconds. The empty check above keeps the modulo from dividing by zero.
    int k = eng::Random::Range(0, count);
    for (int32_t d : scheduleDays) {
        const auto offset =
            test ? std::chrono::seconds(int64_t{d} * 10) : std::chrono::seconds(int64_t{d} * 86400);
        const NotificationInfo& info = perDayNotifications[static_cast<std::size_t>(k)];
        Murn::NotificationSystem::SendNotification(info.title, info.text, now + offset);
        k = (k + 1) % count;
    }
}
