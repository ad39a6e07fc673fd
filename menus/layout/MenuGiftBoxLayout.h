#pragma once
class MenuGiftBox;
class MenuMegaGiftBox;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The gift box and mega gift box menus: the sliding panel with the box, its prompt and continue.
MenuGiftBox* BuildMenuGiftBox(engine::SceneObject* root, MenuTopBar* bar);
MenuMegaGiftBox* BuildMenuMegaGiftBox(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
