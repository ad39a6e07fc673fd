#pragma once
class MenuBuyLastChar;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The buy-last-cat overlay: the twelfth cat's portrait, its price and the buy and close buttons.
MenuBuyLastChar* BuildMenuBuyLastChar(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
