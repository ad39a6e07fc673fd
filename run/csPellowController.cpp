// The run controller's start-up, frame loop and game flow: starting, ending and
// restarting runs for the menus, the menu camera moves, the relays to every cell
// and the readiness of the adverts' media.
#include <algorithm>
#include <string>

#include "editor/REMain.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UICamera.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/utility/DrawingSettings.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "run/GameCoinManager.h"
#include "run/KDTrashDumperManager.h"
#include "run/MenuHooks.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/csPellow.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/LevelDataReader.h"
#include "run/level/QVSegmentLoader.h"
#include "run/level/QVTileLoader.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "services/AdmoraAds.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVHouseAdManager.h"
#include "services/VendraAdsManager.h"

using engine::Vector3;

// Both flags are latches. Update runs the matching readiness check only while its flag is false,
// and the check sets the flag once the active adverts have their media.
bool csPellow::isOnline = false;
bool csPellow::houseAdsOnline = false;

namespace {

// The canvas rectangle: the UI root spans manualHeight units over the screen's height.
engine::Vector2 CanvasSize() {
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    csPellow* pellow = csPellow::Instance.get();
    engine::UIRoot* canvas = pellow ? pellow->UICanvas.get() : nullptr;
    // Without a canvas the HUD is laid out in screen pixels.
    if (!canvas || sh <= 0.0f) return {sw, sh};
    const float h = static_cast<float>(canvas->manualHeight);
    // Keeps the screen's aspect ratio: with manualHeight 1280 on a 1080 x 1920 screen the width is
    // 1280 * 1080 / 1920 = 720, so the canvas is 720 x 1280. The test on sh above also keeps this
    // division from meeting a zero height.
    return {h * sw / sh, h};
}

PluginInterface::AdmoraAds* DisplayAds() {
    return PluginInterface::AdmoraAdsInstance();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void csPellow::Awake() {
    Instance = engine::Ref<csPellow>(this);
    engine::Ref<csPellow> self(this);
    // The hook captures a Ref and asks it for the object on each call, so an empty Ref turns the
    // call into a no-op.
    AudioManager::MuteObstaclesHook = [self](bool mute) {
        if (csPellow* p = self.get()) p->MuteObstacles(mute);
    };
    StartRoutine(PeriodicallyCheckHouseAdDownload());
}

void csPellow::OnDestroy() {
    // If another controller's Awake has already run, Instance and the hook belong to that one and
    // have to stay. Only the current owner clears them.
    if (Instance.get() == this) {
        Instance.reset();
        AudioManager::MuteObstaclesHook = nullptr;
    }
}

void csPellow::Start() {
    // A run does not outlive its scene: its cells, coins and runner went with the
    // scene before (the editor shortcut in a run), so the run state starts at the title.
    TempData::PlayerCurrentCell.reset();
    if (TempData::GameState == GameState::Playing || TempData::GameState == GameState::Pause) {
        TempData::GameState = GameState::MainMenu;
        TempData::IsPaused = false;
    }

    engine::Screen::autorotateToPortrait = true;
    engine::Screen::autorotateToLandscapeLeft = false;
    engine::Screen::autorotateToLandscapeRight = false;
    engine::Screen::autorotateToPortraitUpsideDown = true;
    engine::Screen::orientation = engine::ScreenOrientation::AutoRotation;

    LoadLevelData();
    DrawingSettings::DetectDimensions();
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    if (GameCoinManager* coins = m_CoinManager.get()) {
        coins->CreateCoins(200);
        coins->CreateSpecialCoins(100);
    }

    // The area is settled before CreateCells, as in EndGame and RunAgain. An unfinished tutorial
    // takes precedence. Otherwise a draw below 50 picks Park1, and any other draw leaves
    // CurrentSubTheme at the value it already had.
    if (!SaveData::CompletedTutorial())
        TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    else if (engine::Random::Range(0, 100) < 50)
        TempData::CurrentSubTheme = enCellSubTheme::Park1;

    CreateCells();
    engine::Time::setTargetFrameRate(-1);
    GameAudioController::PlayMainMusic();
}

void csPellow::LoadLevelData() {
    // A broken or missing level document leaves the tables as they were; the rest
    // of the start-up still runs so the menus work, but no run starts on it.
    levelDataLoaded = false;
    try {
        QVTileLoader::Load("ServerData_tiles");
        QVSegmentLoader::Load("ServerData_segments");
        // Reached only when both loads have returned. A LevelDataError from either one skips it,
        // and StartNewGame then refuses to run. Other exception types are not caught here and pass
        // on to Start.
        levelDataLoaded = true;
    } catch (const LevelDataError& e) {
        engine::Log::Error(std::string("csPellow: level data not loaded: ") + e.what());
    }
}

// The advert checks, the segment manager and the editor shortcut run in every game state. What
// follows the GameState test runs only during a run, and the IsPaused test then holds back just
// the runner, the cells and the trash dumpers.
void csPellow::Update() {
    if (!isOnline) CheckMoreGamesReady();
    if (!houseAdsOnline) CheckHouseAdsReady();
    KDSegmentManager::Update();

    const bool shift = engine::Input::GetKey(engine::KeyCode::LeftShift) ||
                       engine::Input::GetKey(engine::KeyCode::RightShift);
    // Shift counts as long as it is held, but P only in the frame it goes down, so holding both
    // keys asks for the scene once.
    if (shift && engine::Input::GetKeyDown(engine::KeyCode::P)) {
        REMain::IsInTestingMode = false;
        engine::World::LoadScene("Editor");
    }

    if (TempData::GameState != GameState::Playing) return;
    if (!TempData::IsPaused) {
        if (GamePlayer* player = m_GamePlayer.get()) player->OnUpdate();
        // A copy: a cell's update may release cells or rebuild the chain.
        m_cellsUpdating.assign(m_cells.begin(), m_cells.end());
        // The copied shared_ptrs keep each cell alive until the loop ends, even if an earlier
        // cell's update drops it from m_cells, so such a cell still gets its update in this frame.
        // Cells added meanwhile wait for the next frame.
        for (size_t i = 0; i < m_cellsUpdating.size(); ++i) m_cellsUpdating[i]->OnUpdate();
        // Drops the extra references now, otherwise released cells would live on until the next
        // assign. The vector keeps its capacity, so refilling it needs no new allocation at the
        // same size.
        m_cellsUpdating.clear();
        KDTrashDumperManager::OnUpdate();
    }
    if (GameCoinManager* coins = m_CoinManager.get()) coins->OnUpdate();
    // Runs after the cells' updates, so it sees the chain as they left it.
    CreateNewCellsIfNeeded(false);
}

void csPellow::CheckMoreGamesReady() {
    OstrelMoreGamesManager* moreGames = MenuHooks::MoreGames ? MenuHooks::MoreGames() : nullptr;
    if (!moreGames) return;
    // The walk is logged once per change of what it finds (entries, pictures), not every frame.
    const auto& adverts = moreGames->adverts;
    const auto pictures = static_cast<size_t>(
        std::count_if(adverts.begin(), adverts.end(), [](const auto& ad) { return ad->image != nullptr; }));
    // Compares both counts with those of the last call. Going from (5, 2) to (5, 3) logs again
    // because a picture arrived; an unchanged (5, 3) stays silent.
    const bool logWalk = adverts.size() != moreGamesSeen_.first || pictures != moreGamesSeen_.second;
    moreGamesSeen_ = {adverts.size(), pictures};
    // Inactive entries never get a picture: only the active ones can hold the latch back.
    bool anyActive = false;
    for (const auto& ad : adverts) {
        if (logWalk) engine::Log::Info("csPellow: More Games = " + ad->adURL);
        if (!ad->active) continue;
        // One active entry without a picture is enough to leave isOnline false, and the check is
        // repeated in the next frame.
        if (!ad->image) return;
        anyActive = true;
    }
    // An empty list, or one with only inactive entries, also gets here, but it does not set the
    // latch, so entries that arrive later are still checked.
    if (anyActive) isOnline = true;
}

void csPellow::CheckHouseAdsReady() {
    PluginInterface::QVHouseAdManager* houseAds = PluginInterface::HouseAdInstance();
    if (!houseAds || !houseAds->downloaded) return;
    bool anyActive = false;
    for (const auto& ad : houseAds->m_AdvertList) {
        if (!ad->active) continue;
        // A video advert is ready once it has a clip path, any other once it has an image. As with
        // the more-games check, one active advert that is not ready ends the walk.
        const bool ready = ad->isVideo ? ad->videoClipPath.has_value() : ad->image != nullptr;
        if (!ready) return;
        anyActive = true;
    }
    if (anyActive) houseAdsOnline = true;
}

// Started from Awake. It ends for good once the list is downloaded, or when it finds no manager;
// until then it makes one pass per second.
engine::Routine csPellow::PeriodicallyCheckHouseAdDownload() {
    for (;;) {
        PluginInterface::QVHouseAdManager* houseAds = PluginInterface::HouseAdInstance();
        if (!houseAds || houseAds->downloaded) co_return;
        // Being offline or in a run only skips this pass. The loop goes on, so the request is made
        // once the network is back or the run is over.
        if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable &&
            TempData::GameState != GameState::Playing) {
            // A slow download outlasts the one-second wait: ask again only once it has ended.
            if (!houseAds->isDownloadingList()) houseAds->GetXMLFromServer(true);
            if (PluginInterface::VendraAdsManager* videos = PluginInterface::VendraAdsInstance())
                videos->Create();
        }
        // Stands outside the condition so that skipped passes wait too. Without it the loop would
        // never hand control back to the frame.
        co_await engine::Seconds(1.0f);
    }
}

// ---------------------------------------------------------------- banner sizes

float csPellow::BannerHeightMultiplier() {
    const float sh = static_cast<float>(engine::Screen::height());
    // Canvas units per screen pixel: 1280 / 1920 is about 0.667, and without a canvas it is 1. The
    // width multiplier gives the same ratio, 720 / 1080, because CanvasSize keeps the aspect.
    return sh > 0.0f ? CanvasSize().y / sh : 0.0f;
}

float csPellow::BannerWidthMultiplier() {
    const float sw = static_cast<float>(engine::Screen::width());
    return sw > 0.0f ? CanvasSize().x / sw : 0.0f;
}

float csPellow::BannerHeight() {
    PluginInterface::AdmoraAds* ads = DisplayAds();
    return BannerHeightMultiplier() * (ads ? ads->GetBannerHeight() : 0.0f);
}

float csPellow::BannerWidth() {
    PluginInterface::AdmoraAds* ads = DisplayAds();
    return BannerWidthMultiplier() * (ads ? ads->GetBannerWidth() : 0.0f);
}

float csPellow::PaddedBannerHeight() {
    const float h = BannerHeight();
    // Padding is added only to a banner that has a height, so no gap is reserved when there is
    // none. At a multiplier of 0.667 a reported height of 100 becomes 66.7 + 1.3 = 68 units.
    return h <= 0.0f ? 0.0f : h + bannerPadding * BannerHeightMultiplier();
}

float csPellow::PaddedBannerWidth() {
    const float w = BannerWidth();
    return w <= 0.0f ? 0.0f : w + bannerPadding * BannerWidthMultiplier();
}

// The arguments are fractions of the screen: (0.5, 0, 0.5, 1) on 1080 x 1920 gives x 540, y 0,
// width 540 and height 1920.
engine::Rect csPellow::screenRect(float tx, float ty, float tw, float th) {
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    return engine::Rect(sw * tx, sh * ty, sw * tw, sh * th);
}

// ---------------------------------------------------------------- game flow

void csPellow::StartNewGame() {
    // Tested before anything is changed, so a refused start leaves the game state and the runner
    // as they were.
    if (!levelDataLoaded || m_cells.empty()) {
        engine::Log::Error("csPellow: no level data; the run does not start");
        return;
    }
    if (!SaveData::CompletedTutorial()) TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    TempData::ResetData();
    CreatePlayer();
    // Set after CreatePlayer, because from here on Update drives the runner and the cells.
    TempData::GameState = GameState::Playing;
    GameAudioController::PlayMainMusic();
    // Counts once per started run, restarts through RunAgain included.
    if (SaveData::CurrentCharacter() == 7) Mission::AddProgressToMissions(MissionType::RunAsSweetie, 1);
}

void csPellow::CreatePlayer() {
    if (GamePlayer* player = m_GamePlayer.get()) player->CreatePlayer();
}

void csPellow::ResetData() {
    TempData::CurrentSubTheme =
        SaveData::CompletedTutorial() ? enCellSubTheme::Default : enCellSubTheme::Tutorial;
    TempData::DistanceThisRun = 0;
    KDSegmentManager::ResetData();
}

void csPellow::EndGame() {
    DestroyAllCells();
    ZibEnvironmentManager::Instance().UnloadEnvironment(TempData::CurrentTheme);
    ResetData();
    // ResetData has just chosen Default, so this draw has to follow it and precede CreateCells. A
    // draw of 49 gives Park1, 50 gives Default. Before the tutorial is completed, the Tutorial
    // area set by ResetData stands.
    if (SaveData::CompletedTutorial())
        TempData::CurrentSubTheme =
            engine::Random::Range(0, 100) < 50 ? enCellSubTheme::Park1 : enCellSubTheme::Default;
    spawnedStartingSet = false;
    CreateCells();
    ApplyInstantCameraTransform(CutsceneCameraTransform::KDQ2_MAINMENU, false);
}

void csPellow::RunAgain() {
    TempData::ResetData();
    DestroyAllCells();
    ResetData();
    // The chain must be rebuilt before StartNewGame, which refuses to run on an empty one.
    CreateCells();
    StartNewGame();
}

void csPellow::CreateCharacter(bool fromCoroutine, bool fromMenu) {
    if (fromCoroutine) {
        StartRoutine(CreateChar(fromMenu));
        return;
    }
    if (GamePlayer* player = m_GamePlayer.get()) player->CreateCharacterModel(fromMenu);
}

engine::Routine csPellow::CreateChar(bool fromMenu) {
    co_await engine::EndOfFrame();
    // The runner is looked up after the wait, not before it, so one that has gone by the end of
    // the frame is simply skipped.
    if (GamePlayer* player = m_GamePlayer.get()) player->CreateCharacterModel(fromMenu);
}

// ---------------------------------------------------------------- camera presets

void csPellow::ApplyCameraTransform(const CutsceneCameraTransform& trans) {
    ApplyCameraTransform(trans, 0.5f);
}

void csPellow::ApplyCameraTransform(const CutsceneCameraTransform& trans, float time) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::SceneObject* obj = cam->sceneObject();
    // Move and turn start together with the same duration and easing, so the camera reaches the
    // preset's position and rotation at the same time.
    auto* move = engine::TweenPosition::Begin(obj, time, trans.CamPosition);
    move->ease = engine::TweenEase::EaseOut;
    auto* turn = engine::TweenRotation::Begin(obj, time, engine::math::Euler(trans.CamRotation));
    turn->ease = engine::TweenEase::EaseOut;
}

