#include "run/TempData.h"

#include "run/level/QVTile.h"

::GameState TempData::GameState = ::GameState::MainMenu;
bool TempData::IsPaused = false;
std::vector<std::shared_ptr<QVTile>> TempData::TileSpawnList;
enCellSubTheme TempData::CurrentSubTheme = enCellSubTheme::Park1;
float TempData::PlayerRunSpeed = 0.3f;
