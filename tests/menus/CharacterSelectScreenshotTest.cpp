// The cat selection screen in a real window (under Xvfb in the suite): the previewed cat's
// model is drawn into its panel through the preview camera's picture, and the info panel,
// the cat buttons and play are on screen in the draw list and on the picture. Skipped without
// a display unless GAME_REQUIRE_GL asks for a failure instead. The picture is kept beside the
// build (character-select-screenshot.png) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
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

TEST(CharacterSelectScreenshot, ThePreviewedCatStandsInItsPanelOverTheInfoPanelAndTheCatButtons) {
    engine::WindowOptions wo;
    wo.title = "character select screenshot test";
    wo.vsync = false;
    if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
        if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
        GTEST_SKIP() << "no display";
    }
    test::TempDir data;
    app::Options o;
    o.dataDir = data.path();
    app::Configure(o);
    engine::Screen::SetSize(640, 960);
    ASSERT_TRUE(test::InstallWindowRenderer());
    ASSERT_TRUE(engine::UIRenderGL::Enable());
    app::RegisterScenes();
    SaveData::SetCompletedTutorial(true);
    SaveData::SetCharacterThreeUnlocked(true);
    SaveData::SetCurrentCharacter(2);
    engine::World::LoadSceneImmediate(app::kMainSceneName);

    auto frame = [&o](int f) {
        engine::Time::SetRealtime(f / 60.0);
        engine::World::Step(1.0f / 60.0f);
        app::AfterFrame(o, f);
    };
    for (int f = 1; f <= 5; ++f) frame(f);
    NMenuManager::Manager->DisplayCharacterSelect();
    MenuCharacterSelect* menu = NMenuManager::Manager->m_MenuCharacterSelect;
    ASSERT_EQ(NMenuManager::Manager->Top(), menu);
    for (int f = 6; f <= 60; ++f) frame(f);
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
    std::ofstream(test::SourcePath("build/character-select-screenshot.png"), std::ios::binary)
        << shot.EncodeToPNG();

    ASSERT_NE(menu->previewModel(), nullptr);
    const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
    Rect picture = list.BoundsOf(menu->previewImage);
    ASSERT_TRUE(OnScreen(picture)) << picture.x << ", " << picture.y;
    auto quads = list.QuadsOf(menu->previewImage);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads.front()->texture, menu->previewImage->drawnTexture()) << "the preview camera's picture";
    EXPECT_EQ(menu->nameTxt->text(), "Oscar");
    Rect name = list.BoundsOf(menu->nameTxt);
    Rect play = list.BoundsOf(menu->EquipButton->targetSprite());
    Rect firstCat = list.BoundsOf(menu->Characters[0]->targetSprite());
    Rect lastCat = list.BoundsOf(menu->Characters[11]->targetSprite());
    for (const Rect& r : {name, play, firstCat, lastCat}) EXPECT_TRUE(OnScreen(r)) << r.x << ", " << r.y;
    // The info panel and the buttons sit below the picture.
    EXPECT_LT(name.yMax(), picture.y);
    EXPECT_LT(firstCat.yMax(), name.y);

    // On the picture: the cat over a good part of the panel, whose pale blue stage shows around
    // it through the camera's transparent clear.
    auto stage = [](Color c) {
        return std::abs(c.r - 0.8f) < 0.05f && std::abs(c.g - 0.89f) < 0.05f && std::abs(c.b - 0.97f) < 0.05f;
    };
    int area = static_cast<int>(picture.width * picture.height);
    int stagePixels = Count(shot, picture, stage);
    EXPECT_GT(stagePixels, area / 3) << "the stage shows around the cat";
    EXPECT_GT(area - stagePixels, area / 8) << "the cat is drawn in its panel";
    // The cat's dark eyes and legs.
    EXPECT_GT(Count(shot, picture, [](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; }), 300);
    // The name's dark letters on the info panel.
    EXPECT_GT(Count(shot, name, [](Color c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f; }), 50);

    engine::World::SendApplicationQuit();
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::Window::Close();
}

}  // namespace
