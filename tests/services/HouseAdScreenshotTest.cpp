// House adverts in a real window (under Xvfb in the suite): the video advert of the slot
// "VIDEOHOUSEAD" plays on its panel beside a picture advert, and the more-games page shows
// its four entries with their pictures, all fetched from the local advert host. The
// pictures are kept beside the build (houseads-screenshot.png, moregames-screenshot.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDepth.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "menus/NMenuManager.h"
#include "menus/layout/UILayout.h"
#include "player/SaveData.h"
#include "run/csPellow.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVAdRenderer.h"
#include "services/QVAdRendererLayout.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/TestSupport.h"
#include "tools/adhost/AdHost.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Rect;

bool OnScreen(const Rect& r) {
    return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= 640.0f &&
           r.yMax() <= 960.0f;
}

void Save(const engine::Texture2D& shot, const std::string& name) {
    std::ofstream(test::SourcePath("build/" + name), std::ios::binary) << shot.EncodeToPNG();
}

// Distinct colours inside a rectangle of the picture: a drawn picture has many, an empty frame few.
int Colours(const engine::Texture2D& shot, const Rect& r) {
    std::set<uint32_t> seen;
    for (int y = static_cast<int>(r.y) + 4; y < static_cast<int>(r.yMax()) - 4; y += 2)
        for (int x = static_cast<int>(r.x) + 4; x < static_cast<int>(r.xMax()) - 4; x += 2) {
            engine::Color c = shot.GetPixel(x, y);
            seen.insert((uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) | uint32_t(c.b * 31));
        }
    return static_cast<int>(seen.size());
}

TEST(HouseAdScreenshot, TheVideoAdvertPlaysAndTheMoreGamesPageShowsItsEntries) {
    engine::WindowOptions wo;
    wo.title = "house advert screenshot test";
    wo.vsync = false;
    if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
        if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
        GTEST_SKIP() << "no display";
    }
    adhost::AdHost host({GAME_RESOURCES_DIR "/AdvertSample", "GB", 0});
    test::TempDir data;
    app::Options o;
    o.dataDir = data.path();
    o.settings = {{PluginInterface::QVHouseAdManager::LinkSetting, host.Url("/ads")},
                  {OstrelMoreGamesManager::HostSetting, host.Url()}};
    app::Configure(o);
    engine::Screen::SetSize(640, 960);
    ASSERT_TRUE(test::InstallWindowRenderer());
    ASSERT_TRUE(engine::UIRenderGL::Enable());
    app::RegisterScenes();
    SaveData::SetCompletedTutorial(true);
    engine::World::LoadSceneImmediate(app::kMainSceneName);

    // The run controller asks for the list; the media and the more-games pictures follow.
    for (int f = 1; f <= 1200 && !(csPellow::houseAdsOnline && csPellow::isOnline); ++f) {
        engine::World::Step(1.0f / 60.0f);
        app::AfterFrame(o, f);
    }
    ASSERT_TRUE(csPellow::houseAdsOnline);
    ASSERT_TRUE(csPellow::isOnline);

    // The run-end menu's layout is not there yet: the video advert on a panel of its own.
    engine::SceneObject* canvas = engine::World::Find("Menus");
    ASSERT_NE(canvas, nullptr);
    auto* panel = menus::layout::Object(canvas, "HouseAdPanel");
    panel->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus;
    menus::layout::Sprite(panel, "Back", "panel_dark", engine::Vector3(0.0f, 0.0f, 0.02f), engine::Vector2(6.4f, 9.6f));
    menus::layout::Label(panel, "Title", "House adverts", engine::Vector3(0.0f, 3.6f, 0.0f), 0.5f,
                         menus::layout::Paper());
    auto video = services::BuildVideoHouseAd(panel, engine::Vector3(0.0f, 1.6f, 0.0f));
    QVAdRenderer* picture = services::BuildAdRenderer(panel, "endOfLevelRenderer", "ENDOFLEVEL", AdvertType::Small,
                                                      engine::Vector3(0.0f, -2.0f, 0.0f), engine::Vector2(3.2f, 1.8f));
    engine::World::Step(1.0f / 60.0f);
    video.videoHouseAdRenderer->Enable();
    picture->Enable();
    ASSERT_TRUE(video.videoHouseAdRenderer->advert);
    EXPECT_TRUE(video.videoHouseAdRenderer->advert->isVideo);
    for (int f = 0; f < 30; ++f) engine::World::Step(1.0f / 60.0f);
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
    Save(shot, "houseads-screenshot.png");

    const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
    auto* frame = video.videoHouseAdRenderer->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
    auto* player = video.videoHouseAdRenderer->videoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->framesDecoded(), 1);
    ASSERT_NE(frame->texture(), nullptr);
    EXPECT_EQ(frame->texture()->width(), player->texture()->width()) << "a video frame is drawn";
    auto* image = picture->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
    EXPECT_EQ(image->texture(), picture->advert->image);
    for (const engine::UIWidget* w : {static_cast<const engine::UIWidget*>(frame),
                                      static_cast<const engine::UIWidget*>(image),
                                      static_cast<const engine::UIWidget*>(video.videoHouseAdText)}) {
        Rect r = list.BoundsOf(w);
        EXPECT_TRUE(OnScreen(r)) << w->sceneObject()->name() << " at " << r.x << ", " << r.y;
    }
    EXPECT_GT(Colours(shot, list.BoundsOf(frame)), 8);

    // The more-games page, as the title menu opens it.
    panel->SetActive(false);
    NMenuManager::Manager->DisplayMoreGames();
    for (int f = 0; f < 40; ++f) engine::World::Step(1.0f / 60.0f);
    ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
    Save(shot, "moregames-screenshot.png");
    OstrelMoreGamesManager* page = NMenuManager::Manager->GetMoreGames();
    ASSERT_TRUE(page->IsPanelShowing());
    ASSERT_EQ(page->adverts.size(), 4u);
    const engine::UIDrawList& pageList = engine::UISystem::FrameDrawList();
    auto* adParent = page->adParent->transform();
    ASSERT_EQ(adParent->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* entryPicture = adParent->GetChild(i)->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
        EXPECT_EQ(entryPicture->texture(), page->adverts[static_cast<size_t>(i)]->image) << i;
        Rect r = pageList.BoundsOf(entryPicture);
        EXPECT_TRUE(OnScreen(r)) << "entry " << i << " at " << r.x << ", " << r.y;
    }
    EXPECT_TRUE(OnScreen(pageList.BoundsOf(page->Back->targetSprite())));

    engine::World::SendApplicationQuit();
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::Window::Close();
}

}  // namespace
