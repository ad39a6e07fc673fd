#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Notifications.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

Notification Note(const std::string& title, std::chrono::system_clock::time_point when) {
    Notification n;
    n.title = title;
    n.text = "text";
    n.fireTime = when;
    return n;
}

TEST(NotificationsTest, ChannelsRegisterOncePerId) {
    auto& n = Notifications::Get();
    n.RegisterChannel({"Daily", "Daily", "Daily", NotificationImportance::High});
    n.RegisterChannel({"Weekly", "Weekly", "Weekly", NotificationImportance::High});
    n.RegisterChannel({"Daily", "Daily", "again", NotificationImportance::High});
    auto channels = n.Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].description, "again");
}

TEST(NotificationsTest, DueNotificationsFireInTimeOrderAndCancelledOnesNever) {
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    Time::SetClock([&] { return now; });
    auto& n = Notifications::Get();
    std::vector<std::string> got;
    n.onReceived = [&](const ReceivedNotification& r) {
        got.push_back(r.notification.title + "/" + r.channel);
    };

    int a = n.Schedule(Note("later", now + 2h), "Weekly");
    int b = n.Schedule(Note("sooner", now + 1h), "Daily");
    int c = n.Schedule(Note("cancelled", now + 1h), "Monthly");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    n.Cancel(c);
    test::StepFrames(2);
    EXPECT_TRUE(got.empty());

    now += 3h;
    test::StepFrames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"sooner/Daily", "later/Weekly"}));
    EXPECT_TRUE(Notifications::StandIn().pending().empty());
}

TEST(NotificationsTest, CancelAllAndOpeningIntent) {
    auto& s = Notifications::StandIn();
    auto& n = Notifications::Get();
    EXPECT_FALSE(n.LastNotificationIntent());
    int id = n.Schedule(Note("x", Time::Now() + 1h), "Daily");
    n.CancelAll();
    EXPECT_TRUE(s.pending().empty());
    EXPECT_EQ(s.cancelled(), (std::vector<int>{id}));

    s.SetOpeningIntent(ReceivedNotification{7, "ThreeDaily", {}});
    ASSERT_TRUE(n.LastNotificationIntent());
    EXPECT_EQ(n.LastNotificationIntent()->channel, "ThreeDaily");
}

}  // namespace
