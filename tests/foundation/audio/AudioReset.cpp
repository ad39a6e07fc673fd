/*
 * Registers a hook that clears AudioManager's statics and drops the GameAudioController instance.
 */
#include "foundation/audio/AudioManager.h"
#include "run/GameAudioController.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetAudioStores) {
    AudioManager::ResetStatics();
    GameAudioController::Instance.reset();
}
