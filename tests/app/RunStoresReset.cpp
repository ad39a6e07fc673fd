// The run's static stores, reset between the tests here as in the run's own tests.
#include "app/SaveProblemNotice.h"
#include "foundation/audio/AudioManager.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetRunStoresForAppTests) {
    TempData::ResetToProcessStart();
    SaveData::Reset();
    Mission::Reset();
    ZibEnvironmentManager::Reset();
    AudioManager::SFXMuted = false;
    GamePlayer::RunEndMenus::Reset();
    DailyTaskManager::ResetStatics();
    GamePlayer::CrashesThisProcess = 0;
    SaveProblemNotice::Told = false;
    GamePlayer::RevivalsThisProcess = 0;
}
