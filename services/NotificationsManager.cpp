/*
 * Schedules local reminders when the game is paused and cancels them when it resumes or starts
 * again. At start-up the reminder texts are read from a JSON resource and grouped by type; each
 * pause then picks one random text per type whose fire time is still ahead. The ids of scheduled
 * reminders go into a saved preference, which is how a later process can cancel what an earlier
 * one left behind. The type's name doubles as its channel id, linking registration, scheduling and
 * the intent that opened the game.
 */
#include "services/NotificationsManager.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "engine/resources/Resources.h"
#include "foundation/utility/Extensions.h"
#include "foundation/utility/Generic.h"

namespace QVPlugins {

namespace {
using Type = NotificationsManager::NotificationType;

// Built on first use and handed out by reference to the pointer, so that ResetStatics() can empty
// it and the next call builds it afresh.
std::unique_ptr<QVUtils::QVPlayerPrefs::QVPrefListClean<int>>& IdPref() {
    static std::unique_ptr<QVUtils::QVPlayerPrefs::QVPrefListClean<int>> pref;
    return pref;
}
std::unique_ptr<QVUtils::QVPlayerPrefs::QVPrefBool>& MutePref() {
    static std::unique_ptr<QVUtils::QVPlayerPrefs::QVPrefBool> pref;
    return pref;
}

const Type kAllTypes[] = {Type::Daily, Type::ThreeDaily, Type::Monthly, Type::Weekly};

// Types come from JSON as plain integers cast to the enum, so a value outside 0 to 3 can reach the
// scheduling code.
bool IsKnownType(int value) {
    return value >= 0 && value <= 3;
}

// Today (local) plus days, at the given local hour and minute.
std::chrono::system_clock::time_point LocalAt(int days, int hour, int minute) {
    std::time_t now = std::chrono::system_clock::to_time_t(engine::Time::Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // The day may run past the end of the month because mktime normalises it: 30 January plus 3 is
    // day 33, which becomes 2 February.
    tm.tm_mday += days;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;  // the zone decides summer time on the target day
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Packs the colour as 0xAARRGGBB, clamping each channel and rounding to the nearest step. Alpha 1,
// red 0.5, green 0 and blue 1 give 0xFF8000FF, since 0.5 * 255 + 0.5 is 128.
uint32_t Argb(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
}  // namespace

// A missing key falls back to an empty text or type 0, but a key holding the wrong kind of value,
// such as a string for the type, makes value() throw.
void from_json(const nlohmann::json& j, NotificationsManager::NotificationJson& n) {
    n.header = j.value("header", std::string());
    n.message = j.value("message", std::string());
    n.type = j.value("type", 0);
}

std::shared_ptr<QVUtils::EventList<int>> NotificationsManager::NotificationIDS() {
    if (!IdPref())
        IdPref() = std::make_unique<QVUtils::QVPlayerPrefs::QVPrefListClean<int>>("QVNotificationIDs", false);
    return IdPref()->Value();
}

bool NotificationsManager::NotificationsMute() {
    if (!MutePref())
        MutePref() = std::make_unique<QVUtils::QVPlayerPrefs::QVPrefBool>("QVNotificationMute", false);
    return MutePref()->Value();
}

// Creates the preference itself, since the setter may be called before the getter has ever run.
void NotificationsManager::NotificationsMute(bool value) {
    if (!MutePref())
        MutePref() = std::make_unique<QVUtils::QVPlayerPrefs::QVPrefBool>("QVNotificationMute", false);
    MutePref()->Value(value);
}

const char* NotificationsManager::TypeName(NotificationType type) {
    switch (type) {
        case Type::Daily:
            return "Daily";
        case Type::ThreeDaily:
            return "ThreeDaily";
        case Type::Monthly:
            return "Monthly";
        case Type::Weekly:
            return "Weekly";
    }
    return "";
}

// CanDisplayEmojis() has to run before LoadNotifications(), which strips the texts according to
// allowEmojis as it stores them. Stripping happens only there, so a later change of the flag would
// not alter texts already loaded.
void NotificationsManager::Constructor() {
    engine::World::DontDestroyOnLoad(sceneObject());
    SendFromNotification();
    CancelNotifications();
    CanDisplayEmojis();
    SetUpNotificationChannels();
    LoadNotifications();
}

// Muting is checked only on the way out: a muted pause schedules nothing, while a resume cancels
// whatever the id list holds regardless of the setting.
void NotificationsManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (!NotificationsMute()) SetNotifications();
    } else {
        SendFromNotification();
        CancelNotifications();
    }
}

void NotificationsManager::SendFromNotification() {
    auto intent = engine::Notifications::Get().LastNotificationIntent();
    if (intent) SendFromNotification(intent->channel);
}

// A channel name that matches no type is ignored.
void NotificationsManager::SendFromNotification(const std::string& type) {
    for (Type t : kAllTypes)
        if (type == TypeName(t)) SendFromNotification(t);
}

void NotificationsManager::SendFromNotification(NotificationType) {
    // Opening from any of the reminders needs no action of its own.
}

void NotificationsManager::CancelNotifications() {
    engine::Log::Info("NotificationManager:/ Cancelling notifications");
    auto ids = NotificationIDS();
    for (int id : *ids) {
        engine::Log::Info("NotificationManager:/ Cancelling notification: \"" + std::to_string(id) + "\"");
        engine::Notifications::Get().Cancel(id);
    }
    // Emptied so that the next pause starts a new list and old ids are not cancelled again.
    ids->Clear();
}

int NotificationsManager::getSDKInt() {
    return engine::NativeBridge::Get().SdkLevel();
}

void NotificationsManager::CanDisplayEmojis() {
    // Levels up to 22 turn the flag off; higher ones leave it as it was set.
    if (getSDKInt() > 22) return;
    engine::Log::Info("ALLOW EMOJIS SET TO FALSE: " + engine::Application::operatingSystem());
    allowEmojis = false;
}

void NotificationsManager::SetUpNotificationChannels() {
    auto& service = engine::Notifications::Get();
    // The service keeps this callback and may hold it longer than the manager exists, so it
    // captures a Ref and checks it instead of using a bare this.
    engine::Ref<NotificationsManager> self(this);
    service.onReceived = [self](const engine::ReceivedNotification& data) {
        if (auto* manager = self.get()) manager->NotificationReceivedCallback(data);
    };
    auto channels = service.Channels();
    for (Type t : kAllTypes) {
        std::string name = TypeName(t);
        bool known = std::any_of(channels.begin(), channels.end(),
                                 [&](const engine::NotificationChannel& c) { return c.id == name; });
        // Only channels the device does not list yet are registered. Renaming a type would
        // therefore register a further channel under the new name.
        if (!known) service.RegisterChannel({name, name, name, engine::NotificationImportance::High});
    }
}

void NotificationsManager::LoadNotifications() {
    auto text = engine::Resources::Load<engine::TextAsset>(notificationDataString);
    if (!text) {
        engine::Log::Warning(std::string("NotificationManager:/ no notification list \"") +
                             notificationDataString + "\"; nothing will be scheduled");
        return;
    }
    auto entries = QVUtils::JsonHelper::FromJson<NotificationJson>(text->text());
    engine::Log::Info("NotificationManager:/ notification json:\n" + text->text());
    engine::Log::Info("NotificationManager:/ notifications count: " + std::to_string(entries.size()));
    for (auto& entry : entries) {
        StripEmoji(entry);
        Type type = static_cast<Type>(entry.type);
        // Tested before the insertion below, so each type enters typeOrder_ once, in order of
        // first appearance: entries of types 2, 0, 2 give the order 2, 0.
        if (!notificationDictionary.count(type)) typeOrder_.push_back(type);
        notificationDictionary[type].push_back(std::move(entry));
    }
}

// Times count from today's local date, not from the moment of the call. For ThreeDaily, a call on
// 5 March at 18:00 gives 8 March at 10:00. Monthly means 30 days, so 10 March leads to 9 April. An
// unknown type gets the earliest possible time, which counts as past.
std::chrono::system_clock::time_point NotificationsManager::GetNotificationTime(NotificationType type) {
    switch (type) {
        case Type::Daily:
            return LocalAt(0, 0, 5);
        case Type::ThreeDaily:
            return LocalAt(3, 10, 0);
        case Type::Weekly:
            return LocalAt(7, 10, 0);
        case Type::Monthly:
            return LocalAt(30, 10, 0);
    }
    return std::chrono::system_clock::time_point::min();
}

void NotificationsManager::SetNotifications() {
    auto& service = engine::Notifications::Get();
    // This call also creates the preference that IdPref()->SaveData() dereferences at the end, so
    // it must come first.
    auto ids = NotificationIDS();
    const auto now = engine::Time::Now();
    for (Type type : typeOrder_) {
        if (!IsKnownType(static_cast<int>(type))) continue;  // its fire time is always past
        auto fire = GetNotificationTime(type);
        if (fire < now) continue;
        const auto& pool = notificationDictionary[type];
        if (pool.empty()) continue;
        // The drawn number is used directly as an index, so the upper bound has to be exclusive: a
        // pool of 3 allows 0 to 2.
        const NotificationJson& entry =
            pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        engine::Notification n;
        n.title = entry.header;
        n.text = entry.message;
        n.fireTime = fire;
        n.color = Argb(Extensions::Colors::ColorExtension::Hex("4A8AFF"));
        n.bigTextStyle = true;
        n.smallIcon = "notif_icon_sml";
        n.largeIcon = "notif_icon_lrg";
        int id = service.Schedule(n, TypeName(type));
        ids->Add(id);
        engine::Log::Info(std::string("NotificationManager:/ Notification Set @Channel:") + TypeName(type) +
                          " w/ id:" + std::to_string(id));
    }
    // Written out at once because a paused game may be ended without further notice, and the next
    // start needs these ids to cancel the reminders.
    IdPref()->SaveData();
    engine::Prefs::Save();
}

void NotificationsManager::StripEmoji(NotificationJson& entry) const {
    if (allowEmojis) return;
    entry.header = StripEmoji(entry.header);
    entry.message = StripEmoji(entry.message);
}

// Cuts each space-separated word at its first character outside '!' to '~' and drops the rest of
// that word, so "Win" followed by an emoji and "now" comes out as "Win". The spaces are all kept,
// so a word that is only an emoji leaves two spaces side by side. Empty input returns empty.
std::string NotificationsManager::StripEmoji(const std::string& words) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = words.find(' ', start);
        std::string word = words.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Bytes of a multi-byte UTF-8 character fail this range test whether char is signed or
        // not: they are either negative or above '~'.
        size_t keep = 0;
        while (keep < word.size() && word[keep] >= '!' && word[keep] <= '~') ++keep;
        out += word.substr(0, keep);
        if (end == std::string::npos) break;
        out += ' ';
        start = end + 1;
    }
    return out;
}

void NotificationsManager::NotificationReceivedCallback(const engine::ReceivedNotification& data) {
    engine::Log::Info(
        "NotificationManager:/ Notification Received Callback: \nid=" + std::to_string(data.id) +
        "\nnotification=" + data.notification.title + "\nchannel=" + data.channel);
}

// Dropping the cached preferences makes the next access build them again instead of reusing the
// old objects.
void NotificationsManager::ResetStatics() {
    IdPref().reset();
    MutePref().reset();
    ResetForTests();
}

}  // namespace QVPlugins
