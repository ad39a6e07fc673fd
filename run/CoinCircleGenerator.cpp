/*
 * Runs a ring of pooled coins around a temporary holder object. OnStart spawns the coins and hangs
 * them on the holder, OnUpdate eases the radius towards its target and turns the holder, and
 * CollectAllCoins sets that target to zero. Once ApplyMagnet has run, OnUpdate no longer moves the
 * ring. Release ends the ring by handing back its coins and destroying the holder.
 */
#include "run/CoinCircleGenerator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "run/GameCoinManager.h"
#include "run/stCell.h"

void CoinCircleGenerator::OnStart(const std::shared_ptr<stCell>& cell, GameCoinManager* coinManager,
                                  int amount, const engine::Vector3& startPos) {
    coinsInCircle = amount;
    coinHolder = engine::Ref<engine::SceneObject>(engine::SceneObject::Create("CoinRing"));
    coinHolderTran = coinHolder->transform();
    coinHolderTran->setPosition(startPos);
    // A negative amount gives an empty ring instead of a huge size after the cast.
    coins.assign(static_cast<size_t>(std::max(amount, 0)), nullptr);
    coinActivations.assign(coins.size(), 0);
    if (coinManager && cell) {
        // The centre coin stays put and is picked up like any coin of the cell.
        cell->m_Coins.push_back(coinManager->SpawnSpecialCoin(startPos));
        for (size_t i = 0; i < coins.size(); ++i) {
            Coin* c = coinManager->SpawnSpecialCoin(startPos);
            coins[i] = c;
            // Read after the spawn, so it is the count for this use. A later Activate raises the
            // coin's own count, and Owns then turns false for this slot.
            coinActivations[i] = c->Activations();
            cell->m_Coins.push_back(c);
            if (c->m_ObjectTransform) c->m_ObjectTransform->SetParent(coinHolderTran, true);
        }
    }
    collectTime = 0.0f;
    collected = false;
    active = true;
    moveTarget = radius;
    ringSpeed = 3.0f;
}

bool CoinCircleGenerator::Owns(size_t i) const {
    return coins[i] && coins[i]->Activations() == coinActivations[i];
}

void CoinCircleGenerator::OnUpdate() {
    if (OnMagnet || !coinHolderTran) return;
    float dt = engine::Time::deltaTime();
    // Each update closes a share of the remaining gap: at dt 0.02 and speed 3 that is 6 percent,
    // so opening from 0 to 0.5 starts with a step of 0.03.
    currentMoveAmount = engine::math::Lerp(currentMoveAmount, moveTarget, dt * ringSpeed);
    coinHolderTran->RotateAround(coinHolderTran->position(), engine::math::Forward(), 1.0f);
    if (coins.empty()) return;
    // Four coins sit at 0, 90, 180 and 270 degrees. The spacing uses the full list, so coins
    // already taken leave gaps and the rest do not shift.
    for (size_t i = 0; i < coins.size(); ++i)
        MoveAtAngle(i, 360.0f / static_cast<float>(coins.size()) * static_cast<float>(i));
}

void CoinCircleGenerator::MoveAtAngle(size_t i, float angle) {
    if (!Owns(i) || !coins[i]->IsActive || !coins[i]->m_ObjectTransform) return;
    float a = angle * engine::math::kDeg2Rad;
    engine::Transform* t = coins[i]->m_ObjectTransform;
    t->setLocalPosition(
        engine::Vector3(currentMoveAmount * std::cos(a), currentMoveAmount * std::sin(a), 0.0f));
    // The local position is relative to the turning holder, so the world position is copied back
    // for the pickup test.
    coins[i]->Position = t->position();
}

engine::Vector3 CoinCircleGenerator::GetRingPos() const {
    return coinHolder ? coinHolder->transform()->position() : engine::Vector3(0.0f, 1000.0f, 0.0f);
}

void CoinCircleGenerator::CollectAllCoins(GameCoinManager* coinManager) {
    // Only the first call counts; later ones leave the target and the speed alone.
    if (collected) return;
    moveTarget = 0.0f;
    m_CoinManager = coinManager;
    collected = true;
    ringSpeed = 5.0f;
}

void CoinCircleGenerator::ApplyMagnet(const engine::Vector3& playerPosition, float dt) {
    OnMagnet = true;
    for (size_t i = 0; i < coins.size(); ++i) {
        if (!Owns(i) || !coins[i]->m_ObjectTransform) continue;
        Coin* c = coins[i];
        engine::Vector3 step = engine::math::Normalize(playerPosition - c->Position) * 10.0f * dt;
        c->m_ObjectTransform->setPosition(c->m_ObjectTransform->position() + step);
        c->Position = c->m_ObjectTransform->position();
    }
}

void CoinCircleGenerator::Release() {
    GameCoinManager* manager = GameCoinManager::GetInstance();
    // Owned coins move to the manager first, so they are no longer children of the holder when it
    // is destroyed. Coins in use elsewhere keep their parent.
    for (size_t i = 0; i < coins.size(); ++i)
        if (Owns(i) && coins[i]->m_ObjectTransform && manager)
            coins[i]->m_ObjectTransform->SetParent(manager->transform(), true);
    if (coinHolder) engine::World::Destroy(coinHolder.get());
    coinHolder.reset();
    coinHolderTran = nullptr;
    active = false;
}
