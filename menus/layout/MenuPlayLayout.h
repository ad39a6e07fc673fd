#pragma once
class MenuPlay;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The in-run HUD: score panel, run coins, multiplier, pause button, resume countdown, super-boost
// offers, power-up bars and the drop-down notice. layoutRoot is the layout UI's root (the banner
// area lives there).
MenuPlay* BuildMenuPlay(engine::SceneObject* root, engine::SceneObject* layoutRoot, MenuTopBar* bar);
}  // namespace menus::layout
