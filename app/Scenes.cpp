/*
 * Ties scene names to the functions that build them, so scenes can be loaded by name. It has to
 * run before the first lookup or load.
 */
#include "app/Game.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "editor/EditorScene.h"
#include "engine/core/World.h"

namespace app {

void RegisterScenes() {
    engine::World::RegisterScene(kMainSceneName, BuildMainScene);
    engine::World::RegisterScene(kLoadingSceneName, BuildLoadingScene);
    engine::World::RegisterScene(kWebLoadingSceneName, BuildWebLoadingScene);
    // The web loader's destination: the game itself.
    engine::World::RegisterScene(kDemoSceneName, BuildMainScene);
    editor::RegisterEditorScene();
}

}  // namespace app
