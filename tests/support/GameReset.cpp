/*
 * Returns the static state of the game to its values at process start, so that one process can run
 * many tests or play the part of a restarted one. ResetGameStatics is the only entry point and
 * runs one helper for each layer, from the foundation up to the app. The preferences must already
 * be on the empty memory store when it is called, because the foundation step saves to them. Waits
 * that tests may shorten are copied at program start and written back by the services step.
 */
#include "tests/support/GameReset.h"

#include "app/SaveProblemNotice.h"
#include "app/Stats.h"
#include "app/Summary.h"
#include "editor/BaseWindow.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Services.h"
#include "foundation/assets/AssetHandles.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/io/QVFile.h"
#include "foundation/log/FileLogger.h"
#include "foundation/network/WebRequest.h"
#include "foundation/shared/SharedScripts.h"
#include "foundation/tools/ScreenShotUtility.h"
#include "foundation/utility/DrawingSettings.h"
#include "foundation/utility/QVUtility.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "menus/ScreenOrientationHandler.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/AnimationSpeedController.h"
#include "run/GameAudioController.h"
#include "run/MenuHooks.h"
#include "run/PauseController.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/csPellow.h"
#include "run/level/KDSegmentManager.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/PluginInterface.h"
#include "services/QVHouseAdManager.h"
#include "services/VideoRewardHelper.h"

namespace test {

namespace {

// The tunable waits as the process starts with them (tests shorten them).
const double kHouseAdListTimeout = PluginInterface::QVHouseAdManager::ListTimeoutSeconds;
// Copied during static initialization, before a test body can run, so a shortened wait cannot end
// up in the saved value.
const double kHouseAdMediaTimeout = PluginInterface::QVHouseAdManager::MediaTimeoutSeconds;
const double kMoreGamesTimeout = OstrelMoreGamesManager::RequestTimeoutSeconds;

void ResetFoundation() {
    AudioManager::ResetStatics();
    DrawingSettings::ResetForTests();
    QVUtility::ResetForTests();
    Quorvel::IO::QVFile::ClearForTests();
    QVUtils::FileLogger::ResetForTests();
    // This is the foundation's own request class, separate from engine::WebRequest, which the
    // services step resets. Both its queue and its singleton are cleared.
    QVUtils::WebRequest::ResetForTests();  // the queue of requests
    Singleton<QVUtils::WebRequest>::ResetForTests();
    // Its count of keys written since the last save; the store is the empty memory store by now.
    QVSharedScripts::Prefs::Save();
    QVSmartMaterial::ClearCacheForTests();
    QVSmartMaterial::UsingLightmaps = true;
    SmartTexture2D::ResetForTests();
    // Callbacks set by one test may refer to objects that are gone by the next, so both are
    // dropped.
    ScreenShotUtility::isBannerShowing = nullptr;
    ScreenShotUtility::hideBanner = nullptr;
}

void ResetPlayer() {
    SaveData::Reset();
    Mission::Reset();
    DailyTaskManager::ResetStatics();
}

void ResetRun() {
    TempData::ResetToProcessStart();
    KDSegmentManager::EditorReset();
    KDSegmentManager::ResetData();
    ZibEnvironmentManager::Reset();
    PauseController::Reset();
    AnimationSpeedController::AnimationPauseList.clear();
    GameAudioController::Instance.reset();
    GamePlayer::RunEndMenus::Reset();
    MenuHooks::Reset();
    // These counts last for one process, so a simulated restart has to bring them back to zero.
    GamePlayer::CrashesThisProcess = 0;
    GamePlayer::RevivalsThisProcess = 0;
    csPellow::isOnline = false;
    csPellow::houseAdsOnline = false;
    stCell::ResetIds();
}

void ResetMenus() {
    RunHooks::Reset();
    // Only the static pointer is cleared; the manager object is not destroyed here.
    NMenuManager::Manager = nullptr;
    NMenuManager::PrevMenu.clear();
    MenuResurrection::InResMenu = false;
    ScreenOrientationHandler::ResetForTests();
}

void ResetServices() {
    PluginInterface::Reset();
    VideoRewardHelper::ResetForTests();
    // Tests assign these waits directly, so they are restored by assignment from the saved copies.
    PluginInterface::QVHouseAdManager::ListTimeoutSeconds = kHouseAdListTimeout;
    PluginInterface::QVHouseAdManager::MediaTimeoutSeconds = kHouseAdMediaTimeout;
    OstrelMoreGamesManager::RequestTimeoutSeconds = kMoreGamesTimeout;
    // What the services stand on: the device stand-ins and the web requests in flight.
    engine::ResetServiceStandIns();
    engine::WebRequest::Reset();
}

void ResetEditor() {
    // Windows go first, so anything they leave in the editor stores while closing is wiped by the
    // resets that follow.
    RunEdit::BaseWindow::DestroyAllWindows();
    REMain::ResetStatics();
    REDataStore::Reset();
    RESettings::Reset();
    REUtility::DrawCalls = 0;
}

void ResetApp() {
    // Stats stop before the summary is cleared, so nothing that stopping adds to it can remain.
    app::Stats::Stop();
    app::Summary::Clear();
    SaveProblemNotice::Told = false;
}

}  // namespace

// A new static store belongs in the helper of its own layer; left out, its value would leak from
// one test into the next.
void ResetGameStatics() {
    // Lowest layer first, as the libraries are built.
    ResetFoundation();
    ResetPlayer();
    ResetRun();
    ResetMenus();
    ResetServices();
    ResetEditor();
    ResetApp();
}

}  // namespace test
