/*
 * Places a pooled object from its definition and then moves it frame by frame. The constructor
 * turns the first nodes to the cell's heading, poses the object and leaves it hidden. OnUpdate
 * shows it once the runner is near, then advances m_AnimationPosition and m_AnimationRotation and
 * copies them to the transform. The position is kept relative to the cell, whose place is added on
 * writing. Release gives the object back and ends the obstacle's use.
 */
#include "run/KDObstacle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/audio/AudioManager.h"
#include "run/ObstacleOverride.h"
#include "run/PoolingManager.h"
#include "run/SmashObstacle.h"
#include "run/TempData.h"
#include "run/stCell.h"

using engine::Vector3;

namespace {
// Arrived when the step reaches the target, or when the target is too close to
// give a direction at all (Normalize gives zero there).
bool Reaches(const Vector3& step, const Vector3& toTarget) {
    return engine::math::SqrMagnitude(step) >= engine::math::SqrMagnitude(toTarget) ||
           engine::math::Normalize(toTarget) == Vector3(0.0f);
}
}  // namespace

// Turns a vector written for a north-facing cell in quarter turns about the vertical axis. For
// East, (2, 0, 5) becomes (5, 0, -2): what lay ahead on z now lies along x. Height is untouched.
Vector3 KDObstacle::ReOrient(enCellDir dir, const Vector3& v) {
    switch (dir) {
        case enCellDir::East:
            return {v.z, v.y, -v.x};
        case enCellDir::South:
            return {-v.x, v.y, -v.z};
        case enCellDir::West:
            return {-v.z, v.y, v.x};
        default:
            return v;
    }
}

// Adds the heading to the yaw without wrapping, so West turns 100 into 370. Nodes of one obstacle
// get the same offset, which keeps the differences between them as defined.
Vector3 KDObstacle::RotReOrient(enCellDir dir, const Vector3& v) {
    switch (dir) {
        case enCellDir::East:
            return {v.x, v.y + 90.0f, v.z};
        case enCellDir::South:
            return {v.x, v.y + 180.0f, v.z};
        case enCellDir::West:
            return {v.x, v.y + 270.0f, v.z};
        default:
            return v;
    }
}

KDObstacle::KDObstacle(std::shared_ptr<QVManagedGameObject> mesh, const KDObstacleDefinition& objDef,
                       const std::shared_ptr<stCell>& cell)
    : ObstacleDefinition(objDef), ObjectMesh(std::move(mesh)), m_ParentCell(cell) {
    if (cell) {
        // Position and heading are copied here, so later movement does not need the cell to be
        // alive; only a weak pointer to it is kept.
        m_CellPosition = cell->CellPosition;
        m_Heading = cell->CellDirection;
    }
    m_WrapMode = ObstacleDefinition.NodeWrapMode;
    if (m_WrapMode != WrapMode::Once && m_WrapMode != WrapMode::Loop && m_WrapMode != WrapMode::PingPong) {
        engine::Log::Warning("KDObstacle: unknown wrap mode " + std::to_string(static_cast<int>(m_WrapMode)) +
                             "; using Once");
        m_WrapMode = WrapMode::Once;
    }
    m_CachedTransform = ObjectMesh ? ObjectMesh->transform() : nullptr;
    engine::SceneObject* obj = ObjectMesh ? ObjectMesh->gameObject() : nullptr;

    // Without nodes the object stands at the cell's own position, facing the cell's heading.
    m_AnimationPosition =
        ObstacleDefinition.PositionNodes.empty() ? ReOrient(m_Heading, Vector3(0.0f)) : PositionForNode(0);
    m_AnimationRotation =
        ObstacleDefinition.RotationNodes.empty() ? RotReOrient(m_Heading, Vector3(0.0f)) : RotationForNode(0);
    if (!obj || !m_CachedTransform) return;
    m_CachedTransform->setPosition(CellPosition() + m_AnimationPosition);
    m_CachedTransform->setEulerAngles(m_AnimationRotation);

    if (auto* o = obj->GetComponent<ObstacleOverride>()) {
        using Def = KDObstacleDefinition;
        // The object is pooled and may hold an override from an earlier obstacle, so DEFAULT has
        // to restore the value rather than leave it alone. The two sounds below follow the same
        // rule.
        if (ObstacleDefinition.animationToPlay == Def::AnimationType::DEFAULT)
            o->ResetAnimationToDefault();
        else
            o->animationToPlay = ObstacleDefinition.animationToPlay;
        if (ObstacleDefinition.idleSoundToPlay != Def::IdleSound::DEFAULT)
            o->idleSoundToPlay = ObstacleDefinition.idleSoundToPlay;
        else
            o->ResetIdleSoundToDefault();
        if (ObstacleDefinition.hitSoundToPlay != Def::HitSound::DEFAULT)
            o->hitSoundToPlay = ObstacleDefinition.hitSoundToPlay;
        else
            o->ResetHitSoundToDefault();
    }
    // A pooled object may come back smashed from an earlier crash.
    if (auto* s = obj->GetComponent<SmashObstacle>()) s->Restore();

    m_AudioSource = obj->GetComponent<engine::AudioSource>();
    if (m_AudioSource) {
        if (ObstacleDefinition.idleSoundToPlay != KDObstacleDefinition::IdleSound::DEFAULT) {
            m_AudioSource->setEnabled(true);
            m_AudioSource->setLoop(true);
            m_AudioSource->Play();
        } else {
            m_AudioSource->setEnabled(false);
        }
    }
    m_ObjectCollider = obj->GetComponentInChildren<engine::BoxCollider>(true);
    // Stays hidden until OnUpdate finds the runner within kShowDistance.
    obj->SetActive(false);
    canMove = true;
    // The source may keep the volume of its last use, so it is set to match the current mute state
    // either way.
    if (AudioManager::SFXMuted)
        Mute();
    else
        UnMute();
}

