// The run controller's frame in the game scene: what the pause flag freezes,
// the editor shortcut, the adverts' readiness and download polling, the banner
// size, the point test and the camera presets; and a start-up on broken level data.
#include "editor/REMain.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DisplayAds.h"
#include "engine/ui/UITexture.h"
#include "foundation/io/QVFile.h"
#include "player/SaveData.h"
#include "run/KDObstacle.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "services/AdmoraAds.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVHouseAdManager.h"
#include "tests/run/controller/ControllerScene.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

class ControllerFrameTest : public ControllerScene {
protected:
    // The tutorial is marked done before Load, because the controller reads the saved state while
    // it starts up. The recorded calls are cleared last, so a test sees just what happens after
    // the run is under way.
    void StartRun() {
        SaveData::SetCompletedTutorial(true);
        Load();
        menus->PlayGame();
        test::StepFrames(90);  // past the camera's run-start glide
        calls.clear();
    }
    // Builds an advert with chosen media missing. The clip is just a path, and the picture a tiny
    // solid texture, because readiness asks whether media is present, not what it shows.
    static std::shared_ptr<QVHouseAd> Ad(bool image, bool video = false, bool clip = false,
                                         bool active = true) {
        auto ad = std::make_shared<QVHouseAd>();
        ad->adURL = "com.example.game";
        ad->active = active;
        if (image) ad->image = engine::UITexture::SolidColor(2, 2, engine::Color(1, 1, 1, 1));
        ad->isVideo = video;
        if (clip) ad->videoClipPath = "HouseAds/clip.mp4";
        return ad;
    }
    // Counts matching log lines, not occurrences: a line holding the text twice adds one.
    static int Lines(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (auto& l : log.lines()) n += l.message.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(ControllerFrameTest, PauseFlagStopsTheRunnerWhileCoinsSpinAndTheQueueRefills) {
    StartRun();
    const float z = TempData::PlayerPosition.z;
    const float spin = GameCoinManager::GetInstance()->SpinAngle();
    // The flag is set directly, without the pause menu, so GameState is not touched and the flag
    // alone has to hold the runner.
    TempData::IsPaused = true;
    // A short chain with an empty queue: the topping-up has work to do.
    pellow->m_cells.resize(3);
    // Emptied so that any entry found after the ten frames must have come from the refill during
    // the pause.
    TempData::TileSpawnList.clear();
    test::StepFrames(10);
    EXPECT_FLOAT_EQ(TempData::PlayerPosition.z, z);
    EXPECT_NE(GameCoinManager::GetInstance()->SpinAngle(), spin);
    EXPECT_FALSE(TempData::TileSpawnList.empty());

    TempData::IsPaused = false;
    test::StepFrames(10);
    EXPECT_GT(TempData::PlayerPosition.z, z);
}

TEST_F(ControllerFrameTest, ShiftPOpensTheEditorInEveryState) {
    for (GameState state : {GameState::MainMenu, GameState::Playing, GameState::Pause}) {
        SCOPED_TRACE(GameStateName(state));
        // The previous round ended in the editor scene with a forced state, so each state starts
        // from a full reset and a newly built game scene.
        test::ResetAll();
        SetUp();
        Load();
        TempData::GameState = state;
        // Set to true so that the check for false at the end proves the shortcut cleared it.
        REMain::IsInTestingMode = true;

        engine::Input::QueueKeyDown(KeyCode::P);  // P alone is no shortcut
        test::StepFrames(1);
        // P has to be released here, or the press that follows with Shift would not count as a new
        // one.
        engine::Input::QueueKeyUp(KeyCode::P);
        test::StepFrames(1);
        EXPECT_EQ(engine::World::ActiveScene().name(), "main");

        engine::Input::QueueKeyDown(KeyCode::RightShift);
        engine::Input::QueueKeyDown(KeyCode::P);
        test::StepFrames(2);
        EXPECT_EQ(engine::World::ActiveScene().name(), "Editor");
        EXPECT_FALSE(REMain::IsInTestingMode);
    }
}

TEST_F(ControllerFrameTest, BrokenLevelDataIsLoggedAndNoRunStarts) {
    // The tiles file is not valid JSON while the segments file is an empty but valid list. Both
    // files and the testing flag have to be in place before Load, which reads the level data.
    Quorvel::IO::QVFile::WriteAllText("tempeditorfile_tiles.json", "{ not a level");
    Quorvel::IO::QVFile::WriteAllText("tempeditorfile_segments.json", "[]");
    REMain::IsInTestingMode = true;
    engine::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains("csPellow: level data not loaded", engine::LogType::Error));
    EXPECT_FALSE(pellow->levelDataLoaded);
    // The rest of the start-up ran: the title, its music, the coin pools.
    EXPECT_EQ(Stack(), std::vector<std::string>{"MenuMain2"});
    EXPECT_EQ(Music(), "MainMusic");
    EXPECT_EQ(GameCoinManager::GetInstance()->InactiveCoins.size(), 200u);

    // The menu still accepts Play without level data; the controller has to refuse it, log the
    // reason and keep the state out of Playing.
    menus->PlayGame();
    test::StepFrames(5);
    EXPECT_TRUE(log.Contains("csPellow: no level data; the run does not start", engine::LogType::Error));
    EXPECT_NE(TempData::GameState, GameState::Playing);
}

TEST_F(ControllerFrameTest, MoreGamesReadinessLogsEachEntryOncePerChangeUntilEveryImageIsThere) {
    Load();
    auto& adverts = menus->GetMoreGames()->adverts;
    engine::LogCapture log;
    test::StepFrames(3);
    EXPECT_EQ(Lines(log, "csPellow: More Games = "), 0) << "an empty list logs nothing";
    EXPECT_FALSE(csPellow::isOnline);

    // The middle entry has no picture. The walk logs entry 0, then entry 1, and stops there, so
    // entry 2 is not logged and the count is 2.
    adverts = {Ad(true), Ad(false), Ad(true)};
    test::StepFrames(120);
    EXPECT_EQ(Lines(log, "csPellow: More Games = com.example.game"), 2)
        << "the walk to the first missing picture, once, not every frame";
    EXPECT_FALSE(csPellow::isOnline);

    // Completing the middle entry changes the result, so the list is walked again, this time
    // through to the end: 3 lines, counted from a cleared log.
    adverts[1] = Ad(true);
    log.Clear();
    test::StepFrames(3);
    EXPECT_TRUE(csPellow::isOnline);
    EXPECT_EQ(Lines(log, "csPellow: More Games = "), 3) << "one walk, then never again";
}

TEST_F(ControllerFrameTest, HouseAdReadinessNeedsADownloadAndEveryAdvertsMedia) {
    struct Case {
        const char* name;
        bool downloaded;
        std::vector<std::shared_ptr<QVHouseAd>> list;
        bool ready;
    };
    // A picture advert needs its image and a video its clip: a video with a clip but no image
    // passes, and one with an image but no clip fails. Inactive adverts are skipped, yet at least
    // one active advert is needed, so an empty list and a list of inactive ones are both not
    // ready.
    const Case cases[] = {
        {"not downloaded", false, {Ad(true)}, false},
        {"empty list", true, {}, false},
        {"picture and video with its clip", true, {Ad(true), Ad(false, true, true)}, true},
        {"video without its clip", true, {Ad(true), Ad(true, true, false)}, false},
        {"picture missing", true, {Ad(false), Ad(true)}, false},
        {"an inactive advert never gets media and does not count",
         true,
         {Ad(true), Ad(false, false, false, false)},
         true},
        {"only inactive adverts", true, {Ad(false, false, false, false)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetAll();
        SetUp();
        Load();
        auto* houseAds = PluginInterface::HouseAdInstance();
        // The list and the flag are set after Load, so the single frame stepped below has to work
        // out readiness from them.
        houseAds->m_AdvertList = c.list;
        houseAds->downloaded = c.downloaded;
        test::StepFrames(1);
        EXPECT_EQ(csPellow::houseAdsOnline, c.ready);
    }
}

TEST_F(ControllerFrameTest, HouseAdListIsAskedForOncePerDownloadOnlineAndOutsideARun) {
    // Each download that starts logs the link after its 2 s wait. The first ask comes
    // with the controller's creation; the link is refused, so every download fails.
    const char* download = "HouseAdUrls.GetUrlForCurrentPlatform() = ";
    // Set before Load, because the controller's creation already asks for the list.
    engine::Settings::Set(PluginInterface::QVHouseAdManager::LinkSetting, "http://127.0.0.1:9/ads");
    {
        engine::LogCapture log;
        Load();
        test::StepFrames(90);  // polls at 1 s while the first download still waits
        EXPECT_EQ(Lines(log, download), 0);
        EXPECT_TRUE(PluginInterface::HouseAdInstance()->isDownloadingList());
        // At 60 frames a second this brings the total to about 6.5 s. The first download logs at 2
        // s and fails, a later poll starts another, and that one logs after its own 2 s wait; a
        // third has no time to reach its log line.
        test::StepFrames(300);
        EXPECT_EQ(Lines(log, download), 2) << "asked again once the failed download ended";
    }
    struct Case {
        const char* name;
        bool offline, inRun, downloaded;
        int downloads;  // the ask at creation happens before the run starts or the flag is set
    };
    for (const Case& c : {Case{"offline", true, false, false, 0}, Case{"in a run", false, true, false, 1},
                          Case{"downloaded", false, false, true, 1}}) {
        SCOPED_TRACE(c.name);
        test::ResetAll();
        SetUp();
        engine::Settings::Set(PluginInterface::QVHouseAdManager::LinkSetting, "http://127.0.0.1:9/ads");
        SaveData::SetCompletedTutorial(true);
        // This has to follow SetUp, which makes the network reachable, and come before Load, whose
        // first ask would otherwise go out.
        if (c.offline)
            engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
        engine::LogCapture log;
        Load();
        if (c.inRun) menus->PlayGame();
        if (c.downloaded) PluginInterface::HouseAdInstance()->downloaded = true;
        // Six seconds leave room for a second download to log, as in the part above, so a count of
        // 1 means the repeat was held back and not merely late.
        test::StepFrames(360);
        EXPECT_EQ(Lines(log, download), c.downloads);
    }
}

TEST_F(ControllerFrameTest, PaddedBannerSizeIsInCanvasUnitsAndZeroWithoutABanner) {
    engine::Screen::SetSize(320, 480);  // the 1133-unit layout canvas: 1133 / 480 units per pixel
    // The game scene starts the display adverts: before it, there is no banner.
    EXPECT_EQ(csPellow::PaddedBannerHeight(), 0.0f);
    EXPECT_EQ(csPellow::PaddedBannerWidth(), 0.0f);
    engine::DisplayAds::StandIn().SetBannerHeight(50.0f);
    Load();
    // Both directions use the same scale, taken from the height: 1133 / 480 is about 2.36 units
    // per pixel, although the screen is 320 wide.
    const float k = 1133.0f / 480.0f;
    EXPECT_FLOAT_EQ(csPellow::BannerHeightMultiplier(), k);
    EXPECT_FLOAT_EQ(csPellow::BannerWidthMultiplier(), k);

    PluginInterface::AdmoraAdsInstance()->Create();
    test::StepFrames(3);
    auto* ads = PluginInterface::AdmoraAdsInstance();
    // Without a banner the sizes would be zero, so this makes sure one is up before the padded
    // sizes are compared.
    ASSERT_GT(ads->GetBannerHeight(), 0.0f);
    // The padding is 2 pixels, scaled like the banner itself: (50 + 2) * 2.3604 is about 122.74
    // units.
    EXPECT_FLOAT_EQ(csPellow::PaddedBannerHeight(), k * 50.0f + k * 2.0f);
    EXPECT_FLOAT_EQ(csPellow::PaddedBannerWidth(), k * ads->GetBannerWidth() + k * 2.0f);
}

TEST_F(ControllerFrameTest, PointTestAnswersOnlyTheObstacleUnderThePoint) {
    StartRun();  // obstacles get their models as the run reaches them
    engine::Collider* found = nullptr;
    for (auto& cell : pellow->m_cells)
        for (auto& o : cell->m_ObstacleList) {
            // Obstacles the run has not reached have no model yet and are passed over; once a
            // collider is found, the remaining obstacles are skipped.
            if (found || !o->ObjectMesh || !o->ObjectMesh->gameObject()) continue;
            // Just colliders on layer 0 qualify. The loop does not break, so the last match in the
            // first suitable obstacle is the one used.
            for (auto* c : o->ObjectMesh->gameObject()->GetComponentsInChildren<engine::Collider>())
                if (c->sceneObject()->layer() == 0) found = c;
        }
    ASSERT_NE(found, nullptr) << "the title chain has an obstacle";
    EXPECT_EQ(pellow->CheckIfCollides(found->bounds().center), found->transform());
    EXPECT_EQ(pellow->CheckIfCollides(found->bounds().center + Vector3(0.0f, 500.0f, 0.0f)), nullptr);

    // The ground overlaps the point test but is no obstacle.
    const Vector3 ground = pellow->m_cells.front()->CellPosition + Vector3(0.0f, -0.05f, 0.0f);
    // The check counts only if something really overlaps the point; otherwise null would say
    // nothing about the ground being ignored.
    if (engine::Physics::CheckSphere(ground, 0.001f)) {
        EXPECT_EQ(pellow->CheckIfCollides(ground), nullptr);
    }

    // The answer depends on the chain's obstacles, so with the chain emptied even a point that
    // matched before gives null.
    pellow->m_cells.clear();
    EXPECT_EQ(pellow->CheckIfCollides(found->bounds().center), nullptr) << "no cells, no answer";
}

TEST_F(ControllerFrameTest, CameraPresetsTweenWithEaseOutOrJumpAtTheEndOfTheFrame) {
    Load();
    engine::Transform* cam = engine::Camera::main()->transform();
    const CutsceneCameraTransform& store = CutsceneCameraTransform::KDQ2_STORE;
    // Copied by value, since the camera moves away and the start is needed to measure the distance
    // covered.
    const Vector3 from = cam->position();

    pellow->ApplyCameraTransform(store);
    test::StepFrames(15);  // a half of the 0.5 s
    // At a constant speed the camera would have covered exactly this much by now; an ease-out
    // covers more early and slows towards the end.
    const float linearHalf = glm::length(store.CamPosition - from) * 0.5f;
    EXPECT_GT(glm::length(cam->position() - from), linearHalf) << "eased out: more than half the way";
    // 15 + 16 = 31 frames, one more than the 30 that make up 0.5 s, so the tween has finished.
    test::StepFrames(16);
    EXPECT_LT(glm::length(cam->position() - store.CamPosition), 1e-3f);
    EXPECT_LT(glm::length(cam->eulerAngles() - store.CamRotation), 1e-2f);

    const CutsceneCameraTransform& title = CutsceneCameraTransform::KDQ2_MAINMENU;
    // The call just schedules the jump, so the camera still stands at the store preset until the
    // next frame has run to its end.
    pellow->ApplyInstantCameraTransform(title, true);
    EXPECT_LT(glm::length(cam->position() - store.CamPosition), 1e-3f) << "not before the frame ends";
    test::StepFrames(1);
    EXPECT_LT(glm::length(cam->position() - title.CamPosition), 1e-3f);
}

}  // namespace
