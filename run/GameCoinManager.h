/*
 * Declares the manager that hands out coins and takes them back. Awake makes the object reachable
 * through GetInstance, and the static RecycleCoin depends on that: with no manager awake it does
 * nothing.
 */
#pragma once
// The two coin pools (ordinary and special) and the per-frame spin of the coins
// around the runner. Free coins are parked far below the track.
#include <vector>

#include "engine/core/Behaviour.h"
#include "run/Coin.h"

class GameCoinManager : public engine::Behaviour {
public:
    static constexpr float RotationSpeed = 180.0f;  // degrees per second

    engine::Ref<engine::SceneObject> CoinPrefab;
    engine::Ref<engine::SceneObject> SpecialCoinPrefab;
    // Raw pointers: a coin moves between the in-use and the Inactive list of its own kind, and
    // should be in just one of them between calls.
    std::vector<Coin*> Coins, InactiveCoins;
    std::vector<Coin*> SpecialCoins, InactiveSpecialCoins;
    static engine::Ref<GameCoinManager> m_Instance;

    static GameCoinManager* GetInstance() { return m_Instance.get(); }

    void Awake() override { m_Instance = engine::Ref<GameCoinManager>(this); }
    void OnDestroy() override {
        // Clears the pointer only if it still names this object, so destroying an older manager
        // leaves a newer one registered.
        if (m_Instance.get() == this) m_Instance.reset();
    }

    void CreateCoins(int maxCoins);
    void CreateSpecialCoins(int maxCoins);
    Coin* SpawnCoin(const engine::Vector3& pos);
    Coin* SpawnCoin(const engine::Vector3& pos, engine::SceneObject* parentObject);
    Coin* SpawnSpecialCoin(const engine::Vector3& pos);
    void DestroyCoin(Coin* c, CoinDestroyReason reason);
    void DestroyCoin(Coin* c) { DestroyCoin(c, CoinDestroyReason::DEFAULT); }
    static void RecycleCoin(Coin* c, CoinDestroyReason reason);
    void OnUpdate();

    float SpinAngle() const { return rot; }

private:
    Coin* MakeCoin(bool shiny);
    Coin* Take(std::vector<Coin*>& free, std::vector<Coin*>& used, bool shiny, const engine::Vector3& pos,
               engine::SceneObject* parent);

    float rot = 0.0f;
};
