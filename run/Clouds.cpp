/*
 * Places one cloud above a cell, at a randomly shifted slot of a grid with three columns, using a
 * random template and an instance from the pool. Without templates it logs a warning and returns
 * null, so callers must check the result.
 */
#include "run/Clouds.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "run/PoolingManager.h"

engine::Ref<Clouds> Clouds::m_Instance;

std::shared_ptr<QVManagedGameObject> Clouds::SpawnCloud(const engine::Vector3& pos,
                                                        const engine::Quaternion& rot, int posInGrid) {
    float jx = engine::Random::Range(-2.5f, 2.5f);
    float jz = engine::Random::Range(-2.5f, 2.5f);
    float height = engine::Random::Range(0.0f, 5.0f);
    // Slot 5 is column 2, row 1, so it sits at x = 17.5 and z = 0 before the shift of up to 2.5
    // each way.
    engine::Vector3 offset(static_cast<float>(posInGrid % 3) * 17.5f - 17.5f + jx, 24.0f + height,
                           static_cast<float>(posInGrid / 3) * 17.5f - 17.5f + jz);
    if (CloudObjects.empty()) {
        engine::Log::Warning("Clouds: no cloud templates");
        return nullptr;
    }
    int pick = engine::Random::Range(0, static_cast<int>(CloudObjects.size()));
    return PoolingManager::Create(CloudObjects[static_cast<size_t>(pick)].get(), pos + offset, rot);
}
