// The title's other faces in a real window (under Xvfb in the suite), reached by taps and keys:
// the first play before the tutorial, the quit question of the back key, the shield window, the
// offline notice of the more-games button and the two-cat pick screen. Each is checked in the
// draw list and kept beside the build (title-*.png) for a look.
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "menus/MenuMain.h"
#include "menus/MenuMain2.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Rect;
using test::OnScreen;

// The ginger fur of Oscar, the cat the title shows here.
bool Ginger(engine::Color c) {
    return c.r > 0.6f && c.g > 0.3f && c.g < 0.75f && c.b < 0.3f;
}
// The black fur of Midnight, the first cat, lit or in shade: darker than the asphalt, with the
// faint blue of its portrait and none of the purple of the outlines.
bool Midnight(engine::Color c) {
    return c.r < 0.22f && std::abs(c.r - c.g) < 0.02f && c.b >= c.g && c.b < c.g + 0.08f;
}

class TitleScreens : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(tutorialDone);
        SaveData::SetCurrentCharacter(2);
    }
    static MenuMain2* Title() { return NMenuManager::Manager->m_MenuMain2; }
    // The box is up with this message, its buttons as the kind of box wants them.
    static void ExpectBox(const std::string& message, bool question) {
        ASSERT_TRUE(QVMsgBox::IsShowingDialog());
        QVMsgBox* box = QVMsgBox::Instance();
        ExpectText(box->MainTextLabel.get(), message);
        if (question) {
            ExpectButton(box->ButtonYes.get(), "YES");
            ExpectButton(box->ButtonNo.get(), "NO");
            EXPECT_EQ(Bounds(box->ButtonOk.get()).width, 0.0f);
            EXPECT_FALSE(test::Overlap(Bounds(box->ButtonYes.get()), Bounds(box->ButtonNo.get())));
        } else {
            ExpectButton(box->ButtonOk.get(), "OK");
            EXPECT_EQ(Bounds(box->ButtonYes.get()).width, 0.0f);
        }
        // The message stands above the buttons.
        engine::UIButton* first = question ? box->ButtonYes.get() : box->ButtonOk.get();
        EXPECT_GT(Bounds(box->MainTextLabel.get()).y, Bounds(first).yMax());
    }
    bool tutorialDone = true;
};

class FirstPlayTitle : public TitleScreens {
protected:
    FirstPlayTitle() { tutorialDone = false; }
};

TEST_F(FirstPlayTitle, OnlyTapToPlayTheOptionsAndTheEventBeforeTheTutorial) {
    Step(40);
    auto shot = Shot("title-first-play");
    MenuMain2* title = Title();
    ASSERT_TRUE(title->IsPanelShowing());
    ExpectText(title->TapToPlayObject->GetComponentInChildren<engine::UILabel>(), "TAP TO PLAY");
    ExpectButton(title->Settings);
    ExpectButton(title->eventBtn, "12 Days");
    ExpectButton(title->moreGamesButton, "More Games");
    // The rest waits for the tutorial: nothing of it drawn, nothing to press.
    for (engine::UIButton* b : {title->Daily, title->Characters, title->Shop, title->shieldBtn}) {
        EXPECT_EQ(Bounds(b).width, 0.0f) << b->sceneObject()->name();
        EXPECT_EQ(engine::UISystem::FindItem(b->sceneObject()->name()), nullptr) << b->sceneObject()->name();
    }
    EXPECT_GT(test::CountPixels(shot, Bounds(title->titleModelImage), Ginger), 20000) << "the cat";
}

TEST_F(TitleScreens, TheBackKeyAsksBeforeQuittingAndNoKeepsTheTitle) {
    Step(40);
    Key("Escape", 30);
    Shot("title-quit-box");
    ExpectBox("Are you sure you want to quit?", true);
    // No: the box goes and the title stays, its play area touchable again.
    Tap("ButtonNo", 30);
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_TRUE(Title()->IsPanelShowing());
    EXPECT_NE(engine::UISystem::FindItem("TapToPlay"), nullptr);
}

TEST_F(TitleScreens, TheShieldWindowShowsTheCountAndThePrice) {
    SaveData::SetHelmet(3);
    Step(40);
    Tap("shieldBtn", 30);
    Shot("title-shield");
    MenuMain2* title = Title();
    ASSERT_TRUE(title->shieldWindow->activeInHierarchy());
    ExpectText(LabelUnder(title->shieldWindow, "Title"), "Rainbow Shields");
    ExpectText(title->shieldTxt, "3");
    ExpectButton(title->buyShieldBtn);
    ExpectText(LabelUnder(title->buyShieldBtn->sceneObject(), "Price"), "300");
    ExpectButton(title->closeShieldBtn);
    // The window's controls sit inside its back.
    const Rect back = Bounds(LabelUnder(title->shieldWindow, "Title"));
    EXPECT_GT(back.y, Bounds(title->buyShieldBtn).yMax());
    Tap("closeShieldBtn", 10);
    EXPECT_FALSE(title->shieldWindow->activeInHierarchy());
}

TEST_F(TitleScreens, MoreGamesOfflineSaysSoInAnOkBox) {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    Step(40);
    Tap("moreGamesButton", 30);
    Shot("title-offline-box");
    ExpectBox("Please connect your device to the internet to continue", false);
    Tap("ButtonOk", 30);
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
}

// No flow of the game pushes the two-cat pick screen (a first-play title kept for one that
// wants it), so it is pushed as such a flow would push it.
TEST_F(FirstPlayTitle, ThePickScreenShowsTwoCatsWithAButtonEach) {
    Step(10);
    NMenuManager& menus = *NMenuManager::Manager;
    menus.PopMenu(false);
    menus.MenuStack.push_back(menus.m_MenuMain);
    menus.m_MenuMain->Show();
    Step(60);
    auto shot = Shot("title-pick-cat");
    MenuMain* pick = menus.m_MenuMain;
    ASSERT_TRUE(pick->IsPanelShowing());
    ExpectText(LabelUnder(pick->TapToPlayObject, "PickLabel"), "PICK YOUR CAT");
    ExpectButton(pick->TapToPlayLeft, "This one!");
    ExpectButton(pick->TapToPlayRight, "This one!");
    ExpectButton(pick->Settings);
    ExpectText(LabelUnder(pick->Title->sceneObject(), "LogoText"), "CAT RUNNER");
    const Rect left = Bounds(pick->TapToPlayLeft), right = Bounds(pick->TapToPlayRight);
    EXPECT_LT(left.xMax(), right.x) << "side by side";
    // The cats stand in the scene above the buttons (both on one spot, the first cat in front).
    ASSERT_TRUE(pick->m_BoyObject && pick->m_GirlObject);
    EXPECT_GT(test::CountPixels(shot, Rect(0.0f, left.yMax(), 640.0f, 400.0f), Midnight), 1000);
}

}  // namespace
