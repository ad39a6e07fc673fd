#pragma once
// Local notifications: channels, scheduling at a local time, cancelling, an event when
// one arrives while the game runs, and the notification that opened the game.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ServiceQueue.h"

namespace engine {

enum class NotificationImportance { Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    uint32_t color = 0;  // 0xAARRGGBB accent colour
    bool bigTextStyle = false;
    std::string smallIcon;
    std::string largeIcon;
};

struct ReceivedNotification {
    int id = 0;
    std::string channel;
    Notification notification;
};

class NotificationsStandIn;

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    // Registering an id again replaces that channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Returns the new notification's id.
    virtual int Schedule(const Notification& notification, const std::string& channelId) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // The notification whose tap opened the game, or none.
    virtual std::optional<ReceivedNotification> LastNotificationIntent() const = 0;
    // Raised when a notification fires while the game runs.
    std::function<void(const ReceivedNotification&)> onReceived;

    static Notifications& Get();
    static void SetBackend(std::unique_ptr<Notifications> backend);
    static NotificationsStandIn& StandIn();
};

// Local stand-in: keeps the scheduled notifications and fires each one (onReceived) on
// the first frame at or after its fire time by the engine clock (Time::Now). Like the
// device's service, what is scheduled outlives the process: the pending list and the
// next id are kept in "notifications.json" in the persistent data folder, written at
// every change and read on first use in each data folder.
class NotificationsStandIn : public Notifications, public ServiceStandIn {
public:
    NotificationsStandIn();
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const Notification& notification, const std::string& channelId) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::optional<ReceivedNotification> LastNotificationIntent() const override { return intent_; }

    // As if the game had been opened by tapping this notification.
    void SetOpeningIntent(std::optional<ReceivedNotification> intent) { intent_ = std::move(intent); }
    const std::vector<ReceivedNotification>& pending() {
        Sync();
        return pending_;
    }
    const std::vector<int>& cancelled() const { return cancelled_; }

    static std::string FilePath();
    // Forgets the state in memory and reads the stored file again, as a new process would.
    void Reload();
    // Forgets everything, the stored file included.
    void Reset();

private:
    void Tick();
    // Reads the stored file when the data folder differs from the one last read.
    void Sync();
    void Store();

    std::vector<NotificationChannel> channels_;
    std::vector<ReceivedNotification> pending_;
    std::vector<int> cancelled_;
    std::optional<ReceivedNotification> intent_;
    int nextId_ = 1;
    std::string loadedFrom_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