Vector3 KDObstacle::CellPosition() const {
    return m_CellPosition;
}
enCellDir KDObstacle::Heading() const {
    return m_Heading;
}

Vector3 KDObstacle::PositionForNode(int i) const {
    // at() throws on an index outside the node list, so callers check the count first.
    return ReOrient(Heading(), ObstacleDefinition.PositionNodes.at(static_cast<size_t>(i)));
}

Vector3 KDObstacle::RotationForNode(int i) const {
    return RotReOrient(Heading(), ObstacleDefinition.RotationNodes.at(static_cast<size_t>(i)));
}

Vector3 KDObstacle::WorldPosition() const {
    return m_CachedTransform && ObjectMesh && ObjectMesh->gameObject() ? m_CachedTransform->position()
                                                                       : Vector3(0.0f);
}

void KDObstacle::OnUpdate() {
    if (!ObjectMesh) {
        engine::Log::Error("Obstacle was created without any mesh data!");
        return;
    }
    engine::SceneObject* obj = ObjectMesh->gameObject();
    if (!obj || !m_CachedTransform) return;
    const KDObstacleDefinition& def = ObstacleDefinition;
    float dt = engine::Time::deltaTime();
    // Distance is measured along world z alone and ignores sideways offset. With the runner at z
    // 100 and the object at z 290 it is 190, below 200, so the object is shown. Nothing here hides
    // it again.
    float d = std::abs(TempData::PlayerPosition.z - m_CachedTransform->position().z);
    if (d < kShowDistance && !obj->activeSelf()) obj->SetActive(true);

    // Two nodes are the minimum because the walk starts towards node 1, with node 0 as the
    // starting pose. The comparison is strict, so an activation distance of 0 never starts
    // movement.
    if (def.MovementActivationDistance > d && canMove && def.PositionNodes.size() >= 2) {
        switch (m_WrapMode) {
            case WrapMode::PingPong:
                MoveLooped(dt, true);
                break;
            case WrapMode::Loop:
                MoveLooped(dt, false);
                break;
            default:
                MoveOnce(dt);
                break;
        }
        m_CachedTransform->setPosition(CellPosition() + m_AnimationPosition);
    }
    // Measured again because the move above may have changed z.
    d = std::abs(TempData::PlayerPosition.z - m_CachedTransform->position().z);
    if (def.RotationActivationDistance > d && canMove) {
        // Looping paths turn with their position nodes; only Once has its own rotation walk.
        if (def.RotationNodes.size() >= 2 && m_WrapMode == WrapMode::Once) RotateOnce(dt);
        m_CachedTransform->setEulerAngles(m_AnimationRotation);
    }
}

// One step per frame: either a move towards the node or the arrival at it.
void KDObstacle::MoveOnce(float dt) {
    // After the last node the index equals the count and the obstacle rests there.
    if (m_CurrentMovementNode >= static_cast<int>(ObstacleDefinition.PositionNodes.size())) return;
    Vector3 target = PositionForNode(m_CurrentMovementNode);
    // The step scales with the run speed, so a faster run also speeds up the obstacle. A step of
    // 0.5 with 0.3 left counts as arrival and snaps to the node instead of overshooting.
    Vector3 step = engine::math::Normalize(target - m_AnimationPosition) * ObstacleDefinition.MovementSpeed *
                   dt * TempData::PlayerRunSpeed;
    if (Reaches(step, target - m_AnimationPosition)) {
        m_AnimationPosition = target;
        ++m_CurrentMovementNode;
    } else {
        m_AnimationPosition += step;
    }
}

