#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Notifications.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "services/NotificationsManager.h"
#include "tests/support/TestSupport.h"

namespace {

using QVPlugins::NotificationsManager;
using Type = NotificationsManager::NotificationType;

std::tm Local(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

// The temporary folder is a member, so it still exists when TearDown closes the Prefs file inside
// it.
class NotificationsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db"))); }
    void TearDown() override { engine::Prefs::Close(); }

    // Freezes the clock: the lambda holds one time point, so each reading gives the same minute
    // until the next call, however many frames are stepped.
    void At(int year, int month, int day, int hour, int minute) {
        auto t = test::LocalTime(year, month, day, hour, minute, 0);
        engine::Time::SetClock([t] { return t; });
    }
    // The single frame lets the new component do its start-up work, which includes cancelling old
    // notifications and registering channels, before the test looks at the results.
    NotificationsManager* Start() {
        auto* m = engine::SceneObject::Create("NotificationsManager")->AddComponent<NotificationsManager>();
        test::StepFrames(1);
        return m;
    }
    // As if the process ended and the game was started again, the stand-in's stored list included.
    void Restart() {
        engine::World::Reset();
        NotificationsManager::ResetStatics();
        // Closing and reopening the same file leaves the next Start only what was really stored;
        // the world and the statics are already gone by then.
        engine::Prefs::Close();
        ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
        engine::Notifications::StandIn().Reload();
    }
    std::vector<engine::ReceivedNotification> Pending() { return engine::Notifications::StandIn().pending(); }
    static std::vector<std::string> Channels(const std::vector<engine::ReceivedNotification>& list) {
        std::vector<std::string> out;
        for (const auto& n : list) out.push_back(n.channel);
        return out;
    }

    test::TempDir data;
};

TEST_F(NotificationsTest, APauseSchedulesEachTypeAtItsTimeAndAResumeCancelsThem) {
    struct Case {
        int hour, minute;
        std::vector<std::string> channels;  // in the order of the list resource
    };
    // The daily notification is due at 00:05 of the current day and is left out once that has
    // passed. At 23:00 it is long gone, at 00:03 it is two minutes ahead, at 00:05 it still
    // counts, and at 00:06 it is dropped. The other three lie days ahead and are scheduled in each
    // row.
    const Case cases[] = {
        {23, 0, {"ThreeDaily", "Weekly", "Monthly"}},
        {0, 3, {"Daily", "ThreeDaily", "Weekly", "Monthly"}},
        {0, 5, {"Daily", "ThreeDaily", "Weekly", "Monthly"}},
        {0, 6, {"ThreeDaily", "Weekly", "Monthly"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        engine::Notifications::StandIn().Reset();
        At(2026, 3, 10, c.hour, c.minute);
        NotificationsManager* m = Start();
        engine::World::SendApplicationPause(true);
        auto pending = Pending();
        ASSERT_EQ(Channels(pending), c.channels);
        for (const auto& n : pending) {
            std::tm tm = Local(n.notification.fireTime);
            int days = n.channel == "Daily"        ? 0
                       : n.channel == "ThreeDaily" ? 3
                       : n.channel == "Weekly"     ? 7
                                                   : 30;
            std::tm want = test::LocalTm(2026, 3, 10 + days, n.channel == "Daily" ? 0 : 10,
                                         n.channel == "Daily" ? 5 : 0, 0);
            // mktime normalises days past the end of a month: the monthly case asks for 10 + 30 =
            // 40 March, which becomes 9 April. Without this step the day and month comparisons
            // below would fail.
            std::time_t wantT = std::mktime(&want);
            std::tm wantTm{};
            localtime_r(&wantT, &wantTm);
            EXPECT_EQ(tm.tm_mday, wantTm.tm_mday) << n.channel;
            EXPECT_EQ(tm.tm_mon, wantTm.tm_mon) << n.channel;
            EXPECT_EQ(tm.tm_hour, wantTm.tm_hour) << n.channel;
            EXPECT_EQ(tm.tm_min, wantTm.tm_min) << n.channel;
            EXPECT_EQ(n.notification.color, 0xFF4A8AFFu);
            EXPECT_TRUE(n.notification.bigTextStyle);
            EXPECT_EQ(n.notification.smallIcon, "notif_icon_sml");
            EXPECT_EQ(n.notification.largeIcon, "notif_icon_lrg");
            EXPECT_FALSE(n.notification.title.empty());
        }
        std::vector<int> ids;
        for (const auto& n : pending) ids.push_back(n.id);
        // The stored text is a compact JSON array of the ids in pending order, so a changed order
        // or added spaces would fail here.
        EXPECT_EQ(engine::Prefs::GetString("QVNotificationIDs"), nlohmann::json(ids).dump());

        engine::World::SendApplicationPause(false);
        EXPECT_TRUE(Pending().empty());
        EXPECT_TRUE(NotificationsManager::NotificationIDS()->empty());
        // The manager and its statics must go before the next row, or the old object would receive
        // the next pause as well.
        engine::World::DestroyImmediate(m->sceneObject());
        NotificationsManager::ResetStatics();
    }
}

TEST_F(NotificationsTest, WhatTheLastPauseScheduledIsCancelledAtTheNextStart) {
    At(2026, 3, 10, 23, 0);
    Start();
    engine::World::SendApplicationPause(true);
    auto scheduled = Pending();
    ASSERT_EQ(scheduled.size(), 3u);

    Restart();  // the process ended while in the background
    ASSERT_EQ(Pending().size(), 3u) << "the device keeps what was scheduled";
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(Pending().empty());
    const auto& cancelled = engine::Notifications::StandIn().cancelled();
    // An empty pending list alone would not show how it was emptied, so each id must also appear
    // among the cancelled ones and in the log.
    for (const auto& n : scheduled) {
        EXPECT_NE(std::find(cancelled.begin(), cancelled.end(), n.id), cancelled.end());
        EXPECT_TRUE(
            log.Contains("NotificationManager:/ Cancelling notification: \"" + std::to_string(n.id) + "\""));
    }
}

TEST_F(NotificationsTest, MuteStopsSchedulingButNotCancelling) {
    // At 00:03 all four types are still ahead, so an empty list after the muted pause can only
    // come from the mute.
    At(2026, 3, 10, 0, 3);
    Start();
    NotificationsManager::NotificationsMute(true);
    EXPECT_EQ(engine::Prefs::GetInt("QVNotificationMute"), 1);
    engine::World::SendApplicationPause(true);
    EXPECT_TRUE(Pending().empty());
    NotificationsManager::NotificationsMute(false);
    // This pause follows another with no resume between them, and the list still holds four
    // entries.
    engine::World::SendApplicationPause(true);
    EXPECT_EQ(Pending().size(), 4u);
    engine::World::SendApplicationPause(false);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(NotificationsTest, ChannelsAreRegisteredOnceAndUnknownTypesNeverFire) {
    // Registered before Start, so this channel takes index 0 and the manager finds it present. A
    // total of four shows that no second Weekly channel was added, and the loop starts at 1
    // because this one keeps its Low importance.
    engine::Notifications::StandIn().RegisterChannel(
        {"Weekly", "Weekly (kept)", "", engine::NotificationImportance::Low});
    At(2026, 3, 10, 0, 1);
    NotificationsManager* m = Start();
    auto channels = engine::Notifications::StandIn().Channels();
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_EQ(channels[0].name, "Weekly (kept)") << "a registered channel is left as it is";
    for (size_t i = 1; i < channels.size(); ++i)
        EXPECT_EQ(channels[i].importance, engine::NotificationImportance::High);

    (void)m;
    // A type outside the four has the smallest time, which is always past.
    EXPECT_EQ(NotificationsManager::GetNotificationTime(static_cast<Type>(9)),
              std::chrono::system_clock::time_point::min());
}

TEST_F(NotificationsTest, OldSystemsLoseEmojiFromTheTexts) {
    // Only the emoji bytes go; the spaces on both sides stay, which leaves two in a row.
    EXPECT_EQ(NotificationsManager::StripEmoji("Come \xF0\x9F\x90\xB1 back"), "Come  back");
    EXPECT_EQ(NotificationsManager::StripEmoji("Meow!\xF0\x9F\x98\xBF now"), "Meow! now");
    EXPECT_EQ(NotificationsManager::StripEmoji("\xF0\x9F\x92\xB0"), "");

    engine::NativeBridge::StandIn().SetSdkLevel(22);
    At(2026, 3, 10, 12, 0);
    NotificationsManager* m = Start();
    EXPECT_FALSE(m->allowEmojis);
    // Any byte of 0x80 or above belongs to a non-ASCII character. The loop variable must be
    // unsigned, since a signed char would turn such bytes negative and let them pass.
    for (const auto& [type, list] : m->notificationDictionary)
        for (const auto& n : list)
            for (unsigned char ch : n.header + n.message) EXPECT_LT(ch, 0x80) << n.header;

    test::ResetAll();
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    engine::NativeBridge::StandIn().SetSdkLevel(23);
    m = Start();
    EXPECT_TRUE(m->allowEmojis);
    bool kept = false;
    // 0xF0 is the lead byte of four-byte UTF-8 sequences, which the emoji above use. One hit in
    // any text is enough, as not every text needs an emoji.
    for (const auto& [type, list] : m->notificationDictionary)
        for (const auto& n : list) kept = kept || (n.header + n.message).find('\xF0') != std::string::npos;
    EXPECT_TRUE(kept) << "newer systems show the texts unchanged";
}

}  // namespace
