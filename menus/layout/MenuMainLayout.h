#pragma once
class MenuMain;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The first-play title menu: the logo, the settings button, the two pick buttons, the exit
// advert areas and the cat catalogue.
MenuMain* BuildMenuMain(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
