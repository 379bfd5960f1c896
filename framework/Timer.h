#pragma once
// Countdown that a behaviour keeps in a field and advances by hand with the frame's time step,
// so the owner alone decides the time base (the game passes scaled time, which is why timers
// stand still while the game is paused). A run latches complete: once the duration is reached
// the timer stays at it and reports done until it is restarted, and CompletedEvent fires once
// per run. A value type: a copy carries its own state and a copy of the subscriber list.
#include "engine/Event.h"

#include <string>

namespace Murn {

class Timer {
public:
    // A zero-length timer, complete from the start; owners usually assign a real one later.
    Timer() = default;
    explicit Timer(float duration) : _duration(duration) {}

    // Adds deltaTime (a negative step winds back) and clamps at the duration. True while the
    // run is complete; the completing call raises CompletedEvent, after marking the run done,
    // so a subscriber may Restart at once.
    bool Update(float deltaTime);

    [[nodiscard]] bool Done() const { return _timer >= _duration; }
    [[nodiscard]] float Duration() const { return _duration; }
    [[nodiscard]] float Time() const { return _timer; }
    // Time / Duration capped at 1; NaN for a zero duration at time 0.
    [[nodiscard]] float NormalizedTime() const;
    // Rises from 0 to 1 at half time and falls back to 0 at the end.
    [[nodiscard]] float NormalizedTimePingPong() const;

    // Starts a new run; duration and subscribers stay.
    void Restart();
    // Starts a new run of a new length; subscribers stay.
    void Restart(float newDuration);

    // Time and duration in the shortest round-trip number form, e.g. "1.5/3".
    [[nodiscard]] std::string ToString() const;
    // Elapsed time as "mm:ss" (minutes and seconds within the hour, no sign).
    [[nodiscard]] std::string TimeToText() const;
    // Remaining time as "mm:ss".
    [[nodiscard]] std::string LeftTimeToText() const;

    // Raised once per run, by the Update that completes it.
    eng::Event<> CompletedEvent;

private:
    float _duration = 0.0f;
    float _timer = 0.0f;
    bool _firstCompleteFlag = false;
};

} // namespace Murn
