// The menus' and the run's static stores start afresh for every test.
#include "app/SaveProblemNotice.h"
#include "engine/input/Input.h"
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
#include "tests/menus/MenuTestFixture.h"

// These stores are static and outlive a test's scene, so a value left in one, such as an open
// offer in InResMenu, would otherwise change how the next test begins.
TEST_RESET_HOOK(ResetMenuStores) {
    RunHooks::Reset();
    SaveProblemNotice::Told = false;
    TempData::ResetToProcessStart();
    SaveData::Reset();
    Mission::Reset();
    MenuResurrection::InResMenu = false;
    NMenuManager::Manager = nullptr;
    NMenuManager::PrevMenu.clear();
    PluginInterface::Reset();
    ZibEnvironmentManager::Reset();
    engine::ResetServiceStandIns();
    engine::WebRequest::Reset();
}

// The release is queued only after a frame has seen the press, so a menu that looks for the key
// going down gets a frame to act on it.
void MenuTest::PressKey(engine::KeyCode key) {
    engine::Input::QueueKeyDown(key);
    test::StepFrames(1);
    engine::Input::QueueKeyUp(key);
    test::StepFrames(1);
}
