/*
 * Keeps the camera behind and above a target, turning with its heading. SetLerp records a start
 * and an end pose and raises TempData::InCutscene; LateUpdate then plays that move, skipping the
 * follow until it is done, and lowers the flag.
 */
#include "run/runner/csSmoothFollow.h"

#include "engine/core/Time.h"
#include "run/TempData.h"

using engine::Vector3;
namespace math = engine::math;

namespace {
// Lerp between two headings in degrees along the shorter arc.
float LerpAngle(float a, float b, float t) {
    // From 350 to 10 degrees Repeat gives 20, so the turn is +20; from 10 to 350 it gives 340,
    // which becomes -20.
    float delta = math::Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * math::Clamp01(t);
}
}  // namespace

void csSmoothFollow::Start() {
    m_Distance = TargetDistance;
}

void csSmoothFollow::SetNewTarget(engine::Transform* camTarget) {
    target = engine::Ref<engine::SceneObject>(camTarget ? camTarget->sceneObject() : nullptr);
}

void csSmoothFollow::SetLerp(const Vector3& lerpPosition, const Vector3& rotation) {
    startLerpPos = transform()->position();
    startLerpRot = transform()->rotation();
    lerpPos = lerpPosition;
    lerpRot = math::Euler(rotation);
    lerpTime = 0.0f;
    lerping_ = true;
    TempData::InCutscene = true;
}

void csSmoothFollow::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* me = transform();
    if (lerping_) {
        // Elapsed seconds serve directly as the blend factor, so the move ends when they reach 1.
        lerpTime += dt;
        me->setPosition(math::Lerp(startLerpPos, lerpPos, lerpTime));
        me->setRotation(math::Slerp(startLerpRot, lerpRot, lerpTime));
        if (lerpTime < 1.0f) return;
        lerping_ = false;
        TempData::InCutscene = false;
    }
    engine::SceneObject* t = target.get();
    if (!t || t->pendingDestroy()) return;
    const Vector3 p = t->transform()->position();
    const float yaw = LerpAngle(me->eulerAngles().y, t->transform()->eulerAngles().y, rotationDamping * dt);
    // The cap comes after the easing, so the eased distance cannot exceed MaxDistance.
    m_Distance = std::min(math::Lerp(m_Distance, TargetDistance, distanceDamping * dt), MaxDistance);
    Vector3 pos = p - (math::Euler(0.0f, yaw, 0.0f) * math::Forward()) * m_Distance;
    pos.y += height;
    me->setPosition(pos);
    me->LookAt(p);
}
