/*
 * Puts the static stores used by the run code back to their starting state, so settings do not
 * leak between tests.
 */
#include "foundation/audio/AudioManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetRunStores) {
    TempData::ResetToProcessStart();
    SaveData::Reset();
    Mission::Reset();
    ZibEnvironmentManager::Reset();
    AudioManager::SFXMuted = false;
}
