#pragma once
// Keeps the pedestrians in play and the free ones, and reuses free ones first.
#include <vector>

#include "engine/core/Behaviour.h"
#include "run/pedestrians/Chav.h"

class stCell;

class ChavManager : public engine::Behaviour {
public:
    static constexpr int SlotsPerCell = 5;

    std::vector<engine::Ref<engine::SceneObject>> ChavPrefabs;
    engine::Ref<engine::SceneObject> ShadowPrefab;
    std::vector<engine::Ref<Chav>> Chavs;
    std::vector<engine::Ref<Chav>> InactiveChavs;

    // At a random one of the cell's slots.
    Chav* AddChav(const stCell& cell);
    Chav* AddChav(const stCell& cell, int index);
    Chav* InstantiateNewChav(int index);
    void DestroyAll();
    void OnUpdate();
    void UpdateChav(int index);

private:
    Chav* TakeChav();

    float dt = 0.0f;
};
