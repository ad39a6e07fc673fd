// The revive offer, the run-end menu, a gift box, the mega box and the last-cat overlay in a real
// window (under Xvfb in the suite): each picture is kept beside the build (build/<menu>-screenshot.png)
// and its key texts and buttons are on screen in the draw list with their colours on the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Color;
using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

int Count(const engine::Texture2D& shot, const Rect& r, const std::function<bool(Color)>& pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.yMax()) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.xMax()) - 2; ++x)
            n += pred(shot.GetPixel(x, y));
    return n;
}
bool Dark(Color c) {
    return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f;
}

class RunEndScreens : public testing::Test {
protected:
    void SetUp() override {
        engine::WindowOptions wo;
        wo.title = "run end screenshots";
        wo.vsync = false;
        if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
            if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
            GTEST_SKIP() << "no display";
        }
        o_.dataDir = data_.path();
        app::Configure(o_);
        engine::Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(engine::UIRenderGL::Enable());
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(true);
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        opened_ = true;
        Step(5);
    }
    void TearDown() override {
        if (!opened_) return;
        engine::World::SendApplicationQuit();
        engine::UIRenderGL::Disable();
        engine::Renderer::Uninstall();
        engine::Window::Close();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            engine::Time::SetRealtime(frame_ / 60.0);
            engine::World::Step(1.0f / 60.0f);
            app::AfterFrame(o_, frame_);
        }
    }
    engine::Texture2D Shot(const std::string& name) {
        engine::Texture2D shot;
        EXPECT_TRUE(engine::Renderer::ReadPixels(shot));
        std::ofstream(test::SourcePath("build/" + name + "-screenshot.png"), std::ios::binary) << shot.EncodeToPNG();
        return shot;
    }
    // A label on screen with its text, drawn in dark letters on the picture.
    void ExpectText(const engine::Texture2D& shot, engine::UILabel* label, const std::string& text) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), text);
        const Rect r = engine::UISystem::FrameDrawList().BoundsOf(label);
        EXPECT_TRUE(OnScreen(r)) << text << " at " << r.x << ", " << r.y;
        EXPECT_GT(Count(shot, r, Dark), 20) << text;
    }
    void ExpectButton(engine::UIButton* b) {
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isTouchable()) << b->sceneObject()->name();
        EXPECT_TRUE(OnScreen(engine::UISystem::FrameDrawList().BoundsOf(b->targetSprite())))
            << b->sceneObject()->name();
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }

    test::TempDir data_;
    app::Options o_;
    int frame_ = 0;
    bool opened_ = false;
};

TEST_F(RunEndScreens, EachMenuOnScreenAsAPlayerSeesIt) {
    // The revive offer mid-countdown, the last-cat overlay over the regional one.
    Menus().PlayGame();
    Step(30);
    SaveData::SetGems(9);
    TempData::BoughtResurrectionsThisRun = 1;
    Menus().OpenResurrectionMenu();
    Step(60);
    MenuResurrection* revive = Menus().m_MenuResurrection;
    {
        auto shot = Shot("revive");
        ExpectButton(revive->ButtonSaveMeBig);
        EXPECT_EQ(revive->GemsCostTextFront2->text(), "2");
        ExpectText(shot, revive->CurrentGems, std::to_string(SaveData::Gems()));
        EXPECT_TRUE(OnScreen(engine::UISystem::FrameDrawList().BoundsOf(revive->CountdownRing)));
    }
    Menus().DisplayMenuBuyLastChar();
    Step(40);
    {
        auto shot = Shot("buylastchar");
        MenuBuyLastChar* buy = Menus().m_BuyLastChar;
        ExpectButton(buy->ButtonBuy);
        ExpectButton(buy->ButtonClose);
        const Rect price = engine::UISystem::FrameDrawList().BoundsOf(buy->costText);
        EXPECT_TRUE(OnScreen(price));
        EXPECT_EQ(buy->costText->text(), "500");
    }
    Menus().HideMenuBuyLastChar();

    // The run-end menu after its tally, the interstitial closed.
    TempData::ScoreThisRun = 4321.0f;
    TempData::DistanceThisRun = 765;
    TempData::CoinsCollectedOnRun = 87;
    revive->BackButtonOnClick();  // the give-up: the run ends
    Step(30);
    if (engine::UIItem* close = engine::UISystem::FindItem("ServiceOverlays/Interstitial/Close")) close->onClick.Invoke();
    Step(360);  // the slide, the tally and its new-best pause
    MenuDeath* death = Menus().m_MenuDeath;
    ASSERT_TRUE(death->IsPanelShowing());
    {
        auto shot = Shot("runend");
        ExpectText(shot, death->ScoreValue, "4,321");
        ExpectText(shot, death->DistanceValue, std::to_string(TempData::DistanceThisRun) + "m");
        ExpectText(shot, death->CoinsValue, std::to_string(TempData::CoinsCollectedOnRun));
        for (auto* b : {death->collectCoinsBtn, death->multiplyCoinsBtn, death->PlayButton, death->HomeButton,
                        death->ShopButton, death->CharactersButton})
            ExpectButton(b);
        EXPECT_EQ(death->coinsCollected->text(), std::to_string(TempData::CoinsCollectedOnRun));
        EXPECT_EQ(death->coinMultiplyValue->text(), "x2");
        EXPECT_TRUE(death->offlineVideoHouseAd->activeInHierarchy()) << "no video advert offline";
    }

    // A gift box opened: its reward under the box.
    engine::Random::ScriptInts({600000, 1});  // a shield
    Menus().DisplayGiftBoxMenu();
    Step(30);
    MenuGiftBox* gift = Menus().m_MenuGiftBox;
    gift->tapBtn->onClick.Invoke();
    Step(100);
    {
        auto shot = Shot("giftbox");
        ExpectButton(gift->continueBtn);
        ASSERT_TRUE(gift->reward);
        auto* caption = gift->reward->transform()->Find("ShieldPrefabCaption");
        ASSERT_TRUE(caption);
        ExpectText(shot, caption->sceneObject()->GetComponent<engine::UILabel>(), "Shield");
        EXPECT_TRUE(gift->youWon->activeInHierarchy());
    }
    gift->ContinueClick();
    death->Hide();  // as at a run end, where the entries below the box are pushed hidden

    // The mega box: three rewards side by side.
    engine::Random::ScriptInts({600000, 1, 900000, 0, 900000, 1});
    Menus().PushMegaGiftBoxMenu(true);
    Step(30);
    MenuMegaGiftBox* mega = Menus().m_MenuMegaGiftBox;
    mega->tapBtn->onClick.Invoke();
    Step(100);
    {
        auto shot = Shot("megabox");
        ExpectButton(mega->continueBtn);
        float lastRight = -1.0f;
        for (auto* slot : {&mega->reward1, &mega->reward2, &mega->reward3}) {
            ASSERT_TRUE(*slot);
            auto* icon = (*slot)->transform()->GetChild(0)->sceneObject()->GetComponent<engine::UISprite>();
            const Rect r = engine::UISystem::FrameDrawList().BoundsOf(icon);
            EXPECT_TRUE(OnScreen(r));
            EXPECT_GE(r.x, lastRight) << "side by side";
            lastRight = r.xMax();
        }
    }
}

}  // namespace
