#pragma once
#include "engine/maths/Maths.h"

class MissionPanel;
namespace engine {
class SceneObject;
}

namespace menus::layout {
// The mission panel on its own object under parent: the header (set, count, multiplier) and
// three rows of 5.6 x 0.7 units below it, 2.9 units tall in all, centred on position. Any
// screen that shows the missions (pause, rewards) builds one here.
MissionPanel* BuildMissionPanel(engine::SceneObject* parent, engine::Vector3 position);
}  // namespace menus::layout
