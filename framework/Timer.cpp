#include "framework/Timer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace Murn {
namespace {

std::string ShortestText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

// Spans that have no minutes and seconds to show (not a number, infinite, or beyond what a
// 64-bit millisecond count holds) read as a blank clock rather than garbage.
constexpr const char* kNoTimeText = "--:--";

std::string SpanText(float seconds) {
    const double wide = static_cast<double>(seconds);
    if (!std::isfinite(wide)) {
        return kNoTimeText;
    }
    // Whole milliseconds first, halves away from zero, so 59.9996 s reads a full minute.
    const double milliseconds = std::round(std::fabs(wide) * 1000.0);
    if (milliseconds >= 9.0e18) {
        return kNoTimeText;
    }
    const auto totalSeconds = static_cast<int64_t>(milliseconds) / 1000;
    const int minutes = static_cast<int>((totalSeconds / 60) % 60);
    const int secs = static_cast<int>(totalSeconds % 60);
    // Both fields are 0..59: two digits each, written by hand (the booster timers ask every
    // frame, and a formatted print costs more than the rest of their tick).
    const char text[5] = {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
                          static_cast<char>('0' + secs / 10), static_cast<char>('0' + secs % 10)};
    return std::string(text, sizeof(text));
}

} // namespace

bool Timer::Update(float deltaTime) {
    _timer += deltaTime;
    if (!(_timer >= _duration)) {
        return false;
    }
    _timer = _duration;
    if (_firstCompleteFlag) {
        return true;
    }
    _firstCompleteFlag = true;
    // The raise walks a snapshot of the subscribers, and nothing of this timer is touched
    // afterwards, so a subscriber may restart or even reassign the timer.
    CompletedEvent.Invoke();
    return true;
}

float Timer::NormalizedTime() const {
    const float n = _timer / _duration;
    return 1.0f < n ? 1.0f : n; // written so that NaN passes through instead of reading 1
}

float Timer::NormalizedTimePingPong() const {
    const float n = NormalizedTime();
    return n < 0.5f ? 2.0f * n : 2.0f * (1.0f - n);
}

void Timer::Restart() {
    _firstCompleteFlag = false;
    _timer = 0.0f;
}

void Timer::Restart(float newDuration) {
    _duration = newDuration;
    _timer = 0.0f;
    _firstCompleteFlag = false;
}

std::string Timer::ToString() const {
    return ShortestText(_timer) + "/" + ShortestText(_duration);
}

std::string Timer::TimeToText() const {
    return SpanText(_timer);
}

std::string Timer::LeftTimeToText() const {
    return SpanText(_duration - _timer);
}

} // namespace Murn
