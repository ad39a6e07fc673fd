#pragma once
// A small upright ring of special coins ahead of the runner during a coin
// sprint: it opens, spins, collapses when reached and follows the magnet.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Coin;
class GameCoinManager;
class stCell;

class CoinCircleGenerator {
public:
    engine::Ref<engine::SceneObject> coin;
    bool active = false;

    void OnStart(const std::shared_ptr<stCell>& cell, GameCoinManager* coinManager, int amount,
                 const engine::Vector3& startPos);
    void OnUpdate();
    engine::Vector3 GetRingPos() const;
    void CollectAllCoins(GameCoinManager* coinManager);
    // Pulls the ring's coins toward the cat at 10 units a second for dt seconds.
    void ApplyMagnet(const engine::Vector3& playerPosition, float dt);
    void Release();

    float CurrentRadius() const { return currentMoveAmount; }
    bool Collected() const { return collected; }
    const std::vector<Coin*>& RingCoins() const { return coins; }

private:
    // Still the coin this ring put out (the pool may have handed it to someone else since).
    bool Owns(size_t i) const;
    void MoveAtAngle(size_t i, float angle);

    std::vector<Coin*> coins;
    std::vector<int> coinActivations;
    int coinsInCircle = 30;
    float ringSpeed = 5.0f;
    float radius = 0.5f;
    float moveTarget = 0.0f;
    float currentMoveAmount = 0.0f;
    engine::Ref<engine::SceneObject> coinHolder;
    engine::Transform* coinHolderTran = nullptr;
    bool collected = false;
    GameCoinManager* m_CoinManager = nullptr;
    float collectTime = 0.0f;
    float timeTillCollect = 0.5f;
    bool OnMagnet = false;
};
