#pragma once
// Local stand-in for the device's local-notification service. The desktop shows nothing; the
// planned notifications are kept in "notifications.json" in the save folder, rewritten
// atomically on every change, so that they outlive the run as they would on a device.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int32_t importance = 3; // none 0, low 2, default 3, high 4
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<int64_t> vibrationPattern;
    int32_t lockScreenVisibility = 0; // secret -1, private 0, public 1
};

struct PlannedNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
};

class LocalNotifications {
public:
    LocalNotifications() = delete;

    // Folder of "notifications.json"; empty: the plan is kept in memory only.
    static inline std::filesystem::path SaveFolder;

    static void RegisterChannel(const NotificationChannel& channel);
    // Plans `notification`; returns the service's identifier for it.
    static int64_t Schedule(const PlannedNotification& notification);
    // Withdraws every planned notification of the app.
    static void CancelAll();

    [[nodiscard]] static const std::vector<PlannedNotification>& Planned() { return _planned; }
    [[nodiscard]] static int64_t ChannelRegistrations() { return _registrations; }
    [[nodiscard]] static std::filesystem::path File();

    // Forgets the plan in memory, the channels and the folder: a new run of the game.
    static void ResetStatics();

private:
    // Reads the plan of an earlier run once, so that a new plan adds to it.
    static void LoadOnce();
    static void Write();

    static inline std::vector<PlannedNotification> _planned;
    static inline std::vector<NotificationChannel> _channels;
    static inline int64_t _registrations = 0;
    static inline int64_t _nextId = 1;
    static inline bool _loaded = false;
};
