/*
 * Follows a rate-us request from GameManager::RateUsTriggerRequest to the review flow. The request
 * goes ahead only when CurrentLevel matches RemoteManager::RateUsLevel; it then passes a request
 * step and a launch step, and success leaves one line in the analytics file. An error in either
 * step ends as a warning and leaves no line. All of these classes keep static state, so the
 * fixture resets them and calls Install before each test.
 */
#include "services/RateUsManager.h"

#include "core/GameManager.h"
#include "core/RemoteManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/ReviewManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RateUsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("rateus-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        GameManager::ResetStatics();
        RemoteManager::ResetDefaults();
        ReviewManager::ResetStatics();
        Analytics::Reset();
        Analytics::SaveFolder = folder;
        // Only warnings are kept, so ordinary log lines cannot upset the tests that count them.
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) {
                warnings.push_back(line);
            }
        });
        // Install runs after the resets so that they cannot undo what it sets up.
        RateUsManager::Install();
    }
    void TearDown() override {
        GameManager::ResetStatics();
        RemoteManager::ResetDefaults();
        ReviewManager::ResetStatics();
        Analytics::Reset();
        eng::Log::SetSink(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    [[nodiscard]] int ReviewLines() const {
        // If nothing was logged the file may not exist; the stream then fails to open, the loop
        // never runs and the count is 0.
        std::ifstream in(folder / "analytics" / "review.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
        }
        return n;
    }

    eng::Engine engine;
    fs::path folder;
    std::vector<std::string> warnings;
};

TEST_F(RateUsManagerTest, OnlyTheConfiguredWonLevelOpensTheReview) {
    RemoteManager::RateUsLevel = 3;
    // Levels on both sides of 3 show that the match is exact: 4 and 5 must not open the review
    // again.
    for (int32_t level : {1, 2, 3, 4, 5}) {
        GameManager::CurrentLevel = level;
        GameManager::RateUsTriggerRequest();
    }
    EXPECT_EQ(ReviewManager::LaunchedCount, 1);
    EXPECT_EQ(ReviewLines(), 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RateUsManagerTest, TheDefaultLevelIsTheFirst) {
    GameManager::CurrentLevel = 1;
    GameManager::RateUsTriggerRequest();
    EXPECT_EQ(ReviewManager::LaunchedCount, 1);
}

TEST_F(RateUsManagerTest, ARequestErrorEndsBeforeTheLaunchWithAWarning) {
    // The error is planted before the trigger, since the whole flow finishes inside that call.
    ReviewManager::NextRequestError = ReviewErrorCode::ErrorApiNotAvailable;
    GameManager::CurrentLevel = 1;
    GameManager::RateUsTriggerRequest();
    EXPECT_EQ(ReviewManager::LaunchedCount, 0);
    EXPECT_EQ(ReviewLines(), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ErrorApiNotAvailable"), std::string::npos);
}

TEST_F(RateUsManagerTest, ALaunchErrorIsAWarningNamingIt) {
    ReviewManager::NextLaunchError = ReviewErrorCode::ErrorUnknown;
    GameManager::CurrentLevel = 1;
    GameManager::RateUsTriggerRequest();
    // A review line stands for a launch that succeeded, so a failed launch must not write one.
    EXPECT_EQ(ReviewLines(), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ErrorUnknown"), std::string::npos);
}

} // namespace
