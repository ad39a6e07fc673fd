// The whole game by taps, through its executable, across a restart: a player past the tutorial buys a
// coin pack on the store page from the title's shop, spends some of it on a shop upgrade, plays, pauses,
// resumes, pauses again, goes back to the title through the pause menu's question, and quits. The next
// process on the same data folder opens on the title with what the first one saved, read from its summary
// line and from prefs.db through the game's own prefs code.
#include <fstream>
#include <string>

#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
using e2e::Play;
using e2e::Played;
using e2e::WithPrefs;

TEST(EndToEndFlow, AStorePackAndAShopUpgradeBoughtByTapsOutliveARunAndTheRestart) {
    test::TempDir data;
    // Past the tutorial: the title shows its shop and cats buttons only then.
    int magnet = -1;
    WithPrefs(data, [&] {
        SaveData::SetCompletedTutorial(true);
        magnet = SaveData::Magnet();
    });

    const std::string script = data.File("flow.txt");
    std::ofstream(script) << "# the title's buttons slide in first; each menu slides in after its tap\n"
                             "40 tap MenuMain2/MenuMain2Panel/BottomPanel/Shop\n"
                             "100 tap MoreCoins\n"
                             "160 tap coinBtn1\n"
                             "200 tap MenuPurchases/MenuPurchasesPanel/BottomPanel/Back\n"
                             "# the magnet's first upgrade, 250 coins\n"
                             "250 tap powerUp1/buyBtn\n"
                             "290 tap MenuShop/MenuShopPanel/BottomPanel/Back\n"
                             "330 tap TapToPlay\n"
                             "# 20 m into the run, where the pause button comes back after a resume\n"
                             "640 tap PauseButton\n"
                             "680 tap ResumeButton\n"
                             "# after the 3-2-1 countdown\n"
                             "900 tap PauseButton\n"
                             "# the message box asks first\n"
                             "940 tap HomeButton\n"
                             "980 tap ButtonYes\n";
    Played first = Play(data, "--frames 1060 --script " + script);
    ASSERT_EQ(first.status, 0) << first.log;
    // The second pause button is there only once the resume's countdown is over with the run going on.
    EXPECT_TRUE(first.everyTapFound()) << first.log;
    EXPECT_EQ(first.summary["state"], "MainMenu");
    EXPECT_EQ(first.summary["menu"], "MenuMain2");
    // The small coin pack, bought headless without a question, less the upgrade; the run left for the
    // title keeps no coins.
    EXPECT_EQ(first.summary["bank"], "5750");
    EXPECT_EQ(first.summary["gems"], "5");

    Played second = Play(data, "--frames 40");
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_EQ(second.summary["state"], "MainMenu");
    EXPECT_EQ(second.summary["menu"], "MenuMain2");
    EXPECT_EQ(second.summary["bank"], first.summary["bank"]);
    EXPECT_EQ(second.summary["gems"], first.summary["gems"]);

    WithPrefs(data, [&] {
        EXPECT_EQ(SaveData::Coins(), 5750);
        EXPECT_EQ(SaveData::Magnet(), magnet + 1);
        EXPECT_EQ(SaveData::Gems(), 5);
        EXPECT_TRUE(SaveData::CompletedTutorial());
    });
}
#endif
