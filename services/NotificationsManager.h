#pragma once
// Local reminders: one notification per type, with a random text of that type from the
// list "Notifications/Notifications", scheduled whenever the game goes to the background
// and cancelled when it comes back (and at the next start).
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Notifications.h"
#include "foundation/prefs/QVPlayerPrefs.h"
#include "foundation/scene/Singleton.h"

namespace QVPlugins {

class NotificationsManager : public Singleton<NotificationsManager> {
public:
    // The names are also the channel ids.
    enum class NotificationType { Daily = 0, ThreeDaily = 1, Monthly = 2, Weekly = 3 };

    struct NotificationJson {
        std::string header;
        std::string message;
        int type = 0;
    };

    static constexpr const char* alphaNumericRegex = "[!-~]*";
    static constexpr const char* notificationDataString = "Notifications/Notifications";

    // The ids scheduled at the last pause, as stored under "QVNotificationIDs".
    static std::shared_ptr<QVUtils::EventList<int>> NotificationIDS();
    // While true nothing is scheduled; the setter writes "QVNotificationMute" at once.
    static bool NotificationsMute();
    static void NotificationsMute(bool value);

    std::map<NotificationType, std::vector<NotificationJson>> notificationDictionary;
    bool allowEmojis = true;

    void CancelNotifications();
    void SetNotifications();
    void SetUpNotificationChannels();
    void LoadNotifications();
    void CanDisplayEmojis();
    static int getSDKInt();
    // The local fire time of a type; the smallest time for a value that is none of the four.
    static std::chrono::system_clock::time_point GetNotificationTime(NotificationType type);
    void StripEmoji(NotificationJson& entry) const;
    static std::string StripEmoji(const std::string& words);
    void SendFromNotification();
    void SendFromNotification(const std::string& type);
    void SendFromNotification(NotificationType type);
    void NotificationReceivedCallback(const engine::ReceivedNotification& data);
    void BeginAuthorizationRequest() {}

    static const char* TypeName(NotificationType type);
    // The types in the order in which they first occur in the list.
    const std::vector<NotificationType>& typeOrder() const { return typeOrder_; }

    // Forgets the cached preferences (tests; a new process reads them afresh).
    static void ResetStatics();

protected:
    void Constructor() override;
    void OnApplicationPause(bool paused) override;

private:
    std::vector<NotificationType> typeOrder_;
};

}  // namespace QVPlugins
