#pragma once
#include "engine/core/SceneObject.h"

class FennicTitleCharacterManager;
class MenuCharacterSelect;
class MenuTopBar;

namespace menus::layout {

// The cat selection screen: the preview panel, the info panel, the twelve cat buttons, the
// play and back buttons, the token panel and the token confirmation. The preview takes its models
// from the title's catalogue, so only one title model is loaded at a time (its own without one).
MenuCharacterSelect* BuildMenuCharacterSelect(engine::SceneObject* root, MenuTopBar* bar,
                                              FennicTitleCharacterManager* catalogue = nullptr);

}  // namespace menus::layout
