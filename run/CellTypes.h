#pragma once
// Cell kinds, areas and headings shared by the level data and the track.

enum class enCellType { StartTile = 0, Run = 1, CrossRoad = 2, AreaTransition = 3, CoinBurst = 4 };

enum class enCellSubTheme { Default = 0, City1 = 1, Park1 = 2, City2 = 3, Park2 = 4, Tutorial = 5 };

enum class enCellDir { North = 0, East = 1, West = 2, South = 3, NorthSouth = 4, EastWest = 5, None = 6 };

enum class enCellTheme { NewYork = 0 };
