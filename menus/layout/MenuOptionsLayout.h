#pragma once
class MenuOptions;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The options menu: its sliding panel with the sound toggle, the links, the consent button,
// the close button and the version line.
MenuOptions* BuildMenuOptions(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
