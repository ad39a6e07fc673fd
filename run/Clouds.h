#pragma once
// Makes the clouds that float above every cell, from the pools.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/scene/QVManagedGameObject.h"

class Clouds : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> CloudObjects;  // cloud templates, set by the scene
    static engine::Ref<Clouds> m_Instance;

    void Awake() override { m_Instance = engine::Ref<Clouds>(this); }
    void OnDestroy() override {
        if (m_Instance.get() == this) m_Instance.reset();
    }

    // One cloud for grid slot posInGrid (0..5: three columns, two rows) of a cell at pos.
    std::shared_ptr<QVManagedGameObject> SpawnCloud(const engine::Vector3& pos, const engine::Quaternion& rot,
                                                    int posInGrid);
};
