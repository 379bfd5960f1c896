/*
 * Both sends end in the three-argument overload, which translates the strings, registers the
 * channel if needed and schedules for the given time.
 */
#include "services/NotificationSystem.h"

#include "engine/RunState.h"

namespace Murn {

void NotificationSystem::SendNotification(const std::string& title, const std::string& text) {
    SendNotification(title, text, Clock::now() + std::chrono::seconds(5));
}

void NotificationSystem::SendNotification(const std::string& title, const std::string& text,
                                          Clock::time_point date) {
    const std::string t = Translate ? Translate(title) : title;
    const std::string x = Translate ? Translate(text) : text;
    // The flag is set after one registration, so later sends skip it; ResetStatics clears it, and
    // the next send registers the channel again before scheduling against its id.
    if (!_registeredChannel) {
        LocalNotifications::RegisterChannel(_channel);
        _registeredChannel = true;
    }
    (void)LocalNotifications::Schedule({_channel.id, t, x, date});
}

void NotificationSystem::ClearScheduledNotifications() {
    LocalNotifications::CancelAll();
}

} // namespace Murn

// A new run of the game starts from these defaults (engine/RunState.h).
[[maybe_unused]] const bool kRunStateRegistered =
    eng::RunState::Register(&Murn::NotificationSystem::ResetStatics);
