#pragma once
// The static store of the run and of the screen state. Only the fields the
// segment choice reads and writes are here so far.
#include <memory>
#include <vector>

#include "run/CellTypes.h"

class QVTile;

enum class GameState {
    MainMenu = 0,
    MenuStatistics = 1,
    MenuOptions = 2,
    MenuStore = 3,
    MenuCharacterSelect = 4,
    MenuMoreCoins = 5,
    Playing = 6,
    Pause = 7,
    Death = 8,
};

class TempData {
public:
    static ::GameState GameState;
    static bool IsPaused;
    // Tiles waiting to become cells: the segment choice appends, the chain takes from the front.
    static std::vector<std::shared_ptr<QVTile>> TileSpawnList;
    static enCellSubTheme CurrentSubTheme;
    static float PlayerRunSpeed;
};
