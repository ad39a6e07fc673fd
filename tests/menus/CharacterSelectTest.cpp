// The cat selection screen in the game scene "main" as the game builds it, driven by taps on
// objects by name: buying cats with coins, tokens and (in the regional variant) gems, the
// token panel's gift box, selecting, playing and the preview model in its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DisplayAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIWidgets.h"
#include "menus/FennicTitleCharacterManager.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPlay.h"
#include "menus/MenuPurchases.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "run/runner/GamePlayer.h"
#include "services/NativeManager.h"
#include "services/PluginInterface.h"
#include "services/QVConsentForm.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs character select inside the full game scene and checks its effects from outside: saved
// data, analytics events, sound cues, the menu stack and which named objects are active. SetUp
// loads the scene and finds the menu and its two rating panels. A test then sets its saved data,
// calls Open, taps objects by name and reads the results. Step drives both clocks by hand, so
// waits are frame counts at 60 a second. Saved data must be set before Open or before the tap that
// should read it, because the screen shows what it read at its last refresh.
class CharacterSelectTest : public testing::Test {
protected:
    // The resources path and the settings must be in place before the scenes are registered and
    // the main scene loads. The tutorial is marked complete before the load as well, so the scene
    // starts up with that already saved.
    void SetUp() override {
        previous_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Settings::Set("net.offline", "true");
        engine::Settings::Set("audio.backend", "silent");
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        Step(2);
        // The recorder wraps the handler already installed and passes each cue on to it, so the
        // game still reacts to cues while the test keeps a list. The handler may be empty, hence
        // the check before the call.
        auto wired = RunHooks::Cue;
        RunHooks::Cue = [this, wired](MenuCue cue) {
            cues.push_back(cue);
            if (wired) wired(cue);
        };
        menu = Menus().m_MenuCharacterSelect;
        ASSERT_NE(menu, nullptr);
        // The scene's rating prompt and its feedback panel.
        rate = menu->Rate1;
        feedback = menu->rate2;
        ASSERT_NE(rate, nullptr);
        ASSERT_NE(feedback, nullptr);
        ASSERT_EQ(rate->name(), "Rate1");
        // Loading the scene can report events of its own. The reset comes last so that the counts
        // in a test cover what the test did.
        engine::Analytics::StandIn().Reset();
    }
    void TearDown() override {
        KDSegmentManager::EditorReset();
        KDSegmentManager::ResetData();
        engine::Application::setResourcesPath(previous_);
    }

    // Real time is set before the world steps, so code reading either clock within a frame sees
    // the same advance. The total is kept across calls: Step(30) moves both clocks on by half a
    // second, and two calls of Step(30) by one second.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            realtime_ += 1.0 / 60.0;
            engine::Time::SetRealtime(realtime_);
            engine::World::Step(1.0f / 60.0f);
        }
    }
    // A tap on the UI item of the active object of that name, as a finger would give it.
    void Tap(const std::string& name) {
        // A failed ASSERT here leaves Tap but not the test that called it, so the test goes on and
        // later checks may fail as a consequence. The first failure in the output is the one to
        // look at.
        engine::SceneObject* obj = engine::World::Find(name);
        ASSERT_NE(obj, nullptr) << name;
        auto* item = obj->GetComponent<engine::UIItem>();
        ASSERT_NE(item, nullptr) << name;
        // The direct Press and Release below would not show whether a finger could reach the item,
        // so that is checked first.
        ASSERT_TRUE(item->isTouchable()) << name;
        item->Press();
        item->Release(true);
        // Each tap also costs one frame of both clocks, 1/60 s, which counts towards timed
        // behaviour such as the gift box lock.
        Step(1);
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    // Half a second is allowed for the slide. The check on the top menu ends Open if the screen
    // did not arrive; like those in Tap, it does not end the calling test.
    void Open() {
        Menus().DisplayCharacterSelect();
        Step(30);  // the slide in
        ASSERT_EQ(Menus().Top(), menu);
    }
    // Relies on Find passing over inactive objects. A hidden object and a misspelled name both
    // give false, so an EXPECT_FALSE on a wrong name would pass unnoticed.
    bool Active(const char* name) const { return engine::World::Find(name) != nullptr; }
    // Name, parameter and value must all match, so a purchase of another cat or of something other
    // than a cat is not counted. Tests that expect no purchase use AllPurchases, which looks at
    // the event name alone.
    int Purchases(const std::string& cat) const {
        const auto& events = engine::Analytics::StandIn().events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.name == "Purchase" && e.parameter == "Character" && e.value == cat;
        }));
    }
    int AllPurchases() const {
        const auto& events = engine::Analytics::StandIn().events();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "Purchase"; }));
    }
    // Looks through the whole list since SetUp, so a test that asks about one tap clears cues just
    // before it.
    bool Cued(MenuCue cue) const { return std::find(cues.begin(), cues.end(), cue) != cues.end(); }

    MenuCharacterSelect* menu = nullptr;
    engine::SceneObject* rate = nullptr;
    engine::SceneObject* feedback = nullptr;
    std::vector<MenuCue> cues;

