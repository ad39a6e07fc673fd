// A cat bought in character select through the game's executable, by taps on names; the next
// process opens character select on that cat and its play button runs it. prefs.db, read through
// the game's save code, keeps the purchase, the choice and the balance.
#include "menus/MenuCharacterSelect.h"
#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
namespace {

TEST(EndToEndCharacter, ACatBoughtWithCoinsIsTheOneTheNextProcessRuns) {
    test::TempDir data;
    e2e::SeedPlayer(data, [] { SaveData::SetCoins(10000 + 321); });

    // The title's buttons slide in, Characters slides the title away and the cats slide in.
    e2e::Played first = e2e::Play(data, "--frames 150",
                                  "40 tap Characters\n"
                                  "100 tap Character2\n"
                                  "110 tap buyBtn\n");
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_TRUE(first.everyTapFound()) << first.log;
    EXPECT_EQ(first.summary["menu"], "MenuCharacterSelect");
    EXPECT_EQ(first.summary["bank"], "321") << "the second cat costs 10000";
    EXPECT_NE(test::ReadFile(data.File("analytics.jsonl")).find(R"("Purchase","parameter":"Character")"),
              std::string::npos);

    // The next process: character select shows the bought cat, and its play button starts the run.
    e2e::Played second = e2e::Play(data, "--frames 250",
                                   "40 tap Characters\n"
                                   "120 tap EquipButton\n");
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_TRUE(second.everyTapFound()) << second.log;
    EXPECT_EQ(second.summary["state"], "Playing");
    EXPECT_EQ(second.summary["menu"], "MenuPlay");
    EXPECT_EQ(second.summary["run_cat"], "1");
    EXPECT_EQ(second.summary["bank"], "321");

    e2e::WithPrefs(data, [] {
        EXPECT_TRUE(MenuCharacterSelect::IsOwned(1));
        EXPECT_FALSE(MenuCharacterSelect::IsOwned(2));
        EXPECT_EQ(SaveData::CurrentCharacter(), 1);
        EXPECT_EQ(SaveData::Coins(), 321);
    });
}

}  // namespace
#endif
