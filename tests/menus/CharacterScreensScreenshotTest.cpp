// The cat selection screen's purchase states in a real window (under Xvfb in the suite), reached
// from the title by taps: a locked cat sold for coins with its price, a token cat without the
// tokens (the token panel) and with them (the unlock question), and a cat too dear for the coins
// held, which leads to the store page. Each is checked in the draw list and kept beside the build
// (character-*.png).
#include <string>

#include "menus/MenuCharacterSelect.h"
#include "menus/MenuPurchases.h"
#include "menus/NMenuManager.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;

class CharacterScreens : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::Coins();
        SaveData::SetCoins(coins);
        SaveData::SetTokenOne(tokens);
    }
    // Title -> Cats, then the cat of that number (1 to 12) picked.
    MenuCharacterSelect* Pick(int cat) {
        Step(40);
        Tap("Characters", 40);
        MenuCharacterSelect* menu = NMenuManager::Manager->m_MenuCharacterSelect;
        EXPECT_EQ(NMenuManager::Manager->Top(), menu);
        Tap("Character" + std::to_string(cat), 30);
        return menu;
    }
    // The picked cat's name and story on the info panel, the buy button with its price.
    void ExpectInfo(MenuCharacterSelect* menu, int cat, const std::string& price) {
        const auto& info = MenuCharacterSelect::Cats[static_cast<size_t>(cat - 1)];
        ExpectText(menu->nameTxt, info.name);
        ExpectText(menu->descriptionTxt, info.description);
        ExpectButton(menu->buyBtn);
        ExpectText(menu->costTxt, price);
        EXPECT_FALSE(test::Overlap(Bounds(menu->nameTxt), Bounds(menu->descriptionTxt)));
        EXPECT_GT(Bounds(menu->descriptionTxt).y, Bounds(menu->buyBtn).yMax() - 0.5f)
            << "the story above the button";
    }
    int coins = 0;
    int tokens = 0;
};

TEST_F(CharacterScreens, ALockedCatShowsItsPriceAndTooFewCoinsLeadToTheStore) {
    MenuCharacterSelect* menu = Pick(2);
    Shot("character-locked");
    ExpectInfo(menu, 2, "10000");
    EXPECT_FALSE(menu->selected->activeInHierarchy()) << "not the equipped cat";
    Tap("buyBtn", 80);
    MenuPurchases* store = NMenuManager::Manager->m_MenuPurchases;
    ASSERT_EQ(NMenuManager::Manager->Top(), store);
    ExpectText(store->title, "GET COINS");
    EXPECT_EQ(SaveData::CurrentCharacter(), 0);
}

TEST_F(CharacterScreens, ATokenCatWithoutTheTokensOffersAGiftBox) {
    MenuCharacterSelect* menu = Pick(6);
    ExpectInfo(menu, 6, "15");
    ExpectDrawn({menu->tokenValueText});
    Tap("buyBtn", 30);
    Shot("character-tokens");
    ASSERT_TRUE(menu->tokenPanel->activeInHierarchy());
    ExpectText(LabelUnder(menu->tokenPanel, "Title"), "Not enough tokens!");
    ExpectText(LabelUnder(menu->tokenPanel, "Hint"), "Gift boxes hold cat tokens.\nBuy one?");
    ExpectButton(menu->tokenPanelGiftBoxBtn);
    ExpectText(LabelUnder(menu->tokenPanelGiftBoxBtn->sceneObject(), "Price"),
               std::to_string(SaveData::GiftBoxCost));
    ExpectButton(menu->tokenPanelCloseBtn);
    EXPECT_FALSE(Tappable("EquipButton")) << "the panel stands over the screen";
    Tap("tokenPanelCloseBtn", 20);
    EXPECT_FALSE(menu->tokenPanel->activeInHierarchy());
}

class CharacterWithTokens : public CharacterScreens {
protected:
    CharacterWithTokens() { tokens = 20; }
};

TEST_F(CharacterWithTokens, ATokenCatWithTheTokensAsksBeforeUnlocking) {
    MenuCharacterSelect* menu = Pick(6);
    Tap("buyBtn", 30);
    Shot("character-unlock");
    ASSERT_TRUE(menu->unlockConfirmPanel->activeInHierarchy());
    ExpectText(menu->unlockConfirmText, "Use 15     \nto unlock Cat");
    ExpectButton(menu->unlockConfirmBtn, "UNLOCK");
    ExpectButton(menu->unlockConfirmCancleBtn, "CANCEL");
    EXPECT_FALSE(test::Overlap(Bounds(menu->unlockConfirmBtn), Bounds(menu->unlockConfirmCancleBtn)));
    EXPECT_GT(Bounds(menu->unlockConfirmText).y, Bounds(menu->unlockConfirmBtn).yMax());
    Tap("unlockConfirmBtn", 30);
    EXPECT_EQ(SaveData::CurrentCharacter(), 5);
    EXPECT_EQ(SaveData::TokenOne(), 5);
    EXPECT_FALSE(menu->unlockConfirmPanel->activeInHierarchy());
}

}  // namespace
