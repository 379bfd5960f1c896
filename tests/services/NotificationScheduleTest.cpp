/*
 * Checks how reminder notifications are planned, stored in "notifications.json", reloaded and
 * cancelled. The schedule picks texts and fire times from its offsets, and the resulting plan is
 * read either from memory through Planned() or from disk through File(). The planner's state is
 * static, so the fixture resets it around each test, and a reset in the middle of a test plays the
 * part of a new run that finds the old file. Times are passed in where an exact result is
 * expected.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "platform/LocalNotifications.h"
#include "services/NotificationSystem.h"
#include "services/ScheduleNotifications.h"
#include "ui/Emoji.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
using nlohmann::json;

// The schedule is used here as a plain object, without an engine, and the tests call its set-up
// method themselves; the last test goes through a real frame instead.
class NotificationScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("notify-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        LocalNotifications::ResetStatics();
        Murn::NotificationSystem::ResetStatics();
        // The folder and the translation hook are set after the resets, so that these cannot undo
        // them.
        LocalNotifications::SaveFolder = folder;
        Murn::NotificationSystem::Translate = [](const std::string& text) { return Emoji::Translate(text); };
        // Four offsets against three texts force the cycle to wrap, so one text is used twice in
        // each plan.
        schedule.scheduleDays = {1, 2, 3, 7};
        schedule.perDayNotifications = {{"t0", "x0"}, {"t1 :fire:", "x1"}, {"t2", "x2"}};
    }
    void TearDown() override {
        LocalNotifications::ResetStatics();
        Murn::NotificationSystem::ResetStatics();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A file that is absent or not valid JSON makes the parse throw, which fails the calling test.
    [[nodiscard]] json File() const {
        std::ifstream in(folder / "notifications.json");
        return json::parse(in);
    }

    fs::path folder;
    ScheduleNotifications schedule;
};

// The start index the schedule will draw from a seed, drawn the same way.
int StartFor(uint64_t seed, int count) {
    eng::Random::Seed(seed);
    const int k = eng::Random::Range(0, count);
    // Seeding again rewinds the generator, so the schedule draws the same number next. This holds
    // only while its first draw uses the same range.
    eng::Random::Seed(seed);
    return k;
}

TEST_F(NotificationScheduleTest, PlansOnePerOffsetCyclingFromTheRandomStart) {
    // This is 15 January 2027, 08:00 UTC. The plain 24-hour sums below need a local time zone
    // without a clock change in the following week.
    const Clock::time_point now = Clock::time_point(std::chrono::seconds(1'800'000'000));
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const int k = StartFor(seed, 3);
        schedule.SetupDailyNotifications(now);
        const auto& planned = LocalNotifications::Planned();
        // Still four on every pass, because each set-up replaces the plan of the one before.
        ASSERT_EQ(planned.size(), 4u);
        for (std::size_t i = 0; i < planned.size(); ++i) {
            // With k = 2 the texts run x2, x0, x1, x2 for the offsets 1, 2, 3 and 7 days.
            const int text = (k + static_cast<int>(i)) % 3;
            EXPECT_EQ(planned[i].text, "x" + std::to_string(text));
            EXPECT_EQ(planned[i].fireTime, now + std::chrono::hours(24) * schedule.scheduleDays[i]);
            EXPECT_EQ(planned[i].channelId, "channel_id");
        }
    }
}

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            // Copied into a string because the pointer from getenv may no longer be valid after
            // setenv.
            _old = old;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (_old) {
            ::setenv("TZ", _old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another test.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // Empty if TZ was not set at all, which is different from being set to an empty text; the
    // destructor then removes the variable.
    std::optional<std::string> _old;
};

// Builds a moment from UTC fields. timegm ignores TZ, so the expected values do not depend on the
// zone under test.
Clock::time_point Utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // The tm structure counts years from 1900 and months from 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return Clock::from_time_t(::timegm(&t));
}

// The same wall-clock time must come out N days later, even if that is not N times 24 hours. In
// the zone text CET is one hour ahead of UTC, and summer time runs from the last Sunday in March
// to the last Sunday in October.
TEST_F(NotificationScheduleTest, DaysAreCalendarDaysInLocalTimeAcrossDaylightSavingChanges) {
    // Central European rules written out, so the test needs no time zone database.
    const TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        const char* name;
        Clock::time_point now;
        int32_t days;
        Clock::time_point expected;
    };
    // In the week case 17:30 UTC is 18:30 CET, and 18:30 CEST seven days later is 16:30 UTC, so
    // 167 hours pass instead of 168.
    const Case cases[] = {
        // 29 March 2025, 10:00 CET (09:00 UTC); the clocks go forward that night.
        {"spring: 10:00 the next day is 23 hours on", Utc(2025, 3, 29, 9, 0), 1, Utc(2025, 3, 30, 8, 0)},
        // 25 October 2025, 10:00 CEST (08:00 UTC); the clocks go back that night.
        {"autumn: 10:00 the next day is 25 hours on", Utc(2025, 10, 25, 8, 0), 1, Utc(2025, 10, 26, 9, 0)},
        {"a week across the spring change", Utc(2025, 3, 27, 17, 30), 7, Utc(2025, 4, 3, 16, 30)},
        {"no change: whole days of 24 hours", Utc(2025, 6, 10, 8, 15), 3, Utc(2025, 6, 13, 8, 15)},
        {"across the year's end", Utc(2025, 12, 30, 22, 0), 2, Utc(2026, 1, 1, 22, 0)},
    };
    schedule.perDayNotifications = {{"t", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        schedule.scheduleDays = {c.days};
        // Calendar fields hold whole seconds only, so the schedule has to carry this part over
        // separately.
        const auto fraction = std::chrono::milliseconds(250); // kept as it was
        schedule.SetupDailyNotifications(c.now + fraction);
        ASSERT_EQ(LocalNotifications::Planned().size(), 1u);
        EXPECT_EQ(LocalNotifications::Planned()[0].fireTime, c.expected + fraction);
    }
    // The stored plan still gives the local wall-clock time beside the moment.
    const json planned = File().at("notifications").at(0);
    // Belongs to the last case: 22:00 UTC is 23:00 CET. The 250 milliseconds are in neither stored
    // value.
    EXPECT_EQ(planned.at("fireTime"), "2026-01-01T23:00:00");
    EXPECT_EQ(
        planned.at("fireTimeUnix"),
        std::chrono::duration_cast<std::chrono::seconds>(Utc(2026, 1, 1, 22, 0).time_since_epoch()).count());
}

TEST_F(NotificationScheduleTest, TestModeCountsOffsetsAsTensOfSeconds) {
    schedule.test = true;
    schedule.scheduleDays = {3};
    const Clock::time_point now = Clock::now();
    schedule.SetupDailyNotifications(now);
    ASSERT_EQ(LocalNotifications::Planned().size(), 1u);
    // Offset 3 becomes 3 times 10 seconds, counted from the moment passed in.
    EXPECT_EQ(LocalNotifications::Planned()[0].fireTime, now + std::chrono::seconds(30));
}

TEST_F(NotificationScheduleTest, TheFileHoldsOneSetAfterEveryStartAndNothingAfterCancel) {
    schedule.SetupDailyNotifications();
    schedule.SetupDailyNotifications(); // a second start replaces the first set
    json doc = File();
    ASSERT_EQ(doc.at("notifications").size(), 4u);
    ASSERT_EQ(doc.at("channels").size(), 1u);
    EXPECT_EQ(doc["channels"][0]["id"], "channel_id");
    EXPECT_EQ(doc["channels"][0]["importance"], 3);
    // Two starts, but the channel is registered once.
    EXPECT_EQ(LocalNotifications::ChannelRegistrations(), 1);
    // Four notifications over three texts use each text at least once, so the title with the emoji
    // appears whatever the random start was.
    bool sawEmoji = false;
    for (const json& n : doc["notifications"]) {
        EXPECT_EQ(n["title"].get<std::string>().find(':'), std::string::npos);
        sawEmoji = sawEmoji || n["title"] == "t1 \U0001F525";
    }
    EXPECT_TRUE(sawEmoji);

    // A new run reads the plan the device still holds before the next change.
    LocalNotifications::ResetStatics();
    LocalNotifications::SaveFolder = folder;
    Murn::NotificationSystem::SendNotification("later", "again");
    doc = File();
    // The four stored entries plus the new one: sending a single notification adds to the plan and
    // does not replace it.
    EXPECT_EQ(doc.at("notifications").size(), 5u);
    const auto fire =
        Clock::time_point(std::chrono::seconds(doc["notifications"][4]["fireTimeUnix"].get<int64_t>()));
    // The wide tolerance covers the fraction lost by storing whole seconds and the time the test
    // itself takes.
    EXPECT_NEAR(std::chrono::duration<double>(fire - Clock::now()).count(), 5.0, 2.0);

    Murn::NotificationSystem::ClearScheduledNotifications();
    // Cancelling writes an empty list and leaves the file in place; File() would throw if it were
    // gone.
    EXPECT_TRUE(File().at("notifications").empty());
    EXPECT_TRUE(LocalNotifications::Planned().empty());
}

// A plan file the game did not write (a time past the clock's range, a fraction, text) is dropped
// with a warning and rewritten at the next change; it never overflows the clock.
TEST_F(NotificationScheduleTest, APlanWithATimeOutsideTheClocksRangeIsDroppedAndRewritten) {
    // The whole numbers are the two ends of the 64-bit range and the first second of the year
    // 10000. The last stamp would be a usable time as a number, but is text.
    for (const char* stamp :
         {"9223372036854775807", "-9223372036854775808", "253402300800", "1e300", "1.5", "\"1799079933\""}) {
        SCOPED_TRACE(stamp);
        // The reset on each pass makes the planner read the file again instead of keeping the
        // previous pass's plan.
        LocalNotifications::ResetStatics();
        LocalNotifications::SaveFolder = folder;
        fs::create_directories(folder);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the planner reads it.
        std::ofstream(folder / "notifications.json")
            << R"({"channels": [], "notifications": [{"channel": "c", "title": "t", "text": "x", "fireTimeUnix": )"
            << stamp << "}]}";
        Murn::NotificationSystem::SendNotification("later", "again");
        const json doc = File();
        ASSERT_EQ(doc.at("notifications").size(), 1u) << "the bad plan is dropped, the new one kept";
        EXPECT_EQ(doc["notifications"][0]["title"], "later");
    }
}

TEST_F(NotificationScheduleTest, PlansAtTheFirstFrameOfTheGame) {
    eng::Engine engine;
    auto* component = engine.CreateGameObject("Managers")->AddComponent<ScheduleNotifications>();
    // The lists are filled after AddComponent, so planning has to wait for the first frame. Two
    // offsets with one text give two entries.
    component->scheduleDays = {1, 2};
    component->perDayNotifications = {{"a", "b"}};
    engine.Frame(0.0f);
    EXPECT_EQ(File().at("notifications").size(), 2u);
}

} // namespace
