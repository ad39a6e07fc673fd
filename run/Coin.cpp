/*
 * Puts a coin out, keeps it in step with its parent and the shared spin, and parks it far below
 * the track when it is done. Position and the transform are written together, so pickup and
 * picture agree.
 */
#include "run/Coin.h"

void Coin::Activate(const engine::Vector3& pos, engine::SceneObject* parent, int rotOff) {
    ++m_Activations;
    parentObject = engine::Ref<engine::SceneObject>(parent);
    Position = startPos = pos;
    IsActive = true;
    // With the default factor of 20, a rotOff of 3 sets the coin 60 degrees ahead.
    rotationOffset = rotationOffsetMult * static_cast<float>(rotOff);
    rotationOffsetQuaternion = engine::math::AngleAxis(rotationOffset, engine::math::Up());
    // With a parent, pos is an offset from it; without one, it is the world position.
    if (parentObject) Position = parentObject->transform()->position() + startPos;
    if (m_ObjectTransform) m_ObjectTransform->setPosition(Position);
}

void Coin::UpdateCoin(float, const engine::Quaternion& rot, const engine::Quaternion&) {
    if (!m_ObjectTransform) return;
    m_ObjectTransform->setRotation(rot * rotationOffsetQuaternion);
    if (parentObject) Position = parentObject->transform()->position() + startPos;
    m_ObjectTransform->setPosition(Position);
}

void Coin::Deactivate() {
    IsActive = false;
    Position = engine::Vector3(0.0f, kParkY, 0.0f);
    if (m_ObjectTransform) m_ObjectTransform->setPosition(Position);
    CurrentCell.reset();
}
