// The menus' placeholder layouts: every sprite they name exists in its generated set, the HUD
// draws its score, coins and pause button on screen, and the screens stack in the depth table.
#include <gtest/gtest.h>

#include "engine/ui/UICamera.h"
#include "engine/ui/UIDepth.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuTopBar.h"
#include "menus/layout/UILayout.h"
#include "tests/menus/MenuTestFixture.h"
#include "tests/support/Pixels.h"

namespace {

using engine::Rect;

// Drawn inside the screen, however thin.
bool OnScreen(const Rect& r) {
    // A zero second argument lets a rectangle of no height or width pass, so a thin rule counts as
    // drawn.
    return test::OnScreen(r, 0.0f);
}

class MenuLayoutTest : public MenuTest {};

TEST_F(MenuLayoutTest, EverySpriteAndPressedLookTheLayoutsNameExists) {
    int named = 0;
    for (auto* s : engine::FindObjectsOfType<engine::UISprite>(true)) {
        if (s->spriteName().empty()) continue;  // plain boxes
        ++named;
        // ASSERT leaves the test at the first sprite without a set, because the next check
        // dereferences that set. A wrong name is only an EXPECT, so one run reports all of them.
        ASSERT_TRUE(s->spriteSet()) << s->sceneObject()->name();
        EXPECT_TRUE(s->spriteSet()->HasSprite(s->spriteName()))
            << s->sceneObject()->name() << " names " << s->spriteName();
    }
    // With no named sprite found the loop would check nothing and pass, so at least 31 must have
    // been seen.
    EXPECT_GT(named, 30);
    for (auto* b : engine::FindObjectsOfType<engine::UIButton>(true)) {
        ASSERT_TRUE(b->targetSprite()) << b->sceneObject()->name();
        // The pressed look is searched in the set of the button's target sprite, so a button's
        // normal and pressed looks have to share one set. An empty name means the button has no
        // pressed look.
        if (!b->pressedSprite.empty()) {
            EXPECT_TRUE(b->targetSprite()->spriteSet()->HasSprite(b->pressedSprite)) << b->pressedSprite;
        }
    }
}

TEST_F(MenuLayoutTest, TheHudDrawsScoreCoinsAndPauseButtonOnScreen) {
    // The run's state and totals are set before the display is refreshed and a frame stepped. The
    // draw list is built last, so it measures the labels with their final texts.
    manager->PlayGame();
    TempData::GameState = GameState::Playing;
    TempData::ScoreThisRun = 12345.0f;
    TempData::CoinsCollectedOnRun = 678;
    play->UpdateCoinDisplay();
    test::StepFrames(1);
    const auto& list = engine::UISystem::BuildDrawList();
    EXPECT_EQ(play->ScoreText->text(), "12,345");
    EXPECT_EQ(play->CoinText->text(), "678");
    for (const engine::UIWidget* w : std::initializer_list<const engine::UIWidget*>{
             play->ScoreText, play->CoinText, play->PauseButton->targetSprite()}) {
        Rect r = list.BoundsOf(w);
        EXPECT_TRUE(OnScreen(r)) << w->sceneObject()->name() << " at " << r.x << ", " << r.y << " size "
                                 << r.width << " x " << r.height;
    }
    // The score panel in the upper left, the pause button in the upper right half, 90 pixels wide.
    Rect score = list.BoundsOf(play->ScoreText), pause = list.BoundsOf(play->PauseButton->targetSprite());
    // Screen y grows upwards on a screen 640 wide and 960 high, so y above 700 is near the top and
    // x above 400 lies right of the middle at 320.
    EXPECT_LT(score.x, 100.0f);
    EXPECT_GT(score.y, 700.0f);
    EXPECT_GT(pause.x, 400.0f);
    EXPECT_GT(pause.y, 700.0f);
    EXPECT_NEAR(pause.width, 90.0f, 0.5f);
    // A tap on its centre reaches the pause button.
    Rect pb = pause;
    EXPECT_EQ(engine::UISystem::HitTest({pb.x + pb.width / 2, pb.y + pb.height / 2}), play->PauseButton);
}

TEST_F(MenuLayoutTest, TheBannerAreaIsARectangleOfTheLayoutUIAtTheTopOfTheScreen) {
    engine::UIRoot* canvas = menus::LayoutCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->manualHeight, 1133);
    // A banner as wide as the screen and 1133 / 9.6 units tall (a hundred logical pixels).
    auto* banner = play->Banner;
    banner->SetActive(true);
    // The layout is 1133 units high on a screen of 960 pixels, so a pixel is 1133 / 960 units. The
    // width is 640 x 1133 / 960 = 755.3 units, drawn as 640 pixels; the height is 118.0 units,
    // drawn as 100.
    banner->GetComponent<engine::UIRect>()->SetSize({640.0f * 1133.0f / 960.0f, 1133.0f / 9.6f});
    Rect r = engine::UISystem::BuildDrawList().BoundsOf(banner->GetComponent<engine::UISprite>());
    EXPECT_NEAR(r.x, 0.0f, 0.5f);
    EXPECT_NEAR(r.width, 640.0f, 0.5f);
    EXPECT_NEAR(r.yMax(), 960.0f, 0.5f);
    EXPECT_NEAR(r.height, 100.0f, 0.5f);
}

