#pragma once
// A part of a tile model that can fly off when broken; the cell puts it back
// whenever it takes the model from the pool.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class KDBreakableObject : public engine::Cloneable<KDBreakableObject, engine::Behaviour> {
public:
    bool IsActive = true;

    // World position; meaningful after the first reset.
    engine::Vector3 Position() const;
    // Back to the pose recorded at the first reset; a running break ends at its next frame.
    void ResetPosition();
    void BreakWithVelocity(const engine::Vector3& velocity);
    void BreakWithVelocity(const engine::Vector3& velocity, const engine::Vector3& rotVelocity);

    // Gravity of a broken part, units per second squared.
    static constexpr float kGravity = -7.3799996f;

private:
    engine::Routine Break(engine::Vector3 vel, engine::Vector3 rotVel);

    engine::Vector3 m_InitialPosition{0.0f};
    engine::Vector3 m_InitialRotation{0.0f};
    engine::Transform* m_CachedTransform = nullptr;
};
