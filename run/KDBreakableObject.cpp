/*
 * Throws a part through the air with a frame-by-frame routine and can put it back in its starting
 * pose. IsActive links the two: breaking clears it, and the routine runs until ResetPosition sets
 * it again.
 */
#include "run/KDBreakableObject.h"

#include "engine/core/Time.h"

engine::Vector3 KDBreakableObject::Position() const {
    return m_CachedTransform ? m_CachedTransform->position() : engine::Vector3(0.0f);
}

void KDBreakableObject::ResetPosition() {
    if (!m_CachedTransform) {
        m_CachedTransform = transform();
        m_InitialPosition = m_CachedTransform->localPosition();
        m_InitialRotation = m_CachedTransform->localEulerAngles();
    }
    m_CachedTransform->setLocalPosition(m_InitialPosition);
    m_CachedTransform->setLocalEulerAngles(m_InitialRotation);
    IsActive = true;
}

void KDBreakableObject::BreakWithVelocity(const engine::Vector3& velocity) {
    BreakWithVelocity(velocity, engine::Vector3(0.0f));
}

void KDBreakableObject::BreakWithVelocity(const engine::Vector3& velocity,
                                          const engine::Vector3& rotVelocity) {
    // Must come before the routine starts, since its loop runs only while this is false.
    IsActive = false;
    StartRoutine(Break(velocity, rotVelocity));
}

engine::Routine KDBreakableObject::Break(engine::Vector3 vel, engine::Vector3 rotVel) {
    engine::Vector3 current = vel;
    while (!IsActive) {
        float dt = engine::Time::deltaTime();
        engine::Transform* t = transform();
        t->setPosition(t->position() + current * dt);
        t->Rotate(rotVel * dt);
        // Gravity changes the speed after the move: an upward 3.69 falls to zero in about half a
        // second.
        current.y += dt * kGravity;
        co_await engine::EndOfFrame{};
    }
}
