/*
 * Runs one pedestrian from placement in a cell, through walking, to being knocked away and shrunk.
 * OnStart resets the state for each use, and Awake must have run before it, because the transform
 * is used there unchecked. m_Position is the working position: the movement steps add to it, and
 * SetPosition copies it to the transform. The shadow is a separate pooled object that has to be
 * moved and returned on its own.
 */
#include "run/pedestrians/Chav.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"

using engine::Vector3;

namespace {
constexpr float kSideStep = 0.27f;
constexpr float kSlotSpacing = 7.998f;
constexpr float kHalfCell = 19.995f;
}  // namespace

// Renderers are collected once, so children added later are not switched by SetRenderersEnabled.
void Chav::Awake() {
    m_Transform = transform();
    for (engine::MeshRenderer* r : sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        m_Renderers.emplace_back(r);
}

void Chav::SetPosition(const Vector3& p) {
    m_Position = p;
    if (m_Transform) m_Transform->setPosition(p);
}

void Chav::OnStart(const Vector3& position, enCellDir dir, int slot) {
    float side = static_cast<float>(engine::Random::Range(-1, 2)) * kSideStep;
    // Slots run from one cell edge to the other: slot 0 gives -19.995 and slot 5 gives 39.99 -
    // 19.995 = 19.995. The slot is not range-checked.
    float along = static_cast<float>(slot) * kSlotSpacing - kHalfCell;
    Vector3 offset(0.0f);
    Vector3 e = m_Transform->eulerAngles();
    // North and South lay the slots along z, East and West along x; the sign of along is not
    // mirrored for opposite directions.
    switch (dir) {
        case enCellDir::North:
            m_Transform->setEulerAngles({e.x, 0.0f, e.z});
            offset = {side, 0.0f, along};
            break;
        case enCellDir::East:
            m_Transform->setEulerAngles({e.x, 90.0f, e.z});
            offset = {along, 0.0f, side};
            break;
        case enCellDir::West:
            m_Transform->setEulerAngles({e.x, 270.0f, e.z});
            offset = {along, 0.0f, side};
            break;
        case enCellDir::South:
            m_Transform->setEulerAngles({e.x, 180.0f, e.z});
            offset = {side, 0.0f, along};
            break;
        // Other directions keep the rotation and a zero offset, and the movement steps leave such
        // a pedestrian in place.
        default:
            break;
    }
    m_Transform->setLocalScale(Vector3(1.0f));
    RandomSmashDirection = engine::Random::Range(-0.5f, 0.5f);
    Smashed = false;
    AttackAnimationApplied = false;
    Direction = dir;
    SetPosition(position + offset);
    // UpdateSmashedPosition wears this speed down, so each start has to restore it.
    m_SmashYSpeed = InitialSmashYSpeed;
    if (auto* anim = sceneObject()->GetComponent<engine::Animation>(); anim && anim->GetState("run"))
        anim->Play("run");
    // Parked far away until SetShadowAtChavPosition brings it under the pedestrian.
    m_ShadowObject = PoolingManager::Create(ShadowPrefab.get(), Vector3(-10000.0f), engine::math::Identity());
    m_ShadowTransform = m_ShadowObject ? m_ShadowObject->transform() : nullptr;
    ChavActive = true;
    m_SmashTime = 0.0f;
    m_SmashScale = 1.0f;
    m_CurrentScale = Vector3(0.0f);
}

// Walks at one unit per unit of dt, towards the opposite side from the forward push in
// UpdateSmashedPosition: North walks to -z but is thrown to +z.
void Chav::UpdateWalkingPosition(float dt) {
    switch (Direction) {
        case enCellDir::North:
            SetPosition(m_Position + Vector3(0.0f, 0.0f, -dt));
            break;
        case enCellDir::East:
            SetPosition(m_Position + Vector3(-dt, 0.0f, 0.0f));
            break;
        case enCellDir::West:
            SetPosition(m_Position + Vector3(dt, 0.0f, 0.0f));
            break;
        case enCellDir::South:
            SetPosition(m_Position + Vector3(0.0f, 0.0f, dt));
            break;
        default:
            break;
    }
}

// The scale falls linearly with time, so 0.5 gives half size, and SetInactiveAfterSmash acts at
// about 0.9.
void Chav::UpdateSmashedSize(float dt) {
    m_SmashTime += dt;
    float s = engine::math::Lerp(1.0f, 0.0f, m_SmashTime);
    m_SmashScale = s;
    m_CurrentScale = Vector3(s);
    m_Transform->setLocalScale(m_CurrentScale);
}

// Gravity is taken off before the speed is used, so the first step already rises less. Adding the
// player's run speed makes SmashSpeed the lead over a runner heading the same way.
void Chav::UpdateSmashedPosition(float dt) {
    m_SmashYSpeed -= SmashYGravity * dt;
    float forward = (TempData::PlayerRunSpeed + SmashSpeed) * dt;
    float side = RandomSmashDirection * dt;
    float up = m_SmashYSpeed * dt;
    switch (Direction) {
        case enCellDir::North:
            SetPosition(m_Position + Vector3(side, up, forward));
            break;
        case enCellDir::East:
            SetPosition(m_Position + Vector3(forward, up, side));
            break;
        case enCellDir::West:
            SetPosition(m_Position + Vector3(-forward, up, side));
            break;
        case enCellDir::South:
            SetPosition(m_Position + Vector3(side, up, -forward));
            break;
        default:
            break;
    }
}

// OnStart sets the scale to 1, so this does nothing until UpdateSmashedSize has shrunk it enough.
void Chav::SetInactiveAfterSmash() {
    if (m_SmashScale > 0.1f) return;
    ChavActive = false;
    SetShadowOffscreen();
}

void Chav::SetShadowOffscreen() {
    // The handle is dropped with the shadow, so it can never go back to the pool
    // twice (by then it may be under another pedestrian).
    if (m_ShadowObject) PoolingManager::Recycle(m_ShadowObject);
    m_ShadowObject.reset();
    m_ShadowTransform = nullptr;
}

// The height is fixed, so the shadow stays down while the body flies up.
void Chav::SetShadowAtChavPosition() {
    if (m_ShadowObject && m_ShadowTransform)
        m_ShadowTransform->setPosition({m_Position.x, 0.001f, m_Position.z});
}

void Chav::SetObjectActive() {
    SetRenderersEnabled(true);
}
void Chav::SetObjectInactive() {
    SetRenderersEnabled(false);
}

// Switches drawing only; ChavActive and the shadow are untouched, and renderers that no longer
// exist are skipped.
void Chav::SetRenderersEnabled(bool on) {
    for (auto& r : m_Renderers)
        if (engine::MeshRenderer* m = r.get()) m->setEnabled(on);
}
