// The service managers' static state and the device stand-ins start afresh for every test.
#include "engine/net/WebRequest.h"
#include "engine/platform/Services.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "services/PluginInterface.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetServiceStores) {
    PluginInterface::Reset();
    engine::ResetServiceStandIns();
    engine::WebRequest::Reset();
    SaveData::Reset();
    // The flow tests run with the menus and the game scene.
    RunHooks::Reset();
    TempData::ResetToProcessStart();
    Mission::Reset();
    MenuResurrection::InResMenu = false;
    NMenuManager::Manager = nullptr;
    ZibEnvironmentManager::Reset();
    VideoRewardHelper::ResetForTests();
}
