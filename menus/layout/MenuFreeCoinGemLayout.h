#pragma once
namespace engine {
class SceneObject;
}
class MenuTopBar;
class MenuFreeCoinGem;
class MenuFreeGemsInfoPanel;
class MenuPrizes;

namespace menus::layout {
// The free coins and gems menu: two video offers, the like and follow rewards, the bottom bar.
MenuFreeCoinGem* BuildMenuFreeCoinGem(engine::SceneObject* root, MenuTopBar* bar);
// The free-gems info panel: a box with one button that gives the gift.
MenuFreeGemsInfoPanel* BuildMenuFreeGemsInfoPanel(engine::SceneObject* root, MenuTopBar* bar);
// The prizes page: what a gift box may hold.
MenuPrizes* BuildMenuPrizes(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
