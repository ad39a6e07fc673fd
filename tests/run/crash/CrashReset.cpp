// The crash flow's menu calls and counters start afresh for every test.
#include "player/DailyTaskManager.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetCrashStores) {
    GamePlayer::RunEndMenus::Reset();
    GamePlayer::CrashesThisProcess = 0;
    GamePlayer::RevivalsThisProcess = 0;
    DailyTaskManager::ResetStatics();
}
