// A run's end through the game's executable, by taps on names: the cat (nobody steers it) crashes
// into the seeded track, takes the free first revive, crashes again and pays two gems for the
// second, crashes a third time and lets the offer's ring run out; the run-end menu opens under the
// waiting gift box, which is opened, the interstitial is closed, the run's coins are collected and
// the title comes back. The next process keeps the coins, the gems left and the box's prize.
#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
namespace {

// What the player owns besides the run's coins and the gems left: what a gift box can pay.
int Prizes() {
    return SaveData::Helmet() + SaveData::SuperBoost() + SaveData::TokenOne() + SaveData::TokenTwo() +
           SaveData::TokenThree();
}

TEST(EndToEndRunEnd, CrashReviveRunEndCollectAndGiftBoxByTapsOutliveTheRestart) {
    test::TempDir data;
    int prizesBefore = -1;
    e2e::SeedPlayer(data, [&] {
        SaveData::SetGems(5);
        SaveData::SetUnopenedBoxes(1);
        prizesBefore = Prizes();
    });

    // Frames for the default seed: the crashes come at about 520, 1380 and 2200; each offer is up
    // some 100 frames later and rings for 180.
    const std::string script =
        "40 tap TapToPlay\n"
        "# the first revive ever is free and waits without a ring\n"
        "800 tap ButtonSaveMeBig\n"
        "# the second costs two gems, inside its ring\n"
        "1560 tap ButtonSaveMeBig\n"
        "# the third offer gives up by itself; the gift box comes over the run-end menu\n"
        "2850 tap tapBtn\n"
        "3000 tap ContinueButton\n"
        "# the run end's interstitial\n"
        "3050 tap ServiceOverlays/Interstitial/Close\n"
        "# once the tally has counted\n"
        "3250 tap collectCoinsBtn\n"
        "3310 tap HomeButton\n";
    e2e::Played first = e2e::Play(data, "--frames 3400", script);
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_TRUE(first.everyTapFound()) << first.log;
    EXPECT_EQ(first.summary["crashes"], "3");
    EXPECT_EQ(first.summary["revivals"], "2");
    EXPECT_EQ(first.summary["state"], "MainMenu");
    EXPECT_EQ(first.summary["menu"], "MenuMain2");
    EXPECT_EQ(first.summary["gems"], "3") << "the free revive, then one for two gems";
    EXPECT_TRUE(first.logged("DEATH SCREEN!"));
    EXPECT_TRUE(first.logged("MenuGiftBox: ")) << "the box paid";
    const int runCoins = std::stoi(first.summary["coins"]);
    ASSERT_GT(runCoins, 0);
    // A gift box pays tokens, boosts or coins; the bank holds the run's coins at least.
    EXPECT_GE(std::stoi(first.summary["bank"]), runCoins);

    e2e::Played second = e2e::Play(data, "--frames 40");
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_EQ(second.summary["menu"], "MenuMain2");
    EXPECT_EQ(second.summary["bank"], first.summary["bank"]);
    EXPECT_EQ(second.summary["gems"], "3");

    e2e::WithPrefs(data, [&] {
        EXPECT_EQ(SaveData::Coins(), std::stoi(first.summary["bank"]));
        EXPECT_EQ(SaveData::Gems(), 3);
        EXPECT_EQ(SaveData::UnopenedBoxes(), 0);
        EXPECT_TRUE(Prizes() > prizesBefore || SaveData::Coins() > runCoins) << "the box's prize was kept";
        EXPECT_GT(SaveData::BestScore(), 0.0f);
    });
}

}  // namespace
#endif