private:
    std::string previous_;
    double realtime_ = 0.0;
};

TEST_F(CharacterSelectTest, ShowingPreviewsTheCurrentCatAsSelectedWithTheTicksOfOwnedCats) {
    SaveData::SetCharacterThreeUnlocked(true);
    // Saved cats count from 0 while the unlock setters and object names count from one: index 2 is
    // character three, named Oscar.
    SaveData::SetCurrentCharacter(2);
    Open();
    EXPECT_EQ(menu->previewedCat(), 2);
    EXPECT_EQ(menu->nameTxt->text(), "Oscar");
    EXPECT_EQ(menu->descriptionTxt->text(), "The fastest cat if there is a red carpet.");
    EXPECT_EQ(menu->costTxt->text(), "Select");
    EXPECT_TRUE(Active("selected"));
    EXPECT_FALSE(Active("buyBtn"));
    EXPECT_FALSE(Active("coin"));
    // Without a price there is no coin icon beside the text, so it sits at 0 and not at
    // CostTextPricedX.
    EXPECT_EQ(menu->costTxt->transform()->localPosition().x, 0.0f);
    for (int i = 0; i < MenuCharacterSelect::NumberOfCats; ++i)
        EXPECT_EQ(menu->Ticks[static_cast<size_t>(i)]->activeSelf(), i == 0 || i == 2) << i;
    const auto& events = engine::Analytics::StandIn().events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.name == "Page_View" && e.parameter == "Character_Select" && e.value == "0";
    }));
    EXPECT_TRUE(Cued(MenuCue::MainMusic));
}

TEST_F(CharacterSelectTest, ASavedCatOutsideTheTableReadsAsTheFirstCat) {
    // 12 is the first index past the last cat, 57 lies far beyond it and -3 lies below the table,
    // so both ends of the range check are covered.
    for (int saved : {12, 57, -3}) {
        SaveData::SetCurrentCharacter(saved);
        Open();
        EXPECT_EQ(menu->previewedCat(), 0) << saved;
        EXPECT_EQ(menu->nameTxt->text(), "Midnight") << saved;
        EXPECT_TRUE(Active("selected")) << saved;
        ASSERT_NE(menu->previewModel(), nullptr) << saved;
        // Leaving and waiting out the slide makes the next Open a fresh show, which reads the
        // newly saved index.
        Tap("BackButton");
        Step(30);
    }
}

