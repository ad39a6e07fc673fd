#pragma once
// Follows the run camera's look-at point at a damped distance and height, and
// plays one-second scripted camera moves (the run start).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class csSmoothFollow : public engine::Cloneable<csSmoothFollow, engine::Behaviour> {
public:
    engine::Ref<engine::SceneObject> target;
    float TargetDistance = 0.6f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float distanceDamping = 5.0f;
    float MaxDistance = 4.0f;

    void Start() override;
    void LateUpdate() override;

    void SetNewTarget(engine::Transform* camTarget);
    void SetLerp(const engine::Vector3& lerpPosition, const engine::Vector3& rotation);

    bool lerping() const { return lerping_; }
    float distance() const { return m_Distance; }

private:
    float m_Distance = 0.6f;
    bool lerping_ = false;
    float lerpTime = 0.0f;
    engine::Vector3 lerpPos{0.0f}, startLerpPos{0.0f};
    engine::Quaternion lerpRot{1, 0, 0, 0}, startLerpRot{1, 0, 0, 0};
};
