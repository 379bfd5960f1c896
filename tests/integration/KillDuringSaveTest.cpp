// A process killed at any moment of a save leaves the old record or the new one whole.
#include "engine/KeyValueStore.h"
#include "tests/support/Process.h"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(KillDuringSave, EveryKillLeavesAWholeStoreWithAMonotonicCounter) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "save.json";
    int lastSeen = -1;
    // Kills land at different moments of the write-sync-rename cycle.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::KeyValueStore store(file);
            store.Load();
            const int start = std::stoi(store.GetString("counter", "0"));
            for (int i = start + 1;; ++i) {
                // A large value makes each write take long enough to be cut in the middle.
                store.SetString("counter", std::to_string(i));
                store.SetString("Save", std::string(20000, static_cast<char>('a' + i % 26)));
                store.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        eng::KeyValueStore check(file);
        const auto report = check.Load();
        if (report.status == eng::StoreLoadStatus::Missing) {
            continue; // killed before the first rename
        }
        ASSERT_EQ(report.status, eng::StoreLoadStatus::Loaded) << "round " << round << ": " << report.problem;
        const int counter = std::stoi(check.GetString("counter", "-1"));
        EXPECT_GE(counter, lastSeen) << "round " << round;
        const std::string save = check.GetString("Save");
        ASSERT_EQ(save.size(), 20000u);
        EXPECT_EQ(save.find_first_not_of(save[0]), std::string::npos) << "a record mixed from two writes";
        EXPECT_EQ(save[0], static_cast<char>('a' + counter % 26));
        lastSeen = counter;
    }
    EXPECT_GT(lastSeen, 0);
}

} // namespace
