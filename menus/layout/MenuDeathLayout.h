#pragma once
class MenuDeath;
class MenuTopBar;
class QVAdRenderer;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The run-end menu: the score panel with the tally and the cat's portrait, the coin choice, the
// video house advert, four advert tiles, the navigation row, the full-screen advert and the
// screen block.
MenuDeath* BuildMenuDeath(engine::SceneObject* root, MenuTopBar* bar);
// An advert renderer's button takes its frame as the sprite it darkens while held.
void FrameTheButton(QVAdRenderer* renderer);
}  // namespace menus::layout
