#pragma once
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The dark backdrop behind pop-up menus and the white flash of a revive, both full-screen and
// inactive until the menu stack shows them.
engine::SceneObject* BuildShadowBackground(engine::SceneObject* root);
engine::SceneObject* BuildResurrectionWhiteBack(engine::SceneObject* root);
}  // namespace menus::layout
