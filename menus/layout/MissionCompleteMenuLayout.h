#pragma once
class MissionCompleteMenu;
class MissionBadges;
class MenuTopBar;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The mission-complete screen: the rank panel and its replacement, three mission tabs and their
// replacements, under a content object scaled so the screen's own positions land on the phone
// screen; and the badge icons beside it.
MissionCompleteMenu* BuildMissionCompleteMenu(engine::SceneObject* root, MenuTopBar* bar);
MissionBadges* BuildMissionBadges(engine::SceneObject* parent);
}  // namespace menus::layout
