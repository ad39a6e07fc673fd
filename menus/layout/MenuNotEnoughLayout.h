#pragma once
namespace engine {
class SceneObject;
}
class MenuTopBar;
class MenuNotEnoughCoins;
class MenuNotEnoughGems;

namespace menus::layout {
// The two not-enough prompts: a box over a dimmed screen with three packs to buy.
MenuNotEnoughCoins* BuildMenuNotEnoughCoins(engine::SceneObject* root, MenuTopBar* bar);
MenuNotEnoughGems* BuildMenuNotEnoughGems(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
