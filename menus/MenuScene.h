#pragma once
// The menus' part of the game scene: every menu with its panel and the objects
// its operations touch, the backdrops, the top bar and, created last so that it
// finds them all, the menu stack. Art and layout come with each screen.
class NMenuManager;

namespace menus {

// Builds the menu objects in the active scene and returns the menu stack.
NMenuManager* BuildMenuObjects();

}  // namespace menus
