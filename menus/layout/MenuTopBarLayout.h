#pragma once
namespace engine {
class SceneObject;
}
class MenuTopBar;

namespace menus::layout {
// The coin and gem strip across the top of the screen.
MenuTopBar* BuildMenuTopBar(engine::SceneObject* root);
}  // namespace menus::layout
