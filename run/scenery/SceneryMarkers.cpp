/*
 * Sets a camera's transparency sorting at start and writes trigger hits and an animation's
 * progress to the log for debugging.
 */
#include "run/scenery/SceneryMarkers.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

void CameraOrthoTransparencySort::Start() {
    if (auto* cam = sceneObject()->GetComponent<engine::Camera>())
        cam->transparencySortMode = engine::TransparencySortMode::Orthographic;
}

void TriggerCollisions::OnTriggerEnter(engine::Collider*) {
    engine::Log::Info("HIT SOMETHING");
}

void BarkOnFrame::Update() {
    engine::Animation* a = anim.get();
    if (!a) return;
    // Without a state for this clip nothing is logged.
    if (engine::AnimationState* s = a->GetState("Take 001"))
        engine::Log::Info(std::to_string(s->normalizedTime()));
}
