/*
 * Moves pooled cars across a cell in a loop. OnConstruct takes the cars from the pool, turns them
 * according to the cell's direction and places them; OnUpdate advances each one's Timer and
 * SetCarPosition turns that into a world position; Release hands the meshes back.
 */
#include "run/scenery/CarSceneryObjectManager.h"

#include "engine/core/Time.h"
#include "run/PoolingManager.h"
#include "run/stCell.h"

namespace {
constexpr float kCellLength = 39.99f;
constexpr float kCarSpeed = 0.3f;
}  // namespace

void CarSceneryObjectManager::OnConstruct(int numCars, const std::shared_ptr<stCell>& cell) {
    CurrentCell = cell;
    for (int i = 0; i < numCars; ++i) {
        CarSceneryObject car(PoolingManager::Create(CarMeshPrefab.get()));
        car.Speed = kCarSpeed;
        if (engine::Transform* t = car.Mesh ? car.Mesh->transform() : nullptr) {
            engine::Vector3 e = t->eulerAngles();
            switch (cell->CellDirection) {
                case enCellDir::North:
                case enCellDir::South:
                    t->setEulerAngles({e.x, 270.0f, e.z});
                    break;
                case enCellDir::East:
                case enCellDir::West:
                    t->setEulerAngles({e.x, 180.0f, e.z});
                    break;
                default:
                    break;
            }
        }
        // Four cars start at 0, 0.25, 0.5 and 0.75 of the way.
        car.Timer = static_cast<float>(i) / static_cast<float>(numCars);
        m_CarMeshes.push_back(std::move(car));
    }
    OnUpdate();
}

void CarSceneryObjectManager::OnUpdate() {
    float dt = engine::Time::deltaTime();
    for (CarSceneryObject& car : m_CarMeshes) {
        car.Timer += dt * car.Speed;
        SetCarPosition(car);
        // At 0.3 per second a crossing takes about 3.3 s; the reset follows the placement, so the
        // car reaches the far edge before it starts over.
        if (car.Timer >= 1.0f) car.Timer = 0.0f;
    }
}

void CarSceneryObjectManager::SetCarPosition(CarSceneryObject& car) {
    std::shared_ptr<stCell> cell = CurrentCell.lock();
    engine::Transform* t = car.Mesh ? car.Mesh->transform() : nullptr;
    // The cell is held weakly, so the cars stop moving once it is gone.
    if (!cell || !t) return;
    engine::Vector3 pos = cell->CellPosition;
    // Timer 0 gives -19.995, 0.5 the cell centre and 1 gives 19.995.
    float across = car.Timer * kCellLength - kCellLength * 0.5f;
    switch (cell->CellDirection) {
        case enCellDir::North:
        case enCellDir::South:
            pos.x += across;
            break;
        case enCellDir::East:
        case enCellDir::West:
            pos.z += across;
            break;
        default:
            break;
    }
    t->setPosition(pos);
}

void CarSceneryObjectManager::Release() {
    for (CarSceneryObject& car : m_CarMeshes) PoolingManager::Recycle(car.Mesh);
    m_CarMeshes.clear();
}
