#include "app/Game.h"
#include "app/MainScene.h"
#include "editor/EditorScene.h"
#include "engine/core/World.h"

namespace app {

void RegisterScenes() {
    engine::World::RegisterScene(kMainSceneName, BuildMainScene);
    editor::RegisterEditorScene();
}

}  // namespace app
