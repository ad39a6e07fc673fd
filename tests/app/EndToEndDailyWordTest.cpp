// The daily word through the game's executable: a player with two letters of "Cat" found today runs
// (the test bot steers, the script jumps, since letters float a jump above the track) and catches the
// last letter; the first day's prize, 500 coins, is paid at once. The offer's ring runs out after
// the crash, the run's coins are collected by taps and the rewards screen's daily tab opens. The next
// process keeps the prize and the finished day.
#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
namespace {

TEST(EndToEndDailyWord, TheLastLetterCaughtInARunPaysTheDaysPrizeAndTheDayIsKept) {
    test::TempDir data;
    e2e::SeedPlayer(data, [] {
        SaveData::SetCompletedResTutorial(true);  // the revive offer rings and gives up by itself
        engine::Prefs::SetString("CurrentWord", "Cat");
        engine::Prefs::SetInt("NumLetters", 2);
        engine::Prefs::SetInt("CurrentDay", 0);
    });

    // With this seed the last letter comes up between frames 4000 and 5000 and the cat crashes
    // soon after; the run end is up by frame 5300.
    std::string script;
    for (int f = 60; f < 5000; f += 45) script += std::to_string(f) + " swipe up\n";
    script +=
        "5300 tap ServiceOverlays/Interstitial/Close\n"
        "5500 tap collectCoinsBtn\n"
        "5560 tap HomeButton\n"
        "5620 tap Daily\n"
        "5680 tap DailyTask\n";
    e2e::Played first = e2e::Play(data, "--autoplay --bot --seed 24 --frames 5750", script);
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_TRUE(first.everyTapFound()) << first.log;
    EXPECT_TRUE(first.logged("Current Day = 0")) << "the word was completed on the streak's first day";
    EXPECT_EQ(first.summary["crashes"], "1");
    EXPECT_EQ(first.summary["revivals"], "0");
    EXPECT_EQ(first.summary["menu"], "MenuMissions");
    const int runCoins = std::stoi(first.summary["coins"]);
    ASSERT_GT(runCoins, 0);
    EXPECT_EQ(first.summary["bank"], std::to_string(500 + runCoins)) << "the prize and the run's coins";

    e2e::Played second = e2e::Play(data, "--frames 160", "40 tap Daily\n100 tap DailyTask\n");
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_TRUE(second.everyTapFound()) << second.log;
    EXPECT_EQ(second.summary["menu"], "MenuMissions");
    EXPECT_EQ(second.summary["bank"], first.summary["bank"]);
    EXPECT_FALSE(second.logged("out of range")) << second.log;

    e2e::WithPrefs(data, [&] {
        EXPECT_EQ(SaveData::Coins(), 500 + runCoins);
        EXPECT_EQ(engine::Prefs::GetInt("CurrentDay", -1), 1) << "one day of the streak done";
        // A new word waits for tomorrow, with nothing found yet.
        EXPECT_EQ(engine::Prefs::GetInt("NumLetters", -1), 0);
        EXPECT_FALSE(engine::Prefs::GetString("CurrentWord", "").empty());
    });
}

}  // namespace
#endif
