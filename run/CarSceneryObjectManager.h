#pragma once
// Scenery cars crossing one cell. Cells hold at most one and give it back with themselves.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/scene/QVManagedGameObject.h"

class stCell;

class CarSceneryObject {
public:
    std::shared_ptr<QVManagedGameObject> Mesh;
    float Speed = 1.0f;
    float Rotation = 0.0f;
    float Timer = 0.0f;
};

class CarSceneryObjectManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarMeshPrefab;

    // Every car back to the pool.
    void Release();

    std::vector<CarSceneryObject> m_CarMeshes;

private:
    std::weak_ptr<stCell> CurrentCell;
};
