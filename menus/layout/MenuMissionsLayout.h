#pragma once
class MenuMissions;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The rewards screen: the two tab buttons, the missions tab (the mission panel) and the daily
// task tab (the daily-word panel), and the back button in the bottom panel.
MenuMissions* BuildMenuMissions(engine::SceneObject* root, MenuTopBar* bar);
}  // namespace menus::layout
