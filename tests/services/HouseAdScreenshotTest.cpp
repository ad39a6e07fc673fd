// House adverts in a real window (under Xvfb in the suite): the video advert of the slot
// "VIDEOHOUSEAD" plays on its panel beside a picture advert, and the more-games page shows
// its four entries with their pictures, all fetched from the local advert host. The
// pictures are kept beside the build (houseads-screenshot.png, moregames-screenshot.png).
#include <set>

#include "engine/render/VideoPlayer.h"
#include "engine/ui/UIDepth.h"
#include "menus/NMenuManager.h"
#include "menus/layout/UILayout.h"
#include "run/csPellow.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVAdRenderer.h"
#include "services/QVAdRendererLayout.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/GameScreenshot.h"
#include "tools/adhost/AdHost.h"

namespace {

using engine::Rect;
using test::OnScreen;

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

class HouseAdScreenshot : public test::GameScreenshot {
protected:
    HouseAdScreenshot() : host_(adhost::Options{GAME_RESOURCES_DIR "/AdvertSample", "GB", 0}) {
        options.settings = {{PluginInterface::QVHouseAdManager::LinkSetting, host_.Url("/ads")},
                            {OstrelMoreGamesManager::HostSetting, host_.Url()}};
    }

private:
    adhost::AdHost host_;
};

TEST_F(HouseAdScreenshot, TheVideoAdvertPlaysAndTheMoreGamesPageShowsItsEntries) {
    // The run controller asks for the list; the media and the more-games pictures follow.
    StepUntil([] { return csPellow::houseAdsOnline && csPellow::isOnline; }, 1195);  // 1,200 frames in all
    ASSERT_TRUE(csPellow::houseAdsOnline);
    ASSERT_TRUE(csPellow::isOnline);

    // The run-end menu's layout is not there yet: the video advert on a panel of its own.
    engine::SceneObject* canvas = engine::World::Find("Menus");
    ASSERT_NE(canvas, nullptr);
    auto* panel = menus::layout::Object(canvas, "HouseAdPanel");
    panel->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus;
    menus::layout::Sprite(panel, "Back", "panel_dark", engine::Vector3(0.0f, 0.0f, 0.02f),
                          engine::Vector2(6.4f, 9.6f));
    menus::layout::Label(panel, "Title", "House adverts", engine::Vector3(0.0f, 3.6f, 0.0f), 0.5f,
                         menus::layout::Paper());
    auto video = services::BuildVideoHouseAd(panel, engine::Vector3(0.0f, 1.6f, 0.0f));
    QVAdRenderer* picture =
        services::BuildAdRenderer(panel, "endOfLevelRenderer", "ENDOFLEVEL", AdvertType::Small,
                                  engine::Vector3(0.0f, -2.0f, 0.0f), engine::Vector2(3.2f, 1.8f));
    Step(1);
    video.videoHouseAdRenderer->Enable();
    picture->Enable();
    ASSERT_TRUE(video.videoHouseAdRenderer->advert);
    EXPECT_TRUE(video.videoHouseAdRenderer->advert->isVideo);
    Step(30);
    engine::Texture2D shot = Shot("houseads-screenshot");

    const engine::UIDrawList& list = List();
    auto* frame = video.videoHouseAdRenderer->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
    auto* player = video.videoHouseAdRenderer->videoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->framesDecoded(), 1);
    ASSERT_NE(frame->texture(), nullptr);
    EXPECT_EQ(frame->texture()->width(), player->texture()->width()) << "a video frame is drawn";
    auto* image = picture->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
    EXPECT_EQ(image->texture(), picture->advert->image);
    ExpectDrawn({frame, image, video.videoHouseAdText});
    EXPECT_GT(Colours(shot, list.BoundsOf(frame)), 8);

    // The more-games page, as the title menu opens it.
    panel->SetActive(false);
    NMenuManager::Manager->DisplayMoreGames();
    Step(40);
    Shot("moregames-screenshot");
    OstrelMoreGamesManager* page = NMenuManager::Manager->GetMoreGames();
    ASSERT_TRUE(page->IsPanelShowing());
    ASSERT_EQ(page->adverts.size(), 4u);
    const engine::UIDrawList& pageList = List();
    auto* adParent = page->adParent->transform();
    ASSERT_EQ(adParent->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* entryPicture =
            adParent->GetChild(i)->sceneObject()->GetComponentInChildren<engine::UIRawImage>();
        EXPECT_EQ(entryPicture->texture(), page->adverts[static_cast<size_t>(i)]->image) << i;
        Rect r = pageList.BoundsOf(entryPicture);
        EXPECT_TRUE(OnScreen(r)) << "entry " << i << " at " << r.x << ", " << r.y;
    }
    EXPECT_TRUE(OnScreen(pageList.BoundsOf(page->Back->targetSprite())));
}

}  // namespace
