/*
 * Checks the tween system by feeding it chosen time steps and reading back the values it writes.
 * The fixture makes its own TweenManager the current one, so tweens made through the static Tweens
 * functions land there and move when a test calls Update. Tweens reach their values through getter
 * and setter lambdas, and callbacks add to logs or counters that show what fired and in what
 * order. The tests go from ease curves to single tweens, sequences, kills by target, and callbacks
 * that change the set of tweens during an update.
 */
#include "engine/Tween.h"

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Object.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::TweenHandle;
using eng::Tweens;
using eng::UpdatePhase;
using ::testing::ElementsAre;

// Gives tweens an engine object to be tied to, whose lifetime a test sets by scope.
class Target : public eng::Object {};

// Collects log lines for the life of the object.
struct LogCapture {
    LogCapture() {
        // The sink keeps `this`, so the capture must stay at one address. Copying is deleted for
        // that reason, and also because a copy's destructor would remove the sink while the first
        // capture still needs it.
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

class TweenTest : public ::testing::Test {
protected:
    // Must run before a test makes a tween, since calls such as Tweens::To name no manager.
    void SetUp() override { eng::TweenManager::SetCurrent(&manager); }

    // Passes the same delta as scaled and unscaled time. Tests that need the two to differ call
    // Update themselves.
    void Frame(float dt) { manager.Update(dt, dt, UpdatePhase::Frame); }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Frame(dt);
        }
    }
    // A tween of `value`, the fixture's plain number.
    TweenHandle ValueTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // `slot` is held by reference and must outlive the tween. `name` is copied into the callbacks,
    // which run after this call has returned.
    TweenHandle LogTo(float& slot, float end, float duration, const std::string& name) {
        return Tweens::To([&slot] { return slot; }, [&slot](float v) { slot = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(name + " start"); })
            .OnComplete([this, name] { log.push_back(name + " complete"); });
    }

    eng::TweenManager manager;
    float value = 0.0f;
    std::vector<std::string> log;
};

// --- Eases -------------------------------------------------------------------------------------

TEST(Ease, CurvesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked values: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, InOutQuad at 0.75 is 1 - 0.5^2 / 2 =
    // 0.875, and InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25, which dips below zero before
    // the curve rises.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        // 2^-5 * sin(4.25 * 2pi/3) + 1 = 1/32 * 0.5 + 1: the elastic overshoot.
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.expected, 1e-5f) << eng::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    for (int i = 0; i < eng::kEaseCount; ++i) {
        // The cast relies on the eases being numbered from 0 to kEaseCount - 1 without gaps.
        const auto ease = static_cast<Ease>(i);
        const std::string name(eng::EaseName(ease));
        EXPECT_EQ(eng::Evaluate(ease, 0.0f), 0.0f) << name;
        // Exact equality, so the ends cannot be left to the formulas. OutElastic's would give
        // 2^-10 * 0.5 + 1, about 1.0005, at t = 1.
        EXPECT_EQ(eng::Evaluate(ease, 1.0f), 1.0f) << name;
        EXPECT_EQ(eng::Evaluate(ease, 2.0f), 1.0f) << name << " (past the end)";
        EXPECT_EQ(eng::EaseFromName(name), ease) << name;
    }
    EXPECT_EQ(eng::EaseName(Ease::OutElastic), "OutElastic");
    // The lookup is case-sensitive, and an unknown name gives nullopt rather than some default
    // ease.
    EXPECT_EQ(eng::EaseFromName("outelastic"), std::nullopt);
    EXPECT_EQ(eng::EaseFromName(""), std::nullopt);
}

// --- Single tweens -----------------------------------------------------------------------------

