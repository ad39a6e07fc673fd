#pragma once
namespace engine {
class SceneObject;
}
class MenuTopBar;
class MenuShop;

namespace menus::layout {
// The shop: consumable and upgrade panels and the gift box in a scroll area, the bottom bar.
MenuShop* BuildMenuShop(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
