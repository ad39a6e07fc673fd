#include "engine/physics/ClickPicking.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
int s_Hook = 0;

// The press of this frame: the left mouse button, or the first finger on a touch screen.
bool PressThisFrame(Vector2& at) {
    if (Input::GetMouseButtonDown(0)) {
        at = Input::mousePosition();
        return true;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            at = t.position;
            return true;
        }
    }
    return false;
}
}  // namespace

void ClickPicking::Install() {
    if (s_Hook != 0 && World::HasFrameHook(s_Hook)) return;
    s_Hook = World::AddFrameHook(World::Phase::EndOfFrame, [] { ProcessPress(); });
}

void ClickPicking::Uninstall() {
    if (s_Hook != 0) World::RemoveFrameHook(s_Hook);
    s_Hook = 0;
}

bool ClickPicking::installed() {
    return s_Hook != 0 && World::HasFrameHook(s_Hook);
}

SceneObject* ClickPicking::Pick(Vector2 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane)) return nullptr;
    return hit.sceneObject();
}

bool ClickPicking::ProcessPress() {
    Vector2 at;
    // A press while the game is suspended belongs to what covers it.
    if (World::suspended() || !PressThisFrame(at)) return false;
    // A press on a window or a control of the GUI belongs to it, never to the scene behind.
    if (GUI::ranThisFrame() && GUI::pointerOverGUI()) return false;
    SceneObject* obj = Pick(at);
    if (!obj) return false;
    // A handler may destroy objects or add behaviours: take handles first.
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : obj->GetComponents<Behaviour>()) targets.emplace_back(b);
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) b->OnMouseDown();
    return true;
}

}  // namespace engine
