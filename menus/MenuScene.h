#pragma once
// The menus' part of the game scene: the UI camera, every menu with its panel and
// the objects its operations touch, the backdrops, the top bar and, created last so
// that it finds them all, the menu stack. Each screen's objects come from its own
// layout function in menus/layout/.
class NMenuManager;
namespace engine {
class UIRoot;
}

namespace menus {

// Builds the menu objects in the active scene and returns the menu stack.
NMenuManager* BuildMenuObjects();
// The layout UI's root ("LayoutUI", laid out for a screen 1133 units tall), or none.
engine::UIRoot* LayoutCanvas();

}  // namespace menus
