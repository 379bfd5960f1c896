/*
 * Tests the daily notification plan from the schedule component down to the JSON file on disk.
 * ScheduleNotifications turns day offsets and a list of texts into planned notifications, and
 * LocalNotifications keeps these in memory and in notifications.json under SaveFolder. Both
 * LocalNotifications and NotificationSystem hold static state, so the fixture resets them and
 * points SaveFolder at a fresh folder before anything is planned.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "platform/LocalNotifications.h"
#include "services/NotificationSystem.h"
#include "services/ScheduleNotifications.h"
#include "ui/Emoji.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
using nlohmann::json;

class NotificationScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus a random number keeps test processes running at the same time from
        // sharing a folder.
        folder = fs::temp_directory_path() /
                 ("notify-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        LocalNotifications::ResetStatics();
        Murn::NotificationSystem::ResetStatics();
        LocalNotifications::SaveFolder = folder;
        Murn::NotificationSystem::Translate = [](const std::string& text) { return Emoji::Translate(text); };
        // Four offsets against three texts force the cycle to wrap, and the uneven step from 3 to
        // 7 shows that fire times come from the offsets and not from the index.
        schedule.scheduleDays = {1, 2, 3, 7};
        schedule.perDayNotifications = {{"t0", "x0"}, {"t1 :fire:", "x1"}, {"t2", "x2"}};
    }
    void TearDown() override {
        LocalNotifications::ResetStatics();
        Murn::NotificationSystem::ResetStatics();
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    [[nodiscard]] json File() const {
        std::ifstream in(folder / "notifications.json");
        return json::parse(in);
    }

    fs::path folder;
    ScheduleNotifications schedule;
};

// The start index the schedule will draw from a seed, drawn the same way.
int StartFor(uint64_t seed, int count) {
    // Seeding twice rewinds the generator: the first draw reveals the start index, and the
    // schedule then repeats that draw. This holds only while the schedule's first draw uses the
    // same range.
    eng::Random::Seed(seed);
    const int k = eng::Random::Range(0, count);
    eng::Random::Seed(seed);
    return k;
}

TEST_F(NotificationScheduleTest, PlansOnePerOffsetCyclingFromTheRandomStart) {
    // A fixed time lets fire times be compared exactly.
    const Clock::time_point now = Clock::time_point(std::chrono::seconds(1'800'000'000));
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const int k = StartFor(seed, 3);
        schedule.SetupDailyNotifications(now);
        const auto& planned = LocalNotifications::Planned();
        ASSERT_EQ(planned.size(), 4u);
        for (std::size_t i = 0; i < planned.size(); ++i) {
            // With a start of 2 the four texts are x2, x0, x1, x2.
            const int text = (k + static_cast<int>(i)) % 3;
            EXPECT_EQ(planned[i].text, "x" + std::to_string(text));
            EXPECT_EQ(planned[i].fireTime, now + std::chrono::hours(24) * schedule.scheduleDays[i]);
            EXPECT_EQ(planned[i].channelId, "channel_id");
        }
    }
}

TEST_F(NotificationScheduleTest, TestModeCountsOffsetsAsTensOfSeconds) {
    schedule.test = true;
    // Offset 3 becomes 3 * 10 = 30 seconds instead of three days.
    schedule.scheduleDays = {3};
    const Clock::time_point now = Clock::now();
    schedule.SetupDailyNotifications(now);
    ASSERT_EQ(LocalNotifications::Planned().size(), 1u);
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
    EXPECT_EQ(LocalNotifications::ChannelRegistrations(), 1);
    bool sawEmoji = false;
    // Four entries cycling through three texts include t1 whatever the random start, so the emoji
    // check needs no seed. A colon left in a title would mean that :fire: was not translated.
    for (const json& n : doc["notifications"]) {
        EXPECT_EQ(n["title"].get<std::string>().find(':'), std::string::npos);
        sawEmoji = sawEmoji || n["title"] == "t1 \U0001F525";
    }
    EXPECT_TRUE(sawEmoji);

    // A new run reads the plan the device still holds before the next change.
    LocalNotifications::ResetStatics();
    LocalNotifications::SaveFolder = folder;
    // The four entries on disk must be loaded before this one is added; otherwise the file would
    // end up with one entry instead of five.
    Murn::NotificationSystem::SendNotification("later", "again");
    doc = File();
    EXPECT_EQ(doc.at("notifications").size(), 5u);
    const auto fire =
        Clock::time_point(std::chrono::seconds(doc["notifications"][4]["fireTimeUnix"].get<int64_t>()));
    // The expected delay is 5 seconds. The file stores whole seconds, and some time passes before
    // the check, so the comparison allows 2 seconds either way.
    EXPECT_NEAR(std::chrono::duration<double>(fire - Clock::now()).count(), 5.0, 2.0);

    Murn::NotificationSystem::ClearScheduledNotifications();
    EXPECT_TRUE(File().at("notifications").empty());
    EXPECT_TRUE(LocalNotifications::Planned().empty());
}

TEST_F(NotificationScheduleTest, PlansAtTheFirstFrameOfTheGame) {
    eng::Engine engine;
    auto* component = engine.CreateGameObject("Managers")->AddComponent<ScheduleNotifications>();
    component->scheduleDays = {1, 2};
    component->perDayNotifications = {{"a", "b"}};
    // No setup call is made here: the first frame alone has to trigger the planning, even with a
    // zero time step.
    engine.Frame(0.0f);
    EXPECT_EQ(File().at("notifications").size(), 2u);
}

} // namespace
