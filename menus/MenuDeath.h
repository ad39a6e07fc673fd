#pragma once
// The run-end menu. The coins of a run are credited here, not by the runner.
#include "menus/IMenu.h"

class MenuDeath : public IMenu {
public:
    // Adds the run's coins to the balance and saves it.
    void CollectCoins();
};