TEST_F(TweenTest, LinearTweenPassesQuarterPointsAndEndsExactlyOnItsEndValue) {
    value = 0.1f;
    int completions = 0;
    TweenHandle tween = ValueTo(0.7f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_EQ(value, 0.1f); // nothing moves before the first update
    Frame(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    Frame(0.25f);
    EXPECT_NEAR(value, 0.4f, 1e-6f);
    Frame(0.25f);
    EXPECT_NEAR(value, 0.55f, 1e-6f);
    EXPECT_TRUE(tween.IsActive());
    Frame(0.3f); // overshooting the end clamps to it
    // Compared exactly: 0.1 + (0.7 - 0.1) in floats need not be 0.7f, so the end value itself has
    // to be written.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
    // A value set from outside now stays, which shows that the finished tween no longer calls its
    // setter.
    value = 5.0f;
    Frame(0.25f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndACurveMappedEaseIsUsedAsIs) {
    ValueTo(1.0f, 1.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);

    // A pulse curve: out and back, so the tween ends where it started.
    glm::vec3 scale(1.0f);
    Tweens::To([&] { return scale; }, [&](glm::vec3 v) { scale = v; }, glm::vec3(1.5f, 1.0f, 1.5f), 1.0f)
        .SetEase([](float t) { return std::sin(std::numbers::pi_v<float> * t); });
    // sin(pi * 0.5) = 1, so x is at its full 1.5 halfway through.
    Frame(0.5f);
    EXPECT_NEAR(scale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-6f);
    // At t = 1 the curve gives about 0, and that result is what stays. Forcing the end value here,
    // as with a named ease, would leave x at 1.5.
    Frame(0.5f);
    EXPECT_NEAR(scale.x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    int starts = 0;
    ValueTo(20.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frame(0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value, 0.0f);
    value = 10.0f; // moved by someone else during the delay
    Frame(0.5f);   // 0.25 s past the delay
    EXPECT_EQ(starts, 1);
    // A quarter of the way from 10 to 20. A start value read when the tween was made would give 0
    // + 20 * 0.25 = 5.
    EXPECT_FLOAT_EQ(value, 12.5f);
    Frame(0.75f);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, LoopTypesShapeEachLoopAndTheFinalValue) {
    struct Case {
        LoopType type;
        float midSecondLoop;
        float final;
    };
    // A quarter into the second loop, Restart is at 0.25 again, Yoyo is on its way back at 1 -
    // 0.25, and Incremental goes on from the first loop's end at 1 + 0.25. The final values follow
    // the same pattern at the end of that loop.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.75f, 0.0f},
        {LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        int completions = 0;
        ValueTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completions; });
        Frame(0.5f);
        EXPECT_FLOAT_EQ(value, 0.5f);
        // This one step crosses the loop boundary, so the 0.25 s left over has to carry into the
        // next loop.
        Frame(0.75f); // 0.25 s into the second loop
        EXPECT_FLOAT_EQ(value, c.midSecondLoop) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 0);
        Frame(0.75f);
        EXPECT_EQ(value, c.final) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1);
    }

    value = 0.0f;
    // A loop count of -1 means no end. 10.25 s / 0.5 s is 20.5 loops, so the tween is halfway
    // through one and the value is 0.5.
    TweenHandle forever = ValueTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(41, 0.25f); // 10.25 s: loop 20, which runs forward
    EXPECT_TRUE(forever.IsActive());
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStartValue) {
    value = 5.0f;
    ValueTo(3.0f, 1.0f).SetRelative();
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    Tweens::To([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3(0.0f, -5.0f, 0.0f),
               0.5f)
        .SetRelative();
    // One step finishes both tweens, the shorter one with 0.5 s to spare. The ends are start plus
    // offset: 5 + 3, and 2 - 5 in y.
    Frame(1.0f);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(position, glm::vec3(1.0f, -3.0f, 3.0f));
}

TEST_F(TweenTest, ScaledDeltaZeroFreezesTweensButIndependentOnesRunOnUnscaledTime) {
    float independent = 0.0f;
    ValueTo(1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return independent; }, [&](float v) { independent = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    bool called = false;
    Tweens::DelayedCall(0.1f, [&] { called = true; });
    for (int i = 0; i < 3; ++i) {
        // Scaled time stands still while 0.75 s of unscaled time passes. The delayed call, due
        // after 0.1 s, runs on scaled time and so does not fire.
        manager.Update(0.0f, 0.25f, UpdatePhase::Frame);
    }
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(independent, 0.75f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, PhysicsTweensAdvanceOnlyInPhysicsSteps) {
    bool done = false;
    ValueTo(1.0f, 2.35f).SetUpdate(UpdatePhase::Physics).OnComplete([&] { done = true; });
    Frames(10, 0.5f);
    EXPECT_EQ(value, 0.0f);
    // 2.35 s / 0.02 s is 117.5, so the tween needs 118 steps. The 5 s of frame updates above must
    // count for nothing.
    for (int i = 0; i < 117; ++i) {
        manager.Update(0.02f, 0.02f, UpdatePhase::Physics);
    }
    EXPECT_FALSE(done); // 2.34 s
    manager.Update(0.02f, 0.02f, UpdatePhase::Physics);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1.0f);
}

// --- Sequences ---------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysAppendJoinIntervalAndCallbackInTimelineOrder) {
    float a = 0.0f;
    float c = 0.0f;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(LogTo(a, 1.0f, 1.0f, "A"))
        .AppendInterval(0.5f)
        .AppendCallback([this] { log.push_back("callback"); })
        .Append(LogTo(a, 3.0f, 1.0f, "B")) // starts from where A left the same value
        .Join(LogTo(c, 1.0f, 0.5f, "C"))
        .OnComplete([this] { log.push_back("sequence complete"); });
    // A takes 1 s, the gap 0.5 s and B 1 s. C is joined to B, so it starts with B at 1.5 s and
    // ends at 2 s, adding no length.
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    EXPECT_EQ(manager.ActiveCount(), 1); // the nested tweens do not run on their own

    std::vector<std::string> timed;
    for (int step = 1; step <= 12; ++step) {
        const std::size_t before = log.size();
        Frame(0.25f);
        for (std::size_t i = before; i < log.size(); ++i) {
            // The stamp is in hundredths of a second, so step 6 gives "150".
            timed.push_back(std::to_string(step * 25) + ": " + log[i]);
        }
        // At 2 s, B is halfway from 1 to 3 and C has just ended.
        if (step == 8) {
            EXPECT_FLOAT_EQ(a, 2.0f);
            EXPECT_EQ(c, 1.0f);
        }
    }
    // Entries due at the same moment come in the order they were added: the callback, then B, then
    // C. The sequence reports its own completion after its last tween. Steps 11 and 12 fall after
    // the end and add nothing.
    EXPECT_THAT(timed,
                ElementsAre("25: A start", "100: A complete", "150: callback", "150: B start", "150: C start",
                            "200: C complete", "250: B complete", "250: sequence complete"));
    EXPECT_EQ(a, 3.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceLoopsReplayNestedTweensFromTheirFirstStartAndRefireCallbacks) {
    int beeps = 0;
    Sequence sequence = Tweens::NewSequence();
    sequence.AppendCallback([&] { ++beeps; })
        .Append(ValueTo(1.0f, 1.0f).SetEase(Ease::Linear))
        .PrependInterval(0.5f)
        .SetLoops(2, LoopType::Restart);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    Frame(0.25f);
    EXPECT_EQ(beeps, 0); // pushed back by the prepended interval
    Frame(0.5f);
    EXPECT_EQ(beeps, 1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Frame(1.0f); // 0.25 s into the second pass: back before the tween's start
    EXPECT_EQ(beeps, 1);
    // The total is now 1.75 s. The new pass has not reached the tween, yet the value must be back
    // at 0, the start it had in the first pass, and not stay at the 1 where that pass ended.
    EXPECT_EQ(value, 0.0f);
    Frame(0.5f);
    EXPECT_EQ(beeps, 2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Frame(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, CompletingASequenceSetsNestedTweensToTheirEndsWithoutTimelineCallbacks) {
    float other = 0.0f;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(ValueTo(1.0f, 1.0f))
        .AppendCallback([this] { log.push_back("callback"); })
        .Append(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 1.0f))
        .SetLoops(3)
        .OnComplete([this] { log.push_back("complete"); })
        .OnKill([this] { log.push_back("kill"); });
    Frame(0.5f);
    // Called in the first of three loops, before the second tween has begun. It goes straight to
    // the final state: both setters get their end values, the timeline callback is skipped, and
    // the sequence's own OnComplete and then OnKill run.
    sequence.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 2.0f);
    EXPECT_THAT(log, ElementsAre("complete", "kill"));
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, MisuseIsReportedAndChangesNothing) {
    LogCapture capture;
    const std::vector<std::string>& errors = capture.lines;
    TweenHandle running = ValueTo(1.0f, 1.0f).SetEase(Ease::Linear);
    // This update is what makes the tween count as running on its own, so that the Append below is
    // refused.
    Frame(0.5f);
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(running);
    float other = 0.0f;
    TweenHandle nested = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 1.0f);
    sequence.Append(nested);
    // A nested tween belongs to its sequence, so killing it through its own handle is reported and
    // leaves it active.
    nested.Kill();
    ValueTo(1.0f, -2.0f).Kill();

    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("already running on its own"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("inside a sequence"));
    EXPECT_THAT(errors[2], ::testing::HasSubstr("duration must be a finite number of seconds >= 0, got -2"));
    EXPECT_TRUE(nested.IsActive());
    Frame(0.5f);
    EXPECT_EQ(value, 1.0f); // the rejected tween kept running on its own and finished
}

// --- Targets and kills -------------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetEndsItsTweensAndSequencesHoldingThem) {
    Target door;
    Target other;
    std::vector<std::string> events;
    // `name` is copied into both callbacks because the string passed in is gone by the time they
    // run. `events` is shared by reference and has to outlive the tweens.
    auto spy = [&](TweenHandle tween, const std::string& name) {
        return tween.OnComplete([&events, name] { events.push_back(name + " complete"); })
            .OnKill([&events, name] { events.push_back(name + " kill"); });
    };
    float left = 0.0f;
    spy(ValueTo(1.0f, 1.0f).SetTarget(&door), "a");
    spy(Tweens::To([&] { return left; }, [&](float v) { left = v; }, 5.0f, 1.0f).SetTarget(&door), "b");
    float untouched = 0.0f;
    spy(Tweens::To([&] { return untouched; }, [&](float v) { untouched = v; }, 1.0f, 1.0f).SetTarget(&other),
        "c");
    Sequence sequence = Tweens::NewSequence();
    float inSequence = 0.0f;
    sequence.Append(Tweens::To([&] { return inSequence; }, [&](float v) { inSequence = v; }, 1.0f, 1.0f)
                        .SetTarget(&door));
    spy(sequence, "s");

    Frame(0.25f);
    EXPECT_TRUE(manager.IsTweening(&door));
    // The count is a, b and the sequence. The sequence has no target of its own but goes because a
    // tween inside it has one, and that inner tween is not counted separately.
    EXPECT_EQ(manager.Kill(&door), 2 + 1);
    EXPECT_THAT(events, ElementsAre("a kill", "b kill", "s kill"));
    EXPECT_FALSE(manager.IsTweening(&door));
    // A null target matches nothing here, although "c" is still active.
    EXPECT_EQ(manager.Kill(nullptr), 0);

    events.clear();
    spy(ValueTo(1.0f, 1.0f).SetTarget(&door), "d");
    // With `true` the tween is first set to its end value and completed, so its OnComplete comes
    // before its OnKill.
    EXPECT_EQ(manager.Kill(&door, true), 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_THAT(events, ElementsAre("d complete", "d kill"));
    Frame(2.0f);
    EXPECT_EQ(untouched, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweensWithoutCallbacks) {
    bool anyCallback = false;
    auto note = [&] { anyCallback = true; };
    float nestedValue = 0.0f;
    float sequenceValue = 0.0f;
    {
        Target target;
        ValueTo(1.0f, 1.0f).SetTarget(&target).OnComplete(note).OnKill(note);
        Sequence sequence = Tweens::NewSequence();
        sequence
            .Append(
                Tweens::To([&] { return sequenceValue; }, [&](float v) { sequenceValue = v; }, 1.0f, 1.0f))
            .Append(Tweens::To([&] { return nestedValue; }, [&](float v) { nestedValue = v; }, 1.0f, 1.0f)
                        .SetTarget(&target))
            .OnComplete(note)
            .OnKill(note);
        Frame(0.5f);
        // One for the lone tween and one for the sequence, since nested tweens are not counted.
        EXPECT_EQ(manager.ActiveCount(), 2);
    }
    const float frozen = value;
    const float frozenSequence = sequenceValue;
    // The target is gone before this update, which drops both entries without moving anything. The
    // sequence goes as a whole, though its running first tween has no target: sequenceValue stays
    // where it was.
    Frame(0.25f);
    EXPECT_EQ(manager.ActiveCount(), 0);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(sequenceValue, frozenSequence);
    EXPECT_EQ(nestedValue, 0.0f);
    EXPECT_FALSE(anyCallback);
}

// --- Callbacks that change the tween set -------------------------------------------------------

TEST_F(TweenTest, CallbacksMayKillTweensIncludingThemselves) {
    float victim = 0.0f;
    int selfKills = 0;
    int selfUpdates = 0;
    bool earlierCompleted = false;
    bool selfCompleted = false;

    // Walk order is creation order: the first tween has moved before the second one's callback
    // kills everything, the third never moves.
    ValueTo(1.0f, 1.0f).OnComplete([&] { earlierCompleted = true; });
    // Declared before it is assigned, because the OnUpdate lambda refers to it by reference and
    // needs the finished handle when it runs.
    TweenHandle self;
    self = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f)
               .OnUpdate([&] {
                   ++selfUpdates;
                   self.Kill();
                   self.Kill(); // twice is harmless
                   // Clears the set while the manager is still walking it. This tween has by then
                   // been asked to end three times, and its OnKill must still run once.
                   manager.KillAll();
               })
               .OnComplete([&] { selfCompleted = true; })
               .OnKill([&] { ++selfKills; });
    TweenHandle doomed = Tweens::To([&] { return victim; }, [&](float v) { victim = v; }, 1.0f, 1.0f);

    Frame(0.5f);
    // OutQuad at 0.5, reached before the kill. The value then stays there, because killing neither
    // rewinds a tween nor completes it.
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_EQ(victim, 0.0f);
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(selfKills, 1);
    EXPECT_EQ(manager.ActiveCount(), 0);
    Frame(1.0f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FALSE(earlierCompleted);
    EXPECT_FALSE(selfCompleted);
}

TEST_F(TweenTest, TweensMadeInACallbackWaitForTheNextUpdateAndCompleteMayComeFromInside) {
    float created = 0.0f;
    TweenHandle next;
    ValueTo(1.0f, 0.5f).OnComplete([&] {
        next = Tweens::To([&] { return created; }, [&](float v) { created = v; }, 1.0f, 1.0f)
                   .SetEase(Ease::Linear);
    });
    // The first tween ends in this update and its callback makes the second, which takes no share
    // of the 0.5 s.
    Frame(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(created, 0.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(created, 0.25f);

    // Completing itself from its own update: exactly one completion, on the end value.
    int completions = 0;
    value = 0.0f;
    TweenHandle self;
    self = ValueTo(4.0f, 1.0f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completions; });
    // A tenth of the way in, the first OnUpdate completes the tween. The value must end on 4, not
    // on the eased value of this step.
    Frame(0.1f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(self.IsActive());
    self.Complete(); // a stale handle is inert
    // Setters on a finished handle are accepted but have no effect: the callback given here must
    // not run later, so the count stays at 1.
    self.SetEase(Ease::InQuad).OnComplete([&] { ++completions; });
    Frame(1.0f);
    EXPECT_EQ(completions, 1);
}

} // namespace
