#include "app/LoadingScene.h"

#include "app/Wiring.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "services/NotificationsManager.h"
#include "services/layout/LoadingLayouts.h"

namespace app {
namespace {
using engine::SceneObject;

// The loaders' picture: a cleared screen and the UI camera (1 unit = 100 logical pixels).
SceneObject* UiRoot() {
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.13f, 0.16f, 0.24f);
    SceneObject::Create("UICamera")->AddComponent<engine::UICamera>()->orthographicSize = 4.8f;
    return SceneObject::Create("LoadingUI");
}
}  // namespace

void BuildLoadingScene(engine::Scene&) {
    WireGame();
    services::BuildLoadGameLayout(UiRoot());
    // The reminders live from the first scene on; the manager keeps itself across loads.
    SceneObject::Create("NotificationsManager")->AddComponent<QVPlugins::NotificationsManager>();
}

void BuildWebLoadingScene(engine::Scene&) {
    WireGame();
    services::BuildLoadWebGameLayout(UiRoot());
}

}  // namespace app
