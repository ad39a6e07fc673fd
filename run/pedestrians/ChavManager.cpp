/*
 * Moves pedestrians between two lists: Chavs for those in play and InactiveChavs for free ones.
 * AddChav takes one through TakeChav, which builds a new object only when the free list is empty,
 * and then places it on a cell with OnStart. UpdateChav and DestroyAll move pedestrians back and
 * switch their objects off.
 */
#include "run/pedestrians/ChavManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/stCell.h"

Chav* ChavManager::TakeChav() {
    Chav* chav = nullptr;
    if (InactiveChavs.empty()) {
        if (ChavPrefabs.empty()) {
            engine::Log::Warning("ChavManager: no pedestrian templates");
            return nullptr;
        }
        chav = InstantiateNewChav(engine::Random::Range(0, static_cast<int>(ChavPrefabs.size())));
    } else {
        // Freed pedestrians join at the back and leave from the front, so the one that has waited
        // longest is reused first. If its object is gone, the entry is dropped and this call
        // returns null.
        chav = InactiveChavs.front().get();
        InactiveChavs.erase(InactiveChavs.begin());
        if (chav) chav->SetObjectActive();
    }
    if (chav) Chavs.emplace_back(chav);
    return chav;
}

Chav* ChavManager::AddChav(const stCell& cell) {
    Chav* chav = TakeChav();
    if (!chav) return nullptr;
    chav->OnStart(cell.CellPosition, cell.CellDirection, engine::Random::Range(0, SlotsPerCell));
    // A random slot counts in ChavsAboutToSpawn, while the overload with a given slot counts in
    // ChavsSpawned.
    ++TempData::ChavsAboutToSpawn;
    return chav;
}

Chav* ChavManager::AddChav(const stCell& cell, int index) {
    Chav* chav = TakeChav();
    if (!chav) return nullptr;
    chav->OnStart(cell.CellPosition, cell.CellDirection, index);
    ++TempData::ChavsSpawned;
    return chav;
}

Chav* ChavManager::InstantiateNewChav(int index) {
    if (index < 0 || index >= static_cast<int>(ChavPrefabs.size())) {
        engine::Log::Warning("ChavManager: no pedestrian template " + std::to_string(index));
        return nullptr;
    }
    auto handle = PoolingManager::Create(ChavPrefabs[static_cast<size_t>(index)].get());
    engine::SceneObject* obj = handle ? handle->gameObject() : nullptr;
    if (!obj) return nullptr;
    Chav* chav = obj->AddComponent<Chav>();
    chav->index = index;
    obj->transform()->SetParent(transform());
    chav->ShadowPrefab = ShadowPrefab;
    return chav;
}

void ChavManager::DestroyAll() {
    // Going from the back keeps the remaining indices valid as entries are erased.
    for (size_t i = Chavs.size(); i-- > 0;) {
        // A copy is needed because the erase below removes the list's own reference.
        engine::Ref<Chav> ref = Chavs[i];
        Chavs.erase(Chavs.begin() + static_cast<std::ptrdiff_t>(i));
        Chav* chav = ref.get();
        if (!chav) continue;
        chav->SetShadowOffscreen();
        chav->ChavActive = false;
        InactiveChavs.push_back(ref);
        chav->SetObjectInactive();
    }
}

void ChavManager::OnUpdate() {
    dt = engine::Time::deltaTime();
    for (int i = 0; i < static_cast<int>(Chavs.size()); ++i) UpdateChav(i);
}

void ChavManager::UpdateChav(int index) {
    if (index < 0 || index >= static_cast<int>(Chavs.size())) return;
    engine::Ref<Chav> ref = Chavs[static_cast<size_t>(index)];
    Chav* chav = ref.get();
    // Pedestrians still active stay where they are; the rest of the method retires one.
    if (chav && chav->ChavActive) return;
    Chavs.erase(Chavs.begin() + index);
    // A pedestrian whose object is gone is dropped rather than reused.
    if (!chav) return;
    InactiveChavs.push_back(ref);
    chav->SetObjectInactive();
}