TEST_F(MenuLayoutTest, MenusStackByTheDepthTable) {
    using namespace engine::UIDepth;
    // Strict comparisons of neighbours fix the whole order: two layers sharing a depth fail as
    // surely as two swapped ones.
    EXPECT_LT(Hud, Shadow);
    EXPECT_LT(Shadow, Menus);
    EXPECT_LT(Menus, TopBar);
    EXPECT_LT(TopBar, Overlays);
    EXPECT_LT(Overlays, MessageBox);
    EXPECT_LT(MessageBox, WhiteBackdrop);
    // The table alone proves nothing about the menus, so the panels that were really built are
    // compared with its entries.
    EXPECT_EQ(engine::UIPanel::DepthOf(play->Panel), Hud);
    EXPECT_EQ(engine::UIPanel::DepthOf(pause->Panel), Menus);
    EXPECT_EQ(engine::UIPanel::DepthOf(manager->ShadowBackgroundObject), Shadow);
    EXPECT_EQ(engine::UIPanel::DepthOf(whiteBack), WhiteBackdrop);
    EXPECT_EQ(engine::UIPanel::DepthOf(play->topBar->panel), TopBar);
}

TEST_F(MenuLayoutTest, CreationSwitchesOffOnlyTheMenusOwnPanels) {
    // A menu's panel holding an inner panel: only the menu's goes off at the stack's creation.
    auto* extra = AddMenu<MenuDeath>("ExtraMenu");
    auto* inner = engine::SceneObject::Create("InnerPanel", extra->Panel->transform());
    inner->AddComponent<engine::UIPanel>();
    auto* loose = engine::SceneObject::Create("LoosePanel");
    loose->AddComponent<engine::UIPanel>();
    // Creating this second manager is the stack creation under test, so the three panels have to
    // exist before it.
    auto* second = engine::SceneObject::Create("SecondManager")->AddComponent<NMenuManager>();
    EXPECT_FALSE(extra->Panel->activeSelf());
    // activeSelf is the object's own flag, so it can stay true here although the panel above it is
    // off.
    EXPECT_TRUE(inner->activeSelf());
    EXPECT_TRUE(loose->activeSelf());
    engine::World::DestroyImmediate(second->sceneObject());
}

TEST_F(MenuLayoutTest, ABlockerUnderAModalLayerTakesTapsMeantForTheMenusBelow) {
    manager->PlayGame();
    test::StepFrames(1);
    const auto& list = engine::UISystem::BuildDrawList();
    Rect pb = list.BoundsOf(play->PauseButton->targetSprite());
    engine::Vector2 centre{pb.x + pb.width / 2, pb.y + pb.height / 2};
    // Without this starting point, the later hit on the blocker would not show that the blocker
    // changed anything.
    ASSERT_EQ(engine::UISystem::HitTest(centre), play->PauseButton);
    auto* modal = engine::SceneObject::Create("Modal");
    modal->AddComponent<engine::UIPanel>()->depth =
        engine::UIDepth::BlockerBelow(engine::UIDepth::MessageBox);
    auto* blocker = menus::layout::Blocker(modal, "ModalBlocker");
    EXPECT_EQ(engine::UISystem::HitTest(centre), blocker);
    // A point far from the button shows that the blocker covers more than the control below it.
    EXPECT_EQ(engine::UISystem::HitTest({5.0f, 5.0f}), blocker);
    // Switching off the parent is enough to take the blocker out of hit testing; the blocker
    // itself is not touched.
    modal->SetActive(false);
    EXPECT_EQ(engine::UISystem::HitTest(centre), play->PauseButton);
}

}  // namespace
