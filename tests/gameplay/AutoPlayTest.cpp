// The autoplay bot through the real executable: with a fixed seed it eats, unloads and earns,
// every payment it earned and every upgrade it bought shows as an event line whose sum is the
// summary's money, it wins upgrades by adverts when adverts complete at once, and two runs with
// the same seed play the same game.
#include "core/BigMoney.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using testsupport::RunProcess;
using testsupport::TempDir;

struct Played {
    std::vector<nlohmann::json> events;
    nlohmann::json stats;
};

Played Play(const std::string& seconds, const std::string& seed, const std::string& ads = "none") {
    TempDir dir;
    const auto r = RunProcess({HOLEGAME_EXE, "--headless", "--autoplay", "--seconds", seconds, "--seed", seed,
                               "--events", "--stats", "--ads", ads, "--save-dir", dir.path().string()},
                              std::chrono::seconds(240));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Played run;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            run.events.push_back(nlohmann::json::parse(line));
        }
    }
    if (!run.events.empty()) {
        run.stats = run.events.back();
        run.events.pop_back();
    }
    return run;
}

BigMoney MoneyOf(const nlohmann::json& j) {
    return {j.at("significant").get<int32_t>(), j.at("power").get<int32_t>()};
}

TEST(AutoPlay, EatsGrindsAndEarnsExactlyWhatItWasPaid) {
    const Played run = Play("180", "7");
    ASSERT_FALSE(run.stats.is_null());
    int eaten = 0, made = 0, paidObjects = 0;
    BigMoney sum;
    int bought = 0;
    for (const auto& e : run.events) {
        const std::string name = e.at("event");
        eaten += name == "HoleEatObjectEvent";
        made += name == "MoneyCreated";
        if (name == "MoneyEarned") {
            sum = sum + MoneyOf(e.at("amount"));
            paidObjects += e.at("objects").get<int>();
        }
        if (name == "UpgradeBought") {
            sum = sum - MoneyOf(e.at("paid")); // the shop is the only way money leaves
            ++bought;
        }
    }
    EXPECT_GE(bought, 1) << "the bot spent its money in the shop";
    EXPECT_GE(eaten, 50);
    EXPECT_GE(made, 40) << "collected objects went through the grinder";
    // Money still lying in the pile or in flight at the end is not paid yet, never twice.
    EXPECT_LE(paidObjects, made);
    EXPECT_GE(paidObjects, made - 20);
    EXPECT_EQ(MoneyOf(run.stats.at("money")), sum)
        << run.stats.at("money").dump() << " vs " << sum.ToString();
    EXPECT_EQ(run.stats.at("money").at("text"), sum.ToString());
    // A short first level may be won within the run: each level is started by a tap once.
    const auto& counted = run.stats.at("events");
    EXPECT_GE(counted.value("LevelStartEvent", 0), 1) << "the bot started the level by a tap";
    EXPECT_EQ(counted.value("LevelStartEvent", 0), counted.value("LevelSuccessEvent", 0) + 1);
}

TEST(AutoPlay, WithInstantAdvertsItAlsoWinsUpgradesByAdverts) {
    const Played run = Play("60", "7", "instant");
    ASSERT_FALSE(run.stats.is_null());
    int byAdvert = 0, requests = 0;
    for (const auto& e : run.events) {
        const std::string name = e.at("event");
        byAdvert += name == "UpgradeBought" && MoneyOf(e.at("paid")) == BigMoney();
        requests += name == "ShowRewardedEvent";
    }
    EXPECT_GE(byAdvert, 1);
    EXPECT_EQ(byAdvert, requests) << "every advert the bot asked for was an upgrade it got";
}

TEST(AutoPlay, TheSameSeedPlaysTheSameGame) {
    const Played a = Play("40", "3");
    const Played b = Play("40", "3");
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.stats.at("money"), b.stats.at("money"));
    EXPECT_EQ(a.stats.at("objects"), b.stats.at("objects"));
}

} // namespace
