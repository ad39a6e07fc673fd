/*
 * Hands each car's mesh to the pool, then empties the list.
 */
#include "run/CarSceneryObjectManager.h"

#include "run/PoolingManager.h"

void CarSceneryObjectManager::Release() {
    for (CarSceneryObject& car : m_CarMeshes) PoolingManager::Recycle(car.Mesh);
    m_CarMeshes.clear();
}
