#pragma once
#include "engine/core/SceneObject.h"

class MenuCharacterSelect;
class MenuTopBar;

namespace menus::layout {

// The cat selection screen: the preview panel, the info panel, the twelve cat buttons, the
// play and back buttons, the token panel and the token confirmation.
MenuCharacterSelect* BuildMenuCharacterSelect(engine::SceneObject* root, MenuTopBar* bar);

}  // namespace menus::layout
