/*
 * Keeps scheduled notifications in memory, mirrored to a JSON file, and raises them when the
 * engine clock reaches their time. Scheduling, cancelling and ticking first call Sync, so that
 * they work on the current data folder's list, and write changes back with Store. Changing the
 * list before Sync would lose the change, because a new folder replaces pending_ and nextId_. Due
 * notifications leave the list and the file before their events are posted.
 */
#include "engine/platform/Notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr size_t kMaxFileBytes = 1 << 20;

// Drops the fraction: a time 10.9 seconds after the epoch is stored as 10, so a reloaded
// notification can fire up to a second earlier than first asked.
long long ToSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::unique_ptr<Notifications>& Backend() {
    static std::unique_ptr<Notifications> b;
    return b;
}
}  // namespace

Notifications& Notifications::Get() {
    return Backend() ? *Backend() : StandIn();
}
void Notifications::SetBackend(std::unique_ptr<Notifications> backend) {
    Backend() = std::move(backend);
}
NotificationsStandIn& Notifications::StandIn() {
    static NotificationsStandIn s;
    return s;
}

// Registers the tick that does the firing. The callback captures this, which StandIn() keeps as a
// static.
NotificationsStandIn::NotificationsStandIn() {
    ServiceQueue::AddTicker([this] { Tick(); });
}

std::string NotificationsStandIn::FilePath() {
    return Application::persistentDataPath() + "/notifications.json";
}

void NotificationsStandIn::Sync() {
    std::string path = FilePath();
    if (path == loadedFrom_) return;
    // Set before reading, so a missing or bad file is tried once and not again on each tick. The
    // early returns below leave an empty list with ids starting at 1.
    loadedFrom_ = path;
    pending_.clear();
    nextId_ = 1;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const auto text = ReadFile(path, kMaxFileBytes);
    if (!text) {
        Log::Warning("Notifications: ignoring the stored list " + path + " (unreadable or too large)");
        return;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which the next check
    // catches along with a wrong shape.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array()) {
        Log::Warning("Notifications: the stored list " + path + " is not readable; starting empty");
        return;
    }
    // Parsed into temporaries so a bad entry never leaves half a list.
    std::vector<ReceivedNotification> list;
    int next = 1;
    try {
        for (const auto& e : doc["pending"]) {
            ReceivedNotification n;
            // at() throws when a required field is missing. The value() calls below supply
            // defaults for absent optional fields, but still throw on a wrong type.
            n.id = e.at("id").get<int>();
            n.channel = e.at("channel").get<std::string>();
            n.notification.title = e.at("title").get<std::string>();
            n.notification.text = e.at("text").get<std::string>();
            n.notification.fireTime = std::chrono::system_clock::time_point(
                std::chrono::seconds(e.at("fireTime").get<long long>()));
            n.notification.color = e.value("color", 0u);
            n.notification.bigTextStyle = e.value("bigText", false);
            n.notification.smallIcon = e.value("smallIcon", std::string());
            n.notification.largeIcon = e.value("largeIcon", std::string());
            // The next id stays above those in the list even if the stored one lags: ids 3 and 7
            // with a stored nextId of 5 give 8.
            next = std::max(next, n.id + 1);
            list.push_back(std::move(n));
        }
        if (doc.contains("nextId")) next = std::max(next, doc["nextId"].get<int>());
    } catch (const std::exception& e) {
        Log::Warning("Notifications: the stored list " + path + " has a bad entry (" + e.what() +
                     "); starting empty");
        return;
    }
    pending_ = std::move(list);
    nextId_ = next;
}

void NotificationsStandIn::Store() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : pending_)
        list.push_back({{"id", n.id},
                        {"channel", n.channel},
                        {"title", n.notification.title},
                        {"text", n.notification.text},
                        {"fireTime", ToSeconds(n.notification.fireTime)},
                        {"color", n.notification.color},
                        {"bigText", n.notification.bigTextStyle},
                        {"smallIcon", n.notification.smallIcon},
                        {"largeIcon", n.notification.largeIcon}});
    nlohmann::json doc = {{"nextId", nextId_}, {"pending", list}};
    // Written beside and renamed over, so a crash never leaves half a file.
    std::string path = FilePath();
    std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename. A failed write returns early,
        // leaving the previous file in place while memory keeps the change.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The replace handler substitutes invalid UTF-8 in a title or text; the default handler
        // would throw.
        out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!out) {
            Log::Warning("Notifications: cannot write " + temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Warning("Notifications: cannot replace " + path + ": " + ec.message());
}

void NotificationsStandIn::Reload() {
    // An empty path never equals FilePath(), so Sync is forced to read again.
    loadedFrom_.clear();
    Sync();
}

void NotificationsStandIn::RegisterChannel(const NotificationChannel& channel) {
    for (auto& c : channels_)
        if (c.id == channel.id) {
            // Replaced in place, so the channel keeps its position in the list.
            c = channel;
            return;
        }
    channels_.push_back(channel);
}

int NotificationsStandIn::Schedule(const Notification& notification, const std::string& channelId) {
    ServiceQueue::EnsureRunning();
    Sync();
    // Taken after Sync, which may have just loaded a higher nextId_. Store then saves the raised
    // counter, so a restart does not hand out the same id again.
    int id = nextId_++;
    pending_.push_back({id, channelId, notification});
    Store();
    return id;
}

void NotificationsStandIn::Cancel(int id) {
    Sync();
    // Recorded even when no pending notification has this id, whereas CancelAll records just those
    // it removes.
    cancelled_.push_back(id);
    std::erase_if(pending_, [id](const ReceivedNotification& n) { return n.id == id; });
    Store();
}

void NotificationsStandIn::CancelAll() {
    Sync();
    for (const auto& n : pending_) cancelled_.push_back(n.id);
    pending_.clear();
    Store();
}

void NotificationsStandIn::Tick() {
    Sync();
    auto now = Time::Now();
    std::vector<ReceivedNotification> due;
    // Notifications that came due while the game was closed are collected here too, on the first
    // tick after loading.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->notification.fireTime <= now) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (!due.empty()) Store();
    // Earliest first; equal fire times keep the order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const ReceivedNotification& a, const ReceivedNotification& b) {
                         return a.notification.fireTime < b.notification.fireTime;
                     });
    // Reset swaps life_ for a new token, so events posted before it lose theirs and are not
    // delivered afterwards.
    std::weak_ptr<int> token = life_;
    for (auto& n : due)
        Post(
            [this, n] {
                if (onReceived) onReceived(n);
            },
            token);
}

void NotificationsStandIn::Reset() {
    ResetScript();
    channels_.clear();
    pending_.clear();
    cancelled_.clear();
    intent_.reset();
    nextId_ = 1;
    onReceived = nullptr;
    // The folder's stored list goes too, so no test sees another's notifications.
    std::error_code ec;
    std::filesystem::remove(FilePath(), ec);
    // Marks the folder as already read, so the next Sync returns at once and keeps the fresh
    // state.
    loadedFrom_ = FilePath();
    life_ = std::make_shared<int>(0);
}

}  // namespace engine