TEST_F(CharacterSelectTest, ACoinCatIsBoughtWithEnoughCoinsAndShortOfThemTheStorePageIsAskedFor) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 10000, so the two cases are exactly enough and one coin short.
    for (Case c : {Case{10000, true}, Case{9999, false}}) {
        // Both cases share one loaded scene. Whatever the first leaves behind (the unlock, the
        // current cat, the events, the open rating prompt) is put back here, or the second would
        // start from the result of a purchase.
        SaveData::SetCharacterTwoUnlocked(false);
        SaveData::SetCurrentCharacter(0);
        SaveData::SetCoins(c.coins);
        NMenuManager::PrevMenu.clear();
        engine::Analytics::StandIn().Reset();
        rate->SetActive(false);
        Open();
        Tap("Character2");
        EXPECT_EQ(menu->nameTxt->text(), "Marie");
        EXPECT_EQ(menu->costTxt->text(), "10000");
        EXPECT_EQ(menu->coin->spriteName(), "fennic_coin");
        EXPECT_NEAR(menu->costTxt->transform()->localPosition().x, MenuCharacterSelect::CostTextPricedX,
                    1e-6f);
        EXPECT_FALSE(Active("tokenValue"));
        // Drops the cues of opening and previewing, so the equip check below covers the buy tap
        // alone.
        cues.clear();
        Tap("buyBtn");
        // Gives the slide to the store page time to finish in the short case. In the bought case
        // the same wait shows that the menu stays on top.
        Step(30);
        EXPECT_EQ(SaveData::CharacterTwoUnlocked(), c.bought) << c.coins;
        EXPECT_FALSE(Cued(MenuCue::Equip)) << "a purchase never plays the equip sound";
        if (c.bought) {
            EXPECT_EQ(SaveData::Coins(), 0);
            EXPECT_EQ(SaveData::CurrentCharacter(), 1);
            EXPECT_EQ(Purchases("Marie"), 1);
            EXPECT_TRUE(menu->Ticks[1]->activeSelf());
            EXPECT_TRUE(Active("selected"));
            EXPECT_EQ(menu->costTxt->text(), "Select");
            EXPECT_TRUE(rate->activeSelf()) << "the rating prompt follows a purchase";
            EXPECT_EQ(Menus().Top(), menu);
        } else {
            EXPECT_EQ(SaveData::Coins(), 9999);
            EXPECT_EQ(SaveData::CurrentCharacter(), 0);
            EXPECT_EQ(AllPurchases(), 0);
            EXPECT_FALSE(rate->activeSelf());
            EXPECT_EQ(NMenuManager::PrevMenu, "Character Select");
            EXPECT_EQ(Menus().Top(), static_cast<IMenu*>(Menus().m_MenuPurchases)) << "the store page";
            EXPECT_EQ(menu->previewModel(), nullptr) << "the slide away drops the preview";
        }
        Menus().ClearToMainMenu();
        Step(2);
    }
}

TEST_F(CharacterSelectTest, TheRatingPromptStaysAwayOnceThePlayerHasRated) {
    // Set before the purchase, since the prompt is decided when the cat is bought. The unlock
    // check further down proves that the purchase went through, so the hidden prompt is not merely
    // the result of a failed one.
    PluginInterface::NativeInstance()->hasRated = true;
    SaveData::SetCoins(25000);
    Open();
    Tap("Character3");
    Tap("buyBtn");
    EXPECT_TRUE(SaveData::CharacterThreeUnlocked());
    EXPECT_FALSE(rate->activeSelf());
}

