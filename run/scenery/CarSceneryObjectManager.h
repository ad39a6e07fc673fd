#pragma once
// Cars that cross one cell sideways, spread evenly and looping. A cell holds at
// most one manager and gives it back with itself.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/scene/QVManagedGameObject.h"

class stCell;

class CarSceneryObject {
public:
    explicit CarSceneryObject(std::shared_ptr<QVManagedGameObject> mesh) : Mesh(std::move(mesh)) {}

    std::shared_ptr<QVManagedGameObject> Mesh;
    float Speed = 1.0f;
    float Rotation = 0.0f;
    float Timer = 0.0f;  // progress across the cell, 0 to 1
};

class CarSceneryObjectManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> CarMeshPrefab;

    void OnConstruct(int numCars, const std::shared_ptr<stCell>& cell);
    void OnUpdate();
    void SetCarPosition(CarSceneryObject& car);
    // Every car back to the pool.
    void Release();

    const std::vector<CarSceneryObject>& Cars() const { return m_CarMeshes; }

private:
    std::vector<CarSceneryObject> m_CarMeshes;
    std::weak_ptr<stCell> CurrentCell;
};
