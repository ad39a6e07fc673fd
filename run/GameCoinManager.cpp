/*
 * Keeps coins in reusable pools and turns the ones near the runner. Spawning goes through Take,
 * which moves a coin from a free list to the matching in-use list, and DestroyCoin moves it back.
 * MakeCoin grows a pool when it runs dry, so the starting sizes are not limits. Ordinary and shiny
 * coins follow the same path on separate lists, chosen by isShiny on the way back.
 */
#include "run/GameCoinManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "run/TempData.h"
#include "run/stCell.h"

engine::Ref<GameCoinManager> GameCoinManager::m_Instance;

Coin* GameCoinManager::MakeCoin(bool shiny) {
    engine::SceneObject* prefab = shiny ? SpecialCoinPrefab.get() : CoinPrefab.get();
    engine::SceneObject* obj = nullptr;
    if (prefab) {
        obj = engine::World::Instantiate(prefab).get();
    } else {
        // Without art the coin is still a placeable object, so a run keeps its coins.
        engine::Log::Warning(shiny ? "GameCoinManager: no special coin template; using a bare object"
                                   : "GameCoinManager: no coin template; using a bare object");
        obj = engine::SceneObject::Create(shiny ? "SpecialCoin" : "Coin");
    }
    Coin* c = obj->AddComponent<Coin>();
    c->m_ObjectTransform = obj->transform();
    c->meshFilter = obj->GetComponentInChildren<engine::MeshFilter>(true);
    c->isShiny = shiny;
    c->Deactivate();
    obj->transform()->SetParent(transform(), true);
    (shiny ? InactiveSpecialCoins : InactiveCoins).push_back(c);
    return c;
}

void GameCoinManager::CreateCoins(int maxCoins) {
    for (int i = 0; i < maxCoins; ++i) MakeCoin(false);
}

void GameCoinManager::CreateSpecialCoins(int maxCoins) {
    for (int i = 0; i < maxCoins; ++i) MakeCoin(true);
}

// The free list must be the one MakeCoin fills for this shiny flag, otherwise the loop would never
// see it grow.
Coin* GameCoinManager::Take(std::vector<Coin*>& free, std::vector<Coin*>& used, bool shiny,
                            const engine::Vector3& pos, engine::SceneObject* parent) {
    while (free.empty()) MakeCoin(shiny);
    // Taken from the front while returns join the back, so the coin idle longest goes out first.
    Coin* c = free.front();
    free.erase(free.begin());
    // The index is the in-use count before this coin joins: with 3 coins out, it is passed 3.
    c->Activate(pos, parent, static_cast<int>(used.size()));
    // A reused coin may still carry values from its last use, so both fields are set again.
    c->MonetaryValue = 1;
    c->FromCurve = false;
    used.push_back(c);
    return c;
}

Coin* GameCoinManager::SpawnCoin(const engine::Vector3& pos) {
    return SpawnCoin(pos, nullptr);
}

Coin* GameCoinManager::SpawnCoin(const engine::Vector3& pos, engine::SceneObject* parentObject) {
    return Take(InactiveCoins, Coins, false, pos, parentObject);
}

Coin* GameCoinManager::SpawnSpecialCoin(const engine::Vector3& pos) {
    return Take(InactiveSpecialCoins, SpecialCoins, true, pos, nullptr);
}

void GameCoinManager::DestroyCoin(Coin* c, CoinDestroyReason) {
    if (!c) return;
    auto has = [c](const std::vector<Coin*>& v) { return std::find(v.begin(), v.end(), c) != v.end(); };
    // A second return of the same coin stops here; otherwise it would sit in the pool twice and be
    // handed out for two places.
    if (has(InactiveCoins) || has(InactiveSpecialCoins)) {
        engine::Log::Warning("Inactive coins already has this coin!");
        return;
    }
    c->Deactivate();
    // A ring may have carried the coin; back under the manager it moves with nothing else.
    if (c->m_ObjectTransform) c->m_ObjectTransform->SetParent(transform(), true);
    if (c->isShiny) {
        InactiveSpecialCoins.push_back(c);
        std::erase(SpecialCoins, c);
    } else {
        InactiveCoins.push_back(c);
        std::erase(Coins, c);
    }
}

void GameCoinManager::RecycleCoin(Coin* c, CoinDestroyReason reason) {
    if (GameCoinManager* m = GetInstance()) m->DestroyCoin(c, reason);
}

void GameCoinManager::OnUpdate() {
    float dt = engine::Time::deltaTime();
    // Advances even when there is no current cell; at 180 degrees per second, half a second adds
    // 90.
    rot += dt * RotationSpeed;
    engine::Quaternion q = engine::math::AngleAxis(rot, engine::math::Up());
    auto spin = [&](const std::shared_ptr<stCell>& cell) {
        if (!cell) return;
        // Walks backwards so that a coin leaving the list during its own update does not shift
        // those still to be visited.
        for (size_t i = cell->m_Coins.size(); i-- > 0;) cell->m_Coins[i]->UpdateCoin(dt, q, q);
    };
    std::shared_ptr<stCell> current = TempData::PlayerCurrentCell;
    if (!current) return;
    spin(current->Previous());
    spin(current);
    spin(current->NeighbourN.lock());
}