TEST_F(CharacterSelectTest, TokensAreSpentOnlyAfterTheConfirmationAndShortOfThemTheTokenPanelOpens) {
    // One token short of the price of 15, the nearest balance that must be refused.
    SaveData::SetTokenOne(14);
    Open();
    Tap("Character6");
    EXPECT_EQ(menu->nameTxt->text(), "Patrick");
    EXPECT_EQ(menu->costTxt->text(), "15");
    EXPECT_EQ(menu->coin->spriteName(), "token_one");
    EXPECT_EQ(menu->tokenValueSprite->spriteName(), "token_one");
    EXPECT_EQ(menu->tokenValueText->text(), "14");
    EXPECT_TRUE(Active("tokenValue"));
    Tap("buyBtn");
    EXPECT_TRUE(Active("tokenPanel"));
    EXPECT_FALSE(Active("unlockConfirmPanel"));
    EXPECT_EQ(menu->unlockTypeSprite->spriteName(), "token_one");
    Tap("tokenPanelCloseBtn");
    EXPECT_FALSE(Active("tokenPanel"));

    SaveData::SetTokenOne(15);
    // The balance was changed behind the screen's back. Tapping the cat again refreshes the text
    // from 14 to 15.
    Tap("Character6");
    EXPECT_EQ(menu->tokenValueText->text(), "15");
    Tap("buyBtn");
    EXPECT_FALSE(Active("tokenPanel"));
    ASSERT_TRUE(Active("unlockConfirmPanel"));
    EXPECT_EQ(menu->unlockConfirmText->text(), "Use 15     \nto unlock Cat");
    EXPECT_EQ(menu->unlockConfirmTypeSprite->spriteName(), "token_one");
    EXPECT_FALSE(SaveData::CharacterSixUnlocked()) << "nothing is spent before the confirmation";
    Tap("unlockConfirmCancleBtn");
    EXPECT_FALSE(Active("unlockConfirmPanel"));
    EXPECT_EQ(SaveData::TokenOne(), 15);

    // Buying again after the cancel shows that the cancelled confirmation left the cat on sale.
    // The whole balance goes this time, 15 - 15 = 0, and the saved cat becomes index 5.
    Tap("buyBtn");
    Tap("unlockConfirmBtn");
    EXPECT_FALSE(Active("unlockConfirmPanel"));
    EXPECT_EQ(SaveData::TokenOne(), 0);
    EXPECT_TRUE(SaveData::CharacterSixUnlocked());
    EXPECT_EQ(SaveData::CurrentCharacter(), 5);
    EXPECT_EQ(Purchases("Patrick"), 1);
    EXPECT_TRUE(menu->Ticks[5]->activeSelf());
    EXPECT_TRUE(Active("selected"));
    EXPECT_TRUE(rate->activeSelf());
}

TEST_F(CharacterSelectTest, AConfirmationLeftOpenWhileTheTokensWentUnlocksNothingAndReportsNoPurchase) {
    SaveData::SetTokenTwo(50);
    Open();
    Tap("Character8");
    Tap("buyBtn");
    ASSERT_TRUE(Active("unlockConfirmPanel"));
    // The panel opened with exactly the price of 50 in hand. Taking one token away while it is
    // open means the confirm button must check the balance again and not rely on the check that
    // opened the panel.
    SaveData::SetTokenTwo(49);
    Tap("unlockConfirmBtn");
    EXPECT_FALSE(SaveData::CharacterEightUnlocked());
    EXPECT_EQ(SaveData::TokenTwo(), 49);
    EXPECT_EQ(SaveData::CurrentCharacter(), 0);
    EXPECT_EQ(AllPurchases(), 0);
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_FALSE(Active("unlockConfirmPanel"));
    EXPECT_EQ(menu->tokenValueText->text(), "49") << "the screen is refreshed";
}

