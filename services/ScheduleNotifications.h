#pragma once
// Plans the reminder notifications at every start of the game: the plan of an earlier start is
// withdrawn, then one notification per day offset, the texts taken in turn from a random start.
#include "engine/content/ContentTraits.h"
#include "framework/MurnMonoBehaviour.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class ScheduleNotifications : public Murn::MurnMonoBehaviour {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    struct NotificationInfo {
        std::string title;
        std::string text;
    };

    [[nodiscard]] const char* TypeName() const override { return "ScheduleNotifications"; }

    bool test = false; // day offsets count as tens of seconds
    std::vector<int32_t> scheduleDays;
    std::vector<NotificationInfo> perDayNotifications;

    // Clears the planned notifications and plans one per entry of scheduleDays from `now`: d
    // calendar days later in local time, at the same wall-clock time; with no texts it only
    // clears (there is nothing to send).
    void SetupDailyNotifications(std::chrono::system_clock::time_point now);
    void SetupDailyNotifications() { SetupDailyNotifications(std::chrono::system_clock::now()); }

    // Survives scene loads, then plans (on the first frame, as the game has started by then).
    void OnStart() override;
};

template <> struct eng::ContentTraits<ScheduleNotifications::NotificationInfo> {
    static void Read(const nlohmann::json& value, eng::FieldContext& context,
                     ScheduleNotifications::NotificationInfo& out) {
        context.ExpectObject(value, {"title", "text"});
        context.Member(value, "title", out.title);
        context.Member(value, "text", out.text);
    }
};
