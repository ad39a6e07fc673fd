#pragma once
class Menu12Days;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The twelve-day event: a 4 x 3 card of day numbers with a stamp over each, the stamps still to
// go, the close, buy and equip buttons, and the cat holder below the card.
Menu12Days* BuildMenu12Days(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
