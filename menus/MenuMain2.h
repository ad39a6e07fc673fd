#pragma once
// The title menu: the bottom of the menu stack for as long as the game runs.
#include "menus/IMenu.h"

class MenuMain2 : public IMenu {};