// The first part compares the price icons under both values of the flag; the second buys with the
// flag set. The prices are the same numbers in both currencies, 500 and 250, so the icon and the
// hidden token balance are what tell them apart.
TEST_F(CharacterSelectTest, InTheRegionalVariantTheTwoDearestCatsAreSoldForGemsWithoutAConfirmation) {
    struct Case {
        int flag;
        const char* icon;
        bool tokenBalanceShown;
    };
    for (Case c : {Case{0, "token_three", true}, Case{1, "fennic_gem", false}}) {
        // Written before Open, because the price line drawn on showing uses the flag stored at
        // that moment.
        engine::Prefs::SetInt("isGermany", c.flag);
        Open();
        Tap("Character12");
        EXPECT_EQ(menu->costTxt->text(), "500") << c.flag;
        EXPECT_EQ(menu->coin->spriteName(), c.icon) << c.flag;
        EXPECT_EQ(Active("tokenValue"), c.tokenBalanceShown) << c.flag;
        Tap("Character11");
        EXPECT_EQ(menu->costTxt->text(), "250") << c.flag;
        EXPECT_EQ(menu->coin->spriteName(), c.icon) << c.flag;
        Menus().ClearToMainMenu();
        Step(2);
    }

    engine::Prefs::SetInt("isGermany", 1);
    // Gems and tokens are both set to exactly the price, so spending from the wrong balance would
    // show as 0 tokens and 500 gems.
    SaveData::SetGems(500);
    SaveData::SetTokenThree(500);
    Open();
    Tap("Character12");
    Tap("buyBtn");
    EXPECT_FALSE(Active("unlockConfirmPanel"));
    EXPECT_EQ(SaveData::Gems(), 0);
    EXPECT_EQ(SaveData::TokenThree(), 500) << "no tokens are spent on a gem cat";
    EXPECT_TRUE(SaveData::CharacterTwelveUnlocked());
    EXPECT_EQ(SaveData::CurrentCharacter(), 11);
    EXPECT_EQ(Purchases("Princess"), 1);
    EXPECT_TRUE(menu->Ticks[11]->activeSelf());

    // Short of gems: the store page.
    SaveData::SetGems(249);
    Tap("Character11");
    Tap("buyBtn");
    Step(30);
    EXPECT_FALSE(SaveData::CharacterElevenUnlocked());
    EXPECT_EQ(SaveData::Gems(), 249);
    EXPECT_EQ(NMenuManager::PrevMenu, "Character Select");
}

TEST_F(CharacterSelectTest, SelectingAnOwnedCatPlaysTheEquipSoundAndPlayRunsTheSavedCat) {
    SaveData::SetCharacterFourUnlocked(true);
    Open();
    Tap("Character4");
    EXPECT_EQ(menu->costTxt->text(), "Select");
    EXPECT_TRUE(Active("buyBtn"));
    cues.clear();
    // The same button buys a locked cat and selects an owned one. For an owned cat it saves the
    // index, plays the equip cue and gives way to the "selected" object.
    Tap("buyBtn");
    EXPECT_TRUE(Cued(MenuCue::Equip));
    EXPECT_EQ(SaveData::CurrentCharacter(), 3);
    EXPECT_TRUE(Active("selected"));
    EXPECT_FALSE(Active("buyBtn"));

    // A locked cat previewed at the play button does not run: the saved one does.
    Tap("Character5");
    EXPECT_EQ(menu->previewedCat(), 4);
    // Despite its name this is the play button. The previewed index is 4 and the saved one is 3,
    // so the run must use 3, whose model name carries the one-based "Cat4".
    Tap("EquipButton");
    Step(40);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(Menus().Top(), Menus().GetPlayMenu());
    EXPECT_EQ(TempData::CharacterUsedOnRun, 3);
    GamePlayer* player = GamePlayer::m_GamePlayer.get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->m_PlayerObject.get(), nullptr);
    EXPECT_NE(player->m_PlayerObject->name().find("Cat4"), std::string::npos)
        << player->m_PlayerObject->name();
    EXPECT_EQ(menu->previewModel(), nullptr);
}

TEST_F(CharacterSelectTest, TheTokenPanelsGiftBoxCostsSevenHundredFiftyCoinsAndIsLockedForTwoSeconds) {
    // Enough for two boxes at 750, so a second sale that slipped past the lock would show as 0
    // coins and not be hidden by an empty purse.
    SaveData::SetCoins(1500);
    Open();
    Tap("Character7");
    Tap("buyBtn");
    ASSERT_TRUE(Active("tokenPanel"));
    Tap("tokenPanelGiftBoxBtn");
    EXPECT_EQ(SaveData::Coins(), 750);
    Tap("tokenPanelGiftBoxBtn");  // within 2 s, and during the slide: nothing
    EXPECT_EQ(SaveData::Coins(), 750);
    Step(30);
    EXPECT_EQ(Menus().Top(), Menus().m_MenuGiftBox) << "the gift box menu follows the slide";
    EXPECT_FALSE(menu->tokenPanel->activeSelf());
    EXPECT_FALSE(menu->canBuyGiftBox());
    // The lock is a time, so it ends while the menu is hidden under the gift box.
    Step(100);
    EXPECT_TRUE(menu->canBuyGiftBox());
}

