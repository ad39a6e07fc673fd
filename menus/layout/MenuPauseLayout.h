#pragma once
class MenuPause;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The pause menu: the main panel with resume and home, the bottom panel that slides up.
MenuPause* BuildMenuPause(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
