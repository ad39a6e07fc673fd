/*
 * Adds a sine offset to the height remembered at start and writes it as a world position.
 */
#include "editor/MeshFloat.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void MeshFloat::Start() {
    m_MeshTransform = transform();
    yOffset = m_MeshTransform->position().y;
}

void MeshFloat::Update() {
    m_ActiveTime += engine::Time::deltaTime();
    if (m_ActiveTime <= 2.0f || !m_MeshTransform) return;
    // Without a parent the object keeps its own place on the ground.
    const engine::Transform* parent = m_MeshTransform->parent();
    const engine::Vector3 ground = parent ? parent->position() : m_MeshTransform->position();
    // The sine runs on the total time, so the first move is off centre: sin(10) * 0.02 is about
    // -0.011.
    m_Position = engine::Vector3(ground.x, yOffset + std::sin(m_ActiveTime * Speed) * Height, ground.z);
    m_MeshTransform->setPosition(m_Position);
}
