#pragma once
class MenuResurrection;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The revive offer: gem and video buttons, the large gem button, the countdown ring and hand, the
// gem balance, the tap hint of the free first revive.
MenuResurrection* BuildMenuResurrection(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
