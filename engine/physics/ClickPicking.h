#pragma once
// Click picking: a press of the pointer that is not over the immediate-mode GUI is cast as a ray
// from the main camera, and every active behaviour on the object of the nearest collider hit
// hears OnMouseDown. Scenes that want it install it; it runs at the end of each frame, after
// that frame's GUI has said whether the pointer is over one of its windows.
#include "engine/maths/Maths.h"

namespace engine {

class SceneObject;

class ClickPicking {
public:
    // Idempotent; again after a world reset.
    static void Install();
    static void Uninstall();
    static bool installed();
    // The object of the nearest collider under the screen point (logical pixels, origin
    // bottom-left) as seen by the main camera; none without a camera or a hit.
    static SceneObject* Pick(Vector2 screenPoint);
    // Runs this frame's test now (the hook calls it); true when a press reached an object.
    static bool ProcessPress();
};

}  // namespace engine