TEST_F(CharacterSelectTest, AGiftBoxTapShortOfCoinsOrDuringTheSlideTakesNothing) {
    // One coin short of the box's price of 750.
    SaveData::SetCoins(749);
    Open();
    Tap("Character7");
    Tap("buyBtn");
    Tap("tokenPanelGiftBoxBtn");
    Step(30);
    EXPECT_EQ(SaveData::Coins(), 749);
    EXPECT_EQ(NMenuManager::PrevMenu, "Character Select");
    EXPECT_EQ(Menus().Top(), static_cast<IMenu*>(Menus().m_MenuPurchases)) << "the store page";

    // 750 coins while the menu slides away (the back button): nothing is taken.
    Menus().ClearToMainMenu();
    Step(2);
    SaveData::SetCoins(750);
    // With the frames before it this makes about 2.7 s since the first tap, so the lock has run
    // out and the refusal below comes from the slide.
    Step(130);  // past the lock of the tap above
    Open();
    Tap("Character7");
    Tap("buyBtn");
    // Called directly, so no frame passes between the start of the slide and the check that the
    // menu is animating.
    menu->BackButtonOnClick();
    ASSERT_TRUE(menu->animating());
    Tap("tokenPanelGiftBoxBtn");
    EXPECT_EQ(SaveData::Coins(), 750);
    EXPECT_FALSE(menu->canBuyGiftBox());
}

TEST_F(CharacterSelectTest, TheBackKeyClosesTheRatingPromptFirstThenItsFeedbackThenLeaves) {
    Open();
    // Both panels are opened together to show the order: each press of the back key closes one
    // panel and stops there.
    rate->SetActive(true);
    feedback->SetActive(true);
    menu->OnBackButtonPressed();
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_TRUE(feedback->activeSelf());
    menu->OnBackButtonPressed();
    EXPECT_FALSE(feedback->activeSelf());
    // Long enough for a slide to finish. If either of the two presses had also started leaving,
    // the menu would no longer be on top here.
    Step(30);
    EXPECT_EQ(Menus().Top(), menu);
    menu->OnBackButtonPressed();
    Step(30);
    EXPECT_NE(Menus().Top(), menu);
    EXPECT_EQ(Menus().MenuStack.size(), 1u) << "back clears to the title";
}

TEST_F(CharacterSelectTest, ThePreviewIsOneTitleModelOnThePreviewLayerUnderTheHolder) {
    Open();
    Tap("Character9");
    engine::SceneObject* model = menu->previewModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), menu->modelHolder->transform());
    EXPECT_EQ(model->transform()->localPosition(), MenuCharacterSelect::PreviewPosition);
    EXPECT_EQ(model->transform()->localScale(), MenuCharacterSelect::PreviewScale);
    // Walks the model and its descendants with an explicit stack. The preview camera's mask holds
    // the single PreviewLayer bit, so a part left on another layer would be missing from the
    // picture.
    std::vector<engine::Transform*> todo{model->transform()};
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        EXPECT_EQ(t->sceneObject()->layer(), MenuCharacterSelect::PreviewLayer) << t->sceneObject()->name();
        for (auto* c : t->children()) todo.push_back(c);
    }
    EXPECT_TRUE(menu->previewCamera->isActiveAndEnabled());
    EXPECT_EQ(menu->previewCamera->cullingMask, 1u << MenuCharacterSelect::PreviewLayer);
    EXPECT_FALSE(engine::Camera::main()->Sees(MenuCharacterSelect::PreviewLayer));
    EXPECT_EQ(menu->previewImage->renderTexture(), menu->previewCamera->targetTexture);
    // Only the previewed cat's title model stays loaded: the title's catalogue is shared.
    EXPECT_EQ(menu->CharacterBikeManager, Menus().m_MenuMain2->CharacterBikeManager);
    // Opening previewed one cat and the tap replaced it with index 8, so a count of one also shows
    // that the earlier model was unloaded.
    int loaded = 0;
    for (int i = 0; i < MenuCharacterSelect::NumberOfCats; ++i)
        loaded += menu->CharacterBikeManager->GetCharacter(i, 0)->IsLoaded() ? 1 : 0;
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(menu->CharacterBikeManager->GetCharacter(8, 0)->IsLoaded());
    // Closing the panel must not leave the screen stuck without it: tapping a cat brings it back.
    Tap("closePurchasePanelButton");
    EXPECT_FALSE(Active("purchasePanel"));
    Tap("Character1");
    EXPECT_TRUE(Active("purchasePanel"));
}

}  // namespace

