#include "editor/EditorScene.h"

#include "editor/REMain.h"
#include "engine/core/World.h"

namespace editor {

void RegisterEditorScene() {
    engine::World::RegisterScene(kEditorSceneName, [](engine::Scene&) {
        auto* root = engine::SceneObject::Create("REMain");
        root->AddComponent<REMain>();
    });
}

}  // namespace editor
