/*
 * Holds the state and operations of one pedestrian, which ChavManager creates, starts and takes
 * back. A new or reused pedestrian gets its cell position, direction and slot through OnStart, and
 * it goes back to the free list once ChavActive is false. OnUpdate is empty, so the walking and
 * smashed updates do not run from it and must be called separately, each with its own time step.
 */
#pragma once
// A pedestrian on a cell: walks towards the runner and, once smashed, flies off
// ahead along the track while it shrinks away.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/CellTypes.h"

class Chav : public engine::Behaviour {
public:
    static constexpr float Speed = 1.0f;
    static constexpr float SmashSpeed = 7.0f;
    static constexpr float InitialSmashYSpeed = 2.0f;
    static constexpr float SmashYGravity = 2.0f;

    bool ChavActive = false;
    // InstantiateNewChav stores the template number here, while the index given to OnStart is a
    // slot in the cell.
    int index = 0;
    enCellDir Direction = enCellDir::None;
    bool Smashed = false;
    bool AttackAnimationApplied = false;
    engine::Ref<engine::SceneObject> ShadowPrefab;

    void Awake() override;

    const engine::Vector3& Position() const { return m_Position; }
    void SetPosition(const engine::Vector3& p);

    void OnStart(const engine::Vector3& position, enCellDir dir, int index);
    void OnUpdate(float) {}
    void UpdateWalkingPosition(float dt);
    void UpdateSmashedSize(float dt);
    void UpdateSmashedPosition(float dt);
    void SetInactiveAfterSmash();
    void SetShadowOffscreen();
    void SetShadowAtChavPosition();
    void SetObjectActive();
    void SetObjectInactive();

    float SmashScale() const { return m_SmashScale; }
    float SmashYSpeed() const { return m_SmashYSpeed; }
    const std::shared_ptr<QVManagedGameObject>& ShadowObject() const { return m_ShadowObject; }

private:
    void SetRenderersEnabled(bool on);

    float m_SmashTime = 0.0f;
    float m_SmashScale = 1.0f;
    engine::Vector3 m_CurrentScale{0.0f};
    float m_SmashYSpeed = InitialSmashYSpeed;
    engine::Vector3 m_Position{0.0f};
    engine::Transform* m_Transform = nullptr;
    float RandomSmashDirection = 0.0f;
    std::shared_ptr<QVManagedGameObject> m_ShadowObject;
    // Raw pointer that owns nothing, unlike m_ShadowObject, so it must not be used after the
    // shadow's object is gone.
    engine::Transform* m_ShadowTransform = nullptr;
    // Our figures are built of several meshes, so hiding one means hiding them all.
    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
};
