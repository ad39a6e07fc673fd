// Puts back every static store the level data touches.
#include "editor/REMain.h"
#include "foundation/io/QVFile.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetLevelData) {
    // EditorReset empties the stored and the sorted segment tables; ResetData sets the transition
    // timer back to zero.
    KDSegmentManager::EditorReset();
    KDSegmentManager::ResetData();
    SaveData::Reset();  // the cached tutorial flag
    REMain::IsInTestingMode = false;
    REMain::TestingSpeed = 0.3f;
    REMain::IsIncrementingSpeed = false;
    Quorvel::IO::QVFile::ClearForTests();
    TempData::GameState = GameState::MainMenu;
    TempData::IsPaused = false;
    TempData::TileSpawnList.clear();
    // With Park1 and speed 0.3 as the start, tests that draw for another area or speed bucket set
    // these fields themselves.
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    TempData::PlayerRunSpeed = 0.3f;
}
