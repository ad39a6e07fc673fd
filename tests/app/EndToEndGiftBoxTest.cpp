// Gift boxes bought in the shop and in character select through the game's executable, by taps and
// the back key, in every order: each box paid for is opened at once or stays owed for the next run
// end, and prefs.db, read after the process, holds the boxes owed and the coins left.
#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
namespace {

// The taps of one purchase, starting at a frame; each returns the frame after it.
struct Flow {
    std::string script;
    int frame = 40;

    Flow& Tap(const std::string& name, int after = 10) {
        script += std::to_string(frame) + " tap " + name + "\n";
        frame += after;
        return *this;
    }
    Flow& Back(int after = 60) {
        script += std::to_string(frame) + " key tap Escape\n";
        frame += after;
        return *this;
    }
    // From the title: a box of character select, from the token panel of a cat not yet earned.
    Flow& CharacterSelectBox(bool open) {
        Tap("Characters", 60).Tap("Character6").Tap("buyBtn", 20);
        Tap("tokenPanelGiftBoxBtn", 50);
        return open ? Tap("tapBtn", 90).Tap("ContinueButton", 40) : Back();
    }
    // From the title: a box of the shop, at the end of its list.
    Flow& ShopBox(bool open) {
        Tap("MenuMain2/MenuMain2Panel/BottomPanel/Shop", 60);
        for (int i = 0; i < 12; ++i) Tap("DownArrow", 8);
        Tap("PrizeBuyBtn", 50);
        return open ? Tap("tapBtn", 90).Tap("ContinueButton", 40) : Back();
    }
    // Back to the title from the shop or from character select (each slides away first).
    Flow& ToTitle(const std::string& backButton) { return Tap(backButton, 50); }
};

// The coins the boxes' prizes paid, from the prizes the game logged.
int PrizeCoins(const std::string& log) {
    const std::pair<const char*, int> prizes[] = {
        {"MenuGiftBox: SmallCoins", 500}, {"MenuGiftBox: BigCoins", 5000}, {"MenuGiftBox: Jackpot", 100000}};
    int coins = 0;
    for (const auto& [line, amount] : prizes)
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            coins += amount;
    return coins;
}

int BoxesOpened(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("MenuGiftBox: "); at != std::string::npos;
         at = log.find("MenuGiftBox: ", at + 1))
        ++n;
    return n;
}

TEST(EndToEndGiftBox, EveryBoxPaidForIsOpenedOrStaysOwedWhateverTheOrderOfPurchases) {
    const std::string shopBack = "MenuShop/MenuShopPanel/BottomPanel/Back";
    const std::string catsBack = "BackButton";
    struct Case {
        const char* name;
        std::function<void(Flow&)> taps;
        int paid;    // boxes bought
        int opened;  // boxes opened at once
        int owed;    // boxes left for the next run end
    };
    const Case cases[] = {
        {"open at once in character select", [](Flow& f) { f.CharacterSelectBox(true); }, 1, 1, 0},
        {"leave character select's box before the tap", [](Flow& f) { f.CharacterSelectBox(false); }, 1, 0,
         1},
        {"a shop box waits, then character select's is opened",
         [&](Flow& f) { f.ShopBox(false).ToTitle(shopBack).CharacterSelectBox(true); }, 2, 1, 1},
        {"character select's box waits, then the shop's is opened",
         [&](Flow& f) { f.CharacterSelectBox(false).ToTitle(catsBack).ShopBox(true); }, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data;
        e2e::SeedPlayer(data, [] { SaveData::SetCoins(20000); });
        Flow flow;
        c.taps(flow);
        e2e::Played played = e2e::Play(data, "--frames " + std::to_string(flow.frame + 20), flow.script);
        ASSERT_EQ(played.status, 0) << played.log;
        EXPECT_TRUE(played.everyTapFound()) << played.log;
        EXPECT_EQ(BoxesOpened(played.log), c.opened) << played.log;
        const int coins = 20000 - c.paid * SaveData::GiftBoxCost + PrizeCoins(played.log);
        e2e::WithPrefs(data, [&] {
            EXPECT_EQ(SaveData::UnopenedBoxes(), c.owed);
            EXPECT_EQ(SaveData::Coins(), coins);
        });
    }
}

}  // namespace
#endif
