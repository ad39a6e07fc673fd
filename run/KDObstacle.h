#pragma once
// One obstacle on a cell: its pooled object placed by its definition, moving
// along its nodes once the runner is near, with its idle sound and the
// runner's collision test.
#include <memory>

#include "engine/maths/Maths.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/level/QVTile.h"

namespace engine {
class AudioSource;
class BoxCollider;
}  // namespace engine
class stCell;

class KDObstacle {
public:
    static constexpr float kShowDistance = 200.0f;

    KDObstacle(std::shared_ptr<QVManagedGameObject> mesh, const KDObstacleDefinition& objDef,
               const std::shared_ptr<stCell>& cell);

    KDObstacleDefinition ObstacleDefinition;
    engine::AudioSource* m_AudioSource = nullptr;
    std::shared_ptr<QVManagedGameObject> ObjectMesh;
    bool m_PingPong = false;
    int m_CurrentMovementNode = 1;
    int m_CurrentRotationNode = 1;
    engine::Transform* m_CachedTransform = nullptr;
    std::weak_ptr<stCell> m_ParentCell;
    engine::Vector3 m_AnimationPosition{0.0f};
    engine::Vector3 m_AnimationRotation{0.0f};
    bool canMove = true;
    engine::BoxCollider* m_ObjectCollider = nullptr;

    void OnUpdate();
    engine::Transform* CheckIfCollides(const engine::Vector3& pos) const;
    void StopIdleSounds();
    void Mute();
    void UnMute();
    void Pause();
    void UnPause();
    void StopMovement() { canMove = false; }
    void Release();
    engine::Vector3 PositionForNode(int i) const;
    engine::Vector3 RotationForNode(int i) const;

    // The wrap mode in use: the definition's, with anything unknown read as Once.
    WrapMode NodeWrapMode() const { return m_WrapMode; }
    // The object's world position; none after Release.
    engine::Vector3 WorldPosition() const;

    static engine::Vector3 ReOrient(enCellDir dir, const engine::Vector3& v);
    static engine::Vector3 RotReOrient(enCellDir dir, const engine::Vector3& v);

private:
    void MoveOnce(float dt);
    void MoveLooped(float dt, bool pingPong);
    void RotateOnce(float dt);
    engine::Vector3 CellPosition() const;
    enCellDir Heading() const;

    WrapMode m_WrapMode = WrapMode::Once;
    engine::Vector3 m_CellPosition{0.0f};
    enCellDir m_Heading = enCellDir::North;
};
