#pragma once
// The garbage truck that can drive ahead of the runner. The track releases it
// whenever it clears or rebuilds its cells.
#include <memory>

#include "engine/core/Behaviour.h"
#include "foundation/scene/QVManagedGameObject.h"

class stCell;

class KDTrashDumperManager : public engine::Behaviour {
public:
    static engine::Ref<KDTrashDumperManager> m_Instance;

    static void Release();

    void Awake() override { m_Instance = engine::Ref<KDTrashDumperManager>(this); }
    void OnDestroy() override {
        if (m_Instance.get() == this) m_Instance.reset();
    }

    std::shared_ptr<QVManagedGameObject> m_DumperGameObject;
    bool m_HasHitPlayerCell = false;
    std::weak_ptr<stCell> m_StartCell;
    int m_CurrentNode = 1;
    engine::Vector3 m_AnimationPosition{0.0f};
    engine::Vector3 m_AnimationRotation{0.0f};
    bool m_CanSpawnObstacle = true;

private:
    void _Release();
};
