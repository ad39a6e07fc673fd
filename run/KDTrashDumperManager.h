#pragma once
// The garbage truck that can drive ahead of the runner: four cells straight on,
// then off to the right, throwing trash onto the road behind it. The track
// releases it whenever it clears or rebuilds its cells.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Effects.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/CellTypes.h"

class stCell;

class KDTrashDumperManager : public engine::Behaviour {
public:
    // One thrown item: flies along a Bezier arc, then lies on the road.
    class TrashObstacle {
    public:
        engine::Ref<engine::ParticleSystem> DustParticles;
        std::shared_ptr<QVManagedGameObject> ObstacleMesh;
        float YRotationSpin = 180.0f;
        float Speed = 1.0f;
        std::vector<engine::Vector3> BezierControlPoints;
        float time = 0.0f;

        void Update();
        engine::Vector3 GetBezierPointForT(float t) const;
    };

    static engine::Ref<KDTrashDumperManager> m_Instance;

    engine::Ref<engine::SceneObject> DumperPrefab;
    std::vector<engine::Ref<engine::SceneObject>> TrashItemPrefabs;
    engine::Ref<engine::ParticleSystem> DustParticles;

    std::shared_ptr<QVManagedGameObject> m_DumperGameObject;
    bool m_HasHitPlayerCell = false;
    std::weak_ptr<stCell> m_StartCell;
    int m_CurrentNode = 1;
    std::vector<engine::Vector3> PositionNodes;
    std::vector<engine::Vector3> RotationNodes;
    float Speed = 6.6f;
    engine::Vector3 m_AnimationPosition{0.0f};
    engine::Vector3 m_AnimationRotation{0.0f};
    bool m_CanSpawnObstacle = true;
    std::vector<std::shared_ptr<TrashObstacle>> m_ObstacleObjects;

    static void CreateDumper(const std::shared_ptr<stCell>& cell);
    static void OnUpdate();
    static void Release();

    void Awake() override { m_Instance = engine::Ref<KDTrashDumperManager>(this); }
    void OnDestroy() override {
        if (m_Instance.get() == this) m_Instance.reset();
    }

    // Node path and the arcs of the thrown items, as lines for the editor view.
    void OnDrawGizmos() const;

private:
    void CreateInternalDumper(const std::shared_ptr<stCell>& cell);
    void OnInternalUpdate();
    void OnUpdateDumper();
    engine::Routine SpawnObstacle();
    void _Release();
    engine::Vector3 ReOrient(const engine::Vector3& v) const;
    engine::Vector3 RotReOrient(const engine::Vector3& v) const;

    enCellDir m_Heading = enCellDir::North;
};
