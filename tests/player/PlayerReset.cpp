// The player's static stores start afresh for every test, as in a new process.
#include "player/Mission.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetPlayerStores) {
    SaveData::Reset();
    Mission::Reset();
}
