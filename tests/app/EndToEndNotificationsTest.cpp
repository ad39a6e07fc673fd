// Reminders scheduled when the game loses focus, through the game's executable: the store's purchase
// dialog covers the game (focus lost, paused as on a phone) and the process ends there, as an app
// killed in the background. notifications.json in the data folder then holds one reminder per type
// whose time is still ahead, and prefs.db their ids. The next process cancels them at its start; the
// player buys through the dialog this time, and the focus coming back cancels what its loss scheduled.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/platform/Notifications.h"
#include "services/NotificationsManager.h"
#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
namespace {

using QVPlugins::NotificationsManager;

struct Scheduled {
    std::vector<engine::ReceivedNotification> pending;
    std::vector<int> storedIds;  // "QVNotificationIDs" in prefs.db
};

// What the data folder holds, read through the game's own notification and prefs code.
Scheduled ReadScheduled(const test::TempDir& data) {
    Scheduled s;
    e2e::WithPrefs(data, [&] {
        engine::Notifications::StandIn().Reload();
        s.pending = engine::Notifications::StandIn().pending();
        NotificationsManager::ResetStatics();
        for (int id : *NotificationsManager::NotificationIDS()) s.storedIds.push_back(id);
        NotificationsManager::ResetStatics();
    });
    return s;
}

// The loading scene (which sets up the notifications) hands over to the title at about frame 210.
const std::string kToTheDialog =
    "300 tap MenuMain2/MenuMain2Panel/BottomPanel/Shop\n"
    "360 tap MoreCoins\n"
    "420 tap coinBtn1\n";

TEST(EndToEndNotifications, LosingFocusSchedulesOnePerTypeAndTheReturnOrTheNextStartCancelsThem) {
    test::TempDir data;
    e2e::SeedPlayer(data, [] {});
    // The dialog waits for the player's answer, as in a window.
    const std::string args = "--scene Loading --set services.store_dialog=viewer ";

    e2e::Played away = e2e::Play(data, args + "--frames 460", kToTheDialog);
    ASSERT_EQ(away.status, 0) << away.log;
    EXPECT_TRUE(away.everyTapFound()) << away.log;
    EXPECT_EQ(away.summary["bank"], "0") << "nothing bought yet";

    // Every type of the list whose next time is ahead: at most one of each.
    std::set<std::string> expected;
    for (auto type :
         {NotificationsManager::NotificationType::Daily, NotificationsManager::NotificationType::ThreeDaily,
          NotificationsManager::NotificationType::Weekly, NotificationsManager::NotificationType::Monthly})
        if (NotificationsManager::GetNotificationTime(type) >= std::chrono::system_clock::now())
            expected.insert(NotificationsManager::TypeName(type));
    Scheduled s = ReadScheduled(data);
    std::set<std::string> channels;
    std::vector<int> ids;
    for (const auto& n : s.pending) {
        channels.insert(n.channel);
        ids.push_back(n.id);
        EXPECT_FALSE(n.notification.title.empty()) << n.channel;
        EXPECT_EQ(
            std::chrono::time_point_cast<std::chrono::seconds>(n.notification.fireTime),
            std::chrono::time_point_cast<std::chrono::seconds>(NotificationsManager::GetNotificationTime(
                n.channel == "Daily"        ? NotificationsManager::NotificationType::Daily
                : n.channel == "ThreeDaily" ? NotificationsManager::NotificationType::ThreeDaily
                : n.channel == "Weekly"     ? NotificationsManager::NotificationType::Weekly
                                            : NotificationsManager::NotificationType::Monthly)))
            << n.channel;
    }
    EXPECT_EQ(channels, expected);
    EXPECT_EQ(s.pending.size(), expected.size());
    EXPECT_TRUE(channels.count("ThreeDaily") && channels.count("Weekly") && channels.count("Monthly"));
    EXPECT_EQ(s.storedIds, ids) << "the ids of what is pending, kept in prefs.db";

    // The next start cancels what the last pause scheduled; the purchase dialog's return cancels the rest.
    e2e::Played back =
        e2e::Play(data, args + "--frames 540", kToTheDialog + "480 tap ServiceOverlays/StoreDialog/Buy\n");
    ASSERT_EQ(back.status, 0) << back.log;
    EXPECT_TRUE(back.everyTapFound()) << back.log;
    for (int id : ids)
        EXPECT_TRUE(
            back.logged("NotificationManager:/ Cancelling notification: \"" + std::to_string(id) + "\""))
            << id;
    EXPECT_EQ(back.summary["menu"], "MenuPurchases");
    EXPECT_EQ(back.summary["bank"], "6000") << "the small coin pack";

    Scheduled after = ReadScheduled(data);
    EXPECT_TRUE(after.pending.empty()) << after.pending.size() << " still pending";
    // The emptied list reaches prefs.db only with the next scheduling: it names this pause's ids.
    ASSERT_EQ(after.storedIds.size(), ids.size());
    EXPECT_GT(*std::min_element(after.storedIds.begin(), after.storedIds.end()),
              *std::max_element(ids.begin(), ids.end()));
    e2e::WithPrefs(data, [] { EXPECT_EQ(SaveData::Coins(), 6000); });
}

}  // namespace
#endif
