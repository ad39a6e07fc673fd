#pragma once
namespace engine {
class SceneObject;
}
class MenuTopBar;
class MenuPurchases;

namespace menus::layout {
// The store page: the pack list in a scroll area, the unavailable notice and the bottom bar.
MenuPurchases* BuildMenuPurchases(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