void csPellow::ApplyInstantCameraTransform(const CutsceneCameraTransform& trans, bool useCoroutine) {
    if (useCoroutine) {
        StartRoutine(LateCameraMove(trans));
        return;
    }
    if (engine::Camera* cam = engine::Camera::main()) {
        cam->transform()->setPosition(trans.CamPosition);
        cam->transform()->setRotation(engine::math::Euler(trans.CamRotation));
    }
}

// Takes the preset by value: the coroutine resumes after its caller has returned, when a reference
// to the caller's argument could dangle. Passing false below moves the camera directly instead of
// starting another routine.
engine::Routine csPellow::LateCameraMove(CutsceneCameraTransform trans) {
    co_await engine::EndOfFrame();
    ApplyInstantCameraTransform(trans, false);
}

// ---------------------------------------------------------------- relays to the cells

void csPellow::StopObstacleSounds() {
    for (auto& cell : m_cells) cell->StopSounds();
}

void csPellow::StopObstacleMovement() {
    for (auto& cell : m_cells) cell->StopMovement();
}

// Also reached through the AudioManager hook set in Awake. The runner's rocket is muted here as
// well because it is not part of any cell.
void csPellow::MuteObstacles(bool mute) {
    for (auto& cell : m_cells) cell->Mute(mute);
    if (GamePlayer* player = m_GamePlayer.get()) player->MuteRocket(mute);
}

void csPellow::PauseObstacleAudio(bool paused) {
    for (auto& cell : m_cells) cell->Pause(paused);
}

engine::Transform* csPellow::CheckIfCollides(const Vector3& pos) {
    // The cheap overlap test first: the walk over every obstacle only when something is there.
    if (!engine::Physics::CheckSphere(pos, 0.001f)) return nullptr;
    // The first hit in chain order wins. The result can still be null when the sphere touched
    // something that no cell claims as an obstacle.
    for (auto& cell : m_cells)
        if (engine::Transform* hit = cell->CheckIfCollideWithAnObstacle(pos)) return hit;
    return nullptr;
}