void KDObstacle::RotateOnce(float dt) {
    if (m_CurrentRotationNode >= static_cast<int>(ObstacleDefinition.RotationNodes.size())) return;
    Vector3 target = RotationForNode(m_CurrentRotationNode);
    Vector3 step = engine::math::Normalize(target - m_AnimationRotation) * ObstacleDefinition.RotationSpeed *
                   dt * TempData::PlayerRunSpeed;
    if (Reaches(step, target - m_AnimationRotation)) {
        m_AnimationRotation = target;
        ++m_CurrentRotationNode;
    } else {
        m_AnimationRotation += step;
    }
}

// Walks the nodes without end. The step here does not depend on the run speed, unlike in MoveOnce.
// Rotation shares the position index, so rotation node 2 belongs to position node 2.
void KDObstacle::MoveLooped(float dt, bool pingPong) {
    const auto& def = ObstacleDefinition;
    int count = static_cast<int>(def.PositionNodes.size());
    int rotCount = static_cast<int>(def.RotationNodes.size());
    Vector3 target = PositionForNode(m_CurrentMovementNode);
    Vector3 step = engine::math::Normalize(target - m_AnimationPosition) * def.MovementSpeed * dt;
    if (Reaches(step, target - m_AnimationPosition)) {
        m_AnimationPosition = target;
        // A path may have fewer rotations than positions; at nodes without one the last angle is
        // kept.
        if (m_CurrentMovementNode < rotCount) m_AnimationRotation = RotationForNode(m_CurrentMovementNode);
        if (!pingPong) {
            m_CurrentMovementNode = (m_CurrentMovementNode + 1) % count;
        } else {
            // Goes back and forth without stopping twice at an end. With 3 nodes, arriving at node
            // 2 gives 3, which becomes 1 and flips the direction; arriving at node 0 gives -1,
            // which also becomes 1. The targets run 1, 2, 1, 0, 1.
            m_CurrentMovementNode += m_PingPong ? -1 : 1;
            if (m_CurrentMovementNode >= count) {
                m_CurrentMovementNode -= 2;
                m_PingPong = !m_PingPong;
            } else if (m_CurrentMovementNode < 0) {
                m_CurrentMovementNode += 2;
                m_PingPong = !m_PingPong;
            }
        }
    } else {
        m_AnimationPosition += step;
        // Covers a share of the remaining turn each frame, so it slows near the target:
        // RotationSpeed 5 at a 0.02 second frame closes a tenth of the gap. Arrival sets the exact
        // angle.
        if (m_CurrentMovementNode < rotCount)
            m_AnimationRotation = engine::math::Lerp(
                m_AnimationRotation, RotationForNode(m_CurrentMovementNode), dt * def.RotationSpeed);
    }
}

engine::Transform* KDObstacle::CheckIfCollides(const Vector3& pos) const {
    if (!m_ObjectCollider || !ObjectMesh || !ObjectMesh->gameObject()) return nullptr;
    engine::SceneObject* owner = m_ObjectCollider->sceneObject();
    // Only colliders on layer 0 count as hits, so moving the collider's object to another layer
    // turns its collisions off.
    if (owner->layer() != 0) return nullptr;
    return m_ObjectCollider->bounds().Contains(pos) ? m_ObjectCollider->transform() : nullptr;
}

void KDObstacle::StopIdleSounds() {
    if (m_AudioSource) m_AudioSource->setEnabled(false);
}
void KDObstacle::Mute() {
    if (m_AudioSource) m_AudioSource->setVolume(0.0f);
}
void KDObstacle::UnMute() {
    if (m_AudioSource) m_AudioSource->setVolume(1.0f);
}
void KDObstacle::Pause() {
    if (m_AudioSource) m_AudioSource->Pause();
}
void KDObstacle::UnPause() {
    if (m_AudioSource) m_AudioSource->UnPause();
}

// The cached pointers lead into the recycled object, which may soon serve another obstacle, so
// they are dropped with it. The audio calls and CheckIfCollides then do nothing, while OnUpdate
// logs an error.
void KDObstacle::Release() {
    if (ObjectMesh) PoolingManager::Recycle(ObjectMesh);
    ObjectMesh.reset();
    m_CachedTransform = nullptr;
    m_AudioSource = nullptr;
    m_ObjectCollider = nullptr;
    m_ParentCell.reset();
    ObstacleDefinition = KDObstacleDefinition{};
}
