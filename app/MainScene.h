#pragma once
// The game scene "main": the run controller and everything its start-up and
// frame loop reach, the menus, the sound player and cues, the camera and input.
#include "engine/core/World.h"

namespace app {

inline constexpr const char* kMainSceneName = "main";

// Builds the game scene into the active scene.
void BuildMainScene(engine::Scene& scene);

// Points the menus' calls into the run and the runner at this scene's objects, and the sound
// hooks at the sound player and the cues.
void WireRunHooks();

}  // namespace app
