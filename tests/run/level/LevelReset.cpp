// Puts back every static store the level data touches.
#include "editor/REMain.h"
#include "foundation/io/QVFile.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetLevelData) {
    KDSegmentManager::EditorReset();
    KDSegmentManager::ResetData();
    KDSegmentManager::TutorialCompleted = nullptr;
    REMain::IsInTestingMode = false;
    REMain::TestingSpeed = 0.3f;
    REMain::IsIncrementingSpeed = false;
    Quorvel::IO::QVFile::ClearForTests();
    TempData::GameState = GameState::MainMenu;
    TempData::IsPaused = false;
    TempData::TileSpawnList.clear();
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    TempData::PlayerRunSpeed = 0.3f;
}
