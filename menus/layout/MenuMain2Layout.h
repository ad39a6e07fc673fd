#pragma once
class MenuMain2;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The title menu: the logo, the tap-to-play area over the cat, the bottom panel of buttons, the
// shield window, the exit advert area, the cat's picture and its camera, the model catalogue.
MenuMain2* BuildMenuMain2(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
