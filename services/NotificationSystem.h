#pragma once
// The game's thin layer over the device's local notifications: one channel, "channel_id",
// registered on the first send of a run; emoji short codes in titles and texts translated
// before sending; a cancel-all. Nothing is reported back to the caller.
#include "platform/LocalNotifications.h"

#include <chrono>
#include <functional>
#include <string>

namespace Murn {

class NotificationSystem {
public:
    NotificationSystem() = delete;

    using Clock = std::chrono::system_clock;

    // Turns ":code:" short codes into emoji. Installed by the app (the table lives in the UI
    // layer); without it texts are sent as they are.
    static inline std::function<std::string(const std::string&)> Translate;

    // Fires 5 seconds from now.
    static void SendNotification(const std::string& title, const std::string& text);
    static void SendNotification(const std::string& title, const std::string& text, Clock::time_point date);
    static void ClearScheduledNotifications();

    [[nodiscard]] static const NotificationChannel& Channel() { return _channel; }
    [[nodiscard]] static bool RegisteredChannel() { return _registeredChannel; }

    // Channel unregistered, translator dropped: a new run of the game.
    static void ResetStatics() {
        _registeredChannel = false;
        Translate = nullptr;
    }

private:
    static inline const NotificationChannel _channel{
        "channel_id", "Default Channel", "Generic notifications", 3, false, false, false, false, {}, 0};
    static inline bool _registeredChannel = false;
};

} // namespace Murn
