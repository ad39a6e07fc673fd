/*
 * Clears the static sound, pause and plugin state that outlives a test's world, so a mute flag or
 * open pause cannot reach the next test.
 */
#include "engine/platform/Services.h"
#include "foundation/audio/AudioManager.h"
#include "run/AnimationSpeedController.h"
#include "run/GameAudioController.h"
#include "run/PauseController.h"
#include "services/PluginInterface.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetSoundStores) {
    AudioManager::ResetStatics();
    GameAudioController::Instance.reset();
    AnimationSpeedController::AnimationPauseList.clear();
    PauseController::Reset();
    PluginInterface::Reset();
    engine::ResetServiceStandIns();
}
