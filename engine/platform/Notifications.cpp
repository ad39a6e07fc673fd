#include "engine/platform/Notifications.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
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

NotificationsStandIn::NotificationsStandIn() {
    ServiceQueue::AddTicker([this] { Tick(); });
}

void NotificationsStandIn::RegisterChannel(const NotificationChannel& channel) {
    for (auto& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    channels_.push_back(channel);
}

int NotificationsStandIn::Schedule(const Notification& notification, const std::string& channelId) {
    ServiceQueue::EnsureRunning();
    int id = nextId_++;
    pending_.push_back({id, channelId, notification});
    return id;
}

void NotificationsStandIn::Cancel(int id) {
    cancelled_.push_back(id);
    std::erase_if(pending_, [id](const ReceivedNotification& n) { return n.id == id; });
}

void NotificationsStandIn::CancelAll() {
    for (const auto& n : pending_) cancelled_.push_back(n.id);
    pending_.clear();
}

void NotificationsStandIn::Tick() {
    auto now = Time::Now();
    std::vector<ReceivedNotification> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->notification.fireTime <= now) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const ReceivedNotification& a, const ReceivedNotification& b) {
                         return a.notification.fireTime < b.notification.fireTime;
                     });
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
    life_ = std::make_shared<int>(0);
}

}  // namespace engine