namespace {

// The run-end menu's play-again path: the run ends, the run-end menu goes and character select
// opens over the title; its play button starts the next run with the HUD over the title.
TEST_F(CharacterSelectTest, PlayAgainFromTheRunEndOpensCharacterSelectWhosePlayStartsTheNextRun) {
    Menus().PlayGame();
    Step(30);
    ASSERT_EQ(TempData::GameState, GameState::Playing);
    TempData::GameState = GameState::Death;  // the runner's death flow sets it before the run end shows
    Menus().OnDeathMenuShow();
    // The run end's interstitial covers the game until the player closes it.
    if (engine::DisplayAds::StandIn().interstitialShowing())
        engine::DisplayAds::StandIn().CloseInterstitial();
    Step(60);  // the run-end menu slides in
    ASSERT_EQ(Menus().Top(), Menus().GetDeathMenu());
    // Calls the handler directly, so this test does not depend on the run-end button's object name
    // or on its being touchable.
    Menus().GetDeathMenu()->PlayButtonOnClick();  // what its play button does
    Step(30);
    ASSERT_EQ(Menus().Top(), menu);
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    Tap("EquipButton");
    Step(40);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    // Compares the whole stack in order: the title at the bottom and the HUD on it. Neither the
    // run-end menu nor character select may be left between them.
    EXPECT_EQ(Menus().MenuStack, (std::vector<IMenu*>{Menus().m_MenuMain2, Menus().GetPlayMenu()}));
    EXPECT_TRUE(Menus().GetPlayMenu()->IsPanelShowing());
    EXPECT_FALSE(menu->IsPanelShowing());
}

}  // namespace

namespace {

TEST_F(CharacterSelectTest, ShowingRewritesTheRegionalFlagFromTheAdvertListsCountryOnceOneIsKnown) {
    struct Case {
        const char* code;
        int stored;
        bool after;
    };
    // A known code overrides the stored flag in both directions: DE turns 0 into true and GB turns
    // 1 into false. XX counts as unknown, so the stored value stands, whether 1 or 0.
    for (Case c : {Case{"DE", 0, true}, Case{"GB", 1, false}, Case{"XX", 1, true}, Case{"XX", 0, false}}) {
        engine::Prefs::SetInt("isGermany", c.stored);
        // The code must be set before Open, because showing the menu is what compares it with the
        // stored flag.
        PluginInterface::HouseAdInstance()->m_Country_Code = c.code;
        Open();
        EXPECT_EQ(QVConsentForm::isGermany(), c.after) << c.code << " " << c.stored;
        // The price line of this show used the flag stored before.
        Tap("Character12");
        EXPECT_EQ(menu->coin->spriteName(), c.after ? "fennic_gem" : "token_three") << c.code;
        Menus().ClearToMainMenu();
        Step(2);
    }
}

}  // namespace
