#pragma once
// The loading scenes: "Loading", the game's first scene, which starts the services and
// then loads "main"; "WebLoading", the progress-bar loader that leads to "Demo".
#include "engine/core/World.h"

namespace app {

inline constexpr const char* kWebLoadingSceneName = "WebLoading";
inline constexpr const char* kDemoSceneName = "Demo";

void BuildLoadingScene(engine::Scene& scene);
void BuildWebLoadingScene(engine::Scene& scene);

}  // namespace app
