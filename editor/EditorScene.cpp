#include "editor/EditorScene.h"

#include "editor/REMain.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/physics/ClickPicking.h"
#include "engine/render/Camera.h"
#include "engine/window/Window.h"

namespace editor {

void RegisterEditorScene() {
    // The editor reads the arrows, W, A, S, D and Space itself; as swipes they would click its controls.
    engine::InputBridge::SetKeyboardGestures(kEditorSceneName, false);
    // Its panels are laid out for a desktop window, not the phone's letterboxed screen.
    engine::Window::SetSceneUsesWindowResolution(kEditorSceneName, true);
    engine::World::RegisterScene(kEditorSceneName, [](engine::Scene&) {
        auto* camObj = engine::SceneObject::Create("Main Camera");
        camObj->setTag("MainCamera");
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Color(0.22f, 0.24f, 0.28f);
        cam->fieldOfView = 60.0f;
        cam->farClipPlane = 2000.0f;
        camObj->transform()->setPosition({0.0f, 30.0f, -30.0f});
        camObj->transform()->setEulerAngles({45.0f, 0.0f, 0.0f});

        auto* root = engine::SceneObject::Create("REMain");
        root->AddComponent<REMain>();
        engine::GUI::InstallHook();
        // A press on a placed mesh selects the view that placed it.
        engine::ClickPicking::Install();
    });
}

}  // namespace editor
