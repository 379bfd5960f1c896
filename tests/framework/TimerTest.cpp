/*
 * Drives the timer purely by the seconds passed to Update, so no engine or clock is needed. Time
 * adds up until it reaches the duration, where it is held and the completion event is raised once
 * for that run. A restart begins a new run with the same subscribers. The later tests cover the
 * derived readings: the fractions and the text forms.
 */
#include "framework/Timer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using Murn::Timer;

// Counts completions; the fixture's timer has it subscribed.
class TimerEvents : public ::testing::Test {
protected:
    // Subscribes with the fixture as the key. Completions of a timer and of its copies all add to
    // the same count.
    void Watch(Timer& timer) {
        timer.CompletedEvent.Add(this, [this] { ++fired; });
    }
    int fired = 0;
};

TEST_F(TimerEvents, CompletesOnceAndLatchesAtTheDuration) {
    Timer timer(2.0f);
    Watch(timer);
    // Four steps of 0.5 s reach the 2 s exactly, as halves carry no rounding. The fifth still
    // returns true but must not raise the event again.
    const bool expected[] = {false, false, false, true, true};
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(timer.Update(0.5f), expected[step]) << "step " << step;
    }
    EXPECT_EQ(timer.Time(), 2.0f);
    EXPECT_TRUE(timer.Done());
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerEvents, OvershootClampsAndEachRestartFiresOnceMore) {
    Timer timer(1.0f);
    Watch(timer);
    EXPECT_TRUE(timer.Update(5.0f));
    EXPECT_EQ(timer.Time(), 1.0f);
    EXPECT_EQ(timer.NormalizedTime(), 1.0f);
    EXPECT_EQ(timer.LeftTimeToText(), "00:00");

    timer.Restart();
    EXPECT_FALSE(timer.Done());
    EXPECT_TRUE(timer.Update(1.0f));
    EXPECT_TRUE(timer.Update(1.0f));
    // One completion from the first run and one after the restart; the extra Update on the
    // finished timer adds none.
    EXPECT_EQ(fired, 2);

    timer.Restart(3.0f);
    EXPECT_FALSE(timer.Done());
    EXPECT_EQ(timer.Duration(), 3.0f);
    EXPECT_EQ(timer.Time(), 0.0f);
    EXPECT_TRUE(timer.Update(3.0f));
    EXPECT_EQ(fired, 3); // subscribers survive both restart forms
}

TEST_F(TimerEvents, SubscriberThatRestartsStartsANewRunAtOnce) {
    Timer timer(1.0f);
    // The restart happens inside Update, while the event is being raised. Afterwards Done already
    // speaks for the new run, which starts from zero and needs a full second of its own.
    timer.CompletedEvent.Add(this, [this, &timer] {
        ++fired;
        timer.Restart();
    });
    EXPECT_TRUE(timer.Update(1.0f)); // the raising call still reports completion
    EXPECT_FALSE(timer.Done());
    EXPECT_FALSE(timer.Update(0.5f));
    EXPECT_TRUE(timer.Update(0.5f));
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerEvents, CopyKeepsItsOwnStateAndTheSubscribers) {
    Timer original(1.0f);
    Watch(original);
    original.Update(0.5f);
    // The copy takes over the 0.5 s already run, so another 0.5 s completes it and calls the
    // shared subscriber, while the original stays at half time.
    Timer copy = original;
    EXPECT_TRUE(copy.Update(0.5f));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(original.Time(), 0.5f);
    EXPECT_FALSE(original.Done());
}

TEST_F(TimerEvents, ZeroDurationIsDoneAtOnceAndItsFractionIsNaN) {
    Timer timer(0.0f);
    Watch(timer);
    // Zero time has already reached a zero duration, but the event waits for an Update; a step of
    // 0 is enough. The fraction is 0 / 0, hence NaN.
    EXPECT_TRUE(timer.Done());
    EXPECT_TRUE(std::isnan(timer.NormalizedTime()));
    EXPECT_EQ(timer.TimeToText(), "00:00");
    EXPECT_TRUE(timer.Update(0.0f));
    EXPECT_EQ(fired, 1);
}

TEST(Timer, PingPongRisesToOneAtHalfTimeAndFallsBack) {
    struct Case {
        float time;
        float expected;
    };
    // A fraction up to a half is doubled, and beyond that the remainder is: 1 of 4 s gives 2 *
    // 0.25 = 0.5, and 3 of 4 s gives 2 * (1 - 0.75) = 0.5.
    for (const Case& c : {Case{0, 0}, Case{1, 0.5f}, Case{2, 1}, Case{3, 0.5f}, Case{4, 0}}) {
        Timer timer(4.0f);
        timer.Update(c.time);
        EXPECT_FLOAT_EQ(timer.NormalizedTimePingPong(), c.expected) << "time " << c.time;
    }
}

TEST(Timer, TimeTextShowsMinutesAndSecondsOfTheHour) {
    struct Case {
        float duration;
        float time;
        const char* elapsed;
        const char* left;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The time left is the duration less the time: 100 - 75.2 = 24.8 s shows as 00:24, 4000 - 3600
    // = 400 s as 06:40, and 10 - (-61) = 71 s as 01:11.
    const Case cases[] = {
        {100.0f, 75.2f, "01:15", "00:24"},
        {90.0f, 0.4f, "00:00", "01:29"},      // 89.6 s left: seconds are cut, not rounded
        {100.0f, 59.9996f, "01:00", "00:40"}, // rounded to whole milliseconds first
        {100.0f, 61.0f, "01:01", "00:39"},
        {4000.0f, 3600.0f, "00:00", "06:40"}, // hours are not shown
        {10.0f, -61.0f, "01:01", "01:11"},    // a negative span shows no sign
        {10.0f, nan, "--:--", "--:--"},
    };
    for (const Case& c : cases) {
        Timer timer(c.duration);
        timer.Update(c.time);
        EXPECT_EQ(timer.TimeToText(), c.elapsed) << "time " << c.time;
        EXPECT_EQ(timer.LeftTimeToText(), c.left) << "time " << c.time;
    }
}

TEST(Timer, ToStringUsesTheShortestNumberForm) {
    Timer timer(3.0f);
    timer.Update(1.5f);
    // Whole numbers lose their decimal point, and 0.1f prints as 0.1 rather than with the digits
    // of its binary value.
    EXPECT_EQ(timer.ToString(), "1.5/3");
    timer.Restart(0.1f);
    EXPECT_EQ(timer.ToString(), "0/0.1");
}

} // namespace
