/*
 * Schedules, cancels and receives notifications under a clock the tests control, and checks that
 * pending ones survive a reload from their file. Due notifications are delivered while frames are
 * stepped, so time has to be moved first and frames stepped after.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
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
    // The repeated id replaces the first entry's details and keeps its place, so two channels
    // remain.
    n.RegisterChannel({"Daily", "Daily", "again", NotificationImportance::High});
    auto channels = n.Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].description, "again");
}

TEST(NotificationsTest, DueNotificationsFireInTimeOrderAndCancelledOnesNever) {
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    // The clock reads the local variable by reference, so adding to now later moves time for the
    // service as well.
    Time::SetClock([&] { return now; });
    auto& n = Notifications::Get();
    std::vector<std::string> got;
    n.onReceived = [&](const ReceivedNotification& r) {
        got.push_back(r.notification.title + "/" + r.channel);
    };

    // The later one is scheduled first and gets the lower id, so delivery by id would give the
    // wrong order.
    int a = n.Schedule(Note("later", now + 2h), "Weekly");
    int b = n.Schedule(Note("sooner", now + 1h), "Daily");
    int c = n.Schedule(Note("cancelled", now + 1h), "Monthly");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    n.Cancel(c);
    test::StepFrames(2);
    EXPECT_TRUE(got.empty());

    // Both remaining notifications fall due in one jump and must still arrive by fire time. The
    // cancelled one shared the earlier time.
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
    // The list of cancelled ids also records those removed by CancelAll.
    EXPECT_EQ(s.cancelled(), (std::vector<int>{id}));

    s.SetOpeningIntent(ReceivedNotification{7, "ThreeDaily", {}});
    ASSERT_TRUE(n.LastNotificationIntent());
    EXPECT_EQ(n.LastNotificationIntent()->channel, "ThreeDaily");
}

}  // namespace

namespace {

TEST(NotificationsTest, ScheduledNotificationsOutliveTheProcessAndABrokenFileIsDropped) {
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    Time::SetClock([&] { return now; });
    auto& s = Notifications::StandIn();
    Notification n = Note("back soon", now + 5h);
    n.color = 0xFF4A8AFFu;
    n.smallIcon = "small";
    int first = s.Schedule(n, "Weekly");
    // The highest id goes to a notification that is then cancelled. The next id must still be
    // greater after the reload, so the pending entries alone are not enough to work it out.
    int second = s.Schedule(Note("gone", now + 6h), "Daily");
    s.Cancel(second);

    s.Reload();  // a new process
    ASSERT_EQ(s.pending().size(), 1u);
    // Refers into the pending list, so it is read before the Schedule call below can move the
    // entries.
    const ReceivedNotification& kept = s.pending()[0];
    EXPECT_EQ(kept.id, first);
    EXPECT_EQ(kept.channel, "Weekly");
    EXPECT_EQ(kept.notification.title, "back soon");
    EXPECT_EQ(kept.notification.fireTime, now + 5h);
    EXPECT_EQ(kept.notification.color, 0xFF4A8AFFu);
    EXPECT_EQ(kept.notification.smallIcon, "small");
    EXPECT_GT(s.Schedule(Note("new", now + 1h), "Daily"), second) << "ids are never reused";

    // Three kinds of damage: text that is not JSON, an id of the wrong type, and an array where an
    // object is expected. Each must leave an empty list and a warning.
    for (const char* broken : {"{not json", R"({"pending":[{"id":"x"}]})", "[]"}) {
        SCOPED_TRACE(broken);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before Reload reads it.
        std::ofstream(NotificationsStandIn::FilePath(), std::ios::trunc) << broken;
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check.
        LogCapture log;
        s.Reload();
        EXPECT_TRUE(s.pending().empty());
        EXPECT_TRUE(log.Contains("Notifications: ", LogType::Warning));
    }
}

}  // namespace
