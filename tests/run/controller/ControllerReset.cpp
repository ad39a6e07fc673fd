#include "engine/net/WebRequest.h"
#include "engine/platform/Services.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "run/csPellow.h"
#include "services/PluginInterface.h"
#include "tests/support/TestSupport.h"

// The menus' hooks, the readiness flags and the services start afresh for every test.
TEST_RESET_HOOK(ResetControllerStores) {
    RunHooks::Reset();
    NMenuManager::Manager = nullptr;
    MenuResurrection::InResMenu = false;
    csPellow::isOnline = false;
    csPellow::houseAdsOnline = false;
    PluginInterface::Reset();
    engine::ResetServiceStandIns();
    engine::WebRequest::Reset();
}
