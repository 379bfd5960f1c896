#pragma once
// Routines are C++20 coroutines hosted on a behaviour. A routine body co_awaits
// WaitForSeconds (scaled game time: it stands still while the time scale is 0),
// WaitForSecondsRealtime (unscaled) or NextFrame. A wait of any length, even 0, resumes on a
// later frame; the first step runs inside StartRoutine. Destroying the host ends the routine
// without running the rest of its body.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Scaled, Unscaled, Frame };
        Wait wait = Wait::None;
        double resumeAt = 0.0;    // game or unscaled time, by wait kind
        int64_t suspendFrame = 0; // frame in which the wait began

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) {
                _handle.destroy();
            }
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) {
            _handle.destroy();
        }
    }
    [[nodiscard]] Handle Release() { return std::exchange(_handle, {}); }
    [[nodiscard]] bool Valid() const { return static_cast<bool>(_handle); }

private:
    Handle _handle;
};

// Names one started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    [[nodiscard]] bool IsSet() const { return id != 0; }
};

} // namespace eng
