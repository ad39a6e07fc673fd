/*
 * Tests how coins are handed out, given back and spun. SpawnCoin moves a coin from InactiveCoins
 * to Coins, making a new one when none is free, and DestroyCoin or the static RecycleCoin moves it
 * back and parks it. Special coins have a pool and a count of their own. OnUpdate then advances
 * one shared spin angle and applies it to the coins of the cells around the runner, which it finds
 * through TempData::PlayerCurrentCell and the links between cells.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "run/GameCoinManager.h"
#include "run/TempData.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

class GameCoinManagerTest : public testing::Test {
protected:
    void SetUp() override {
        manager = engine::SceneObject::Create("Coins")->AddComponent<GameCoinManager>();
        manager->CoinPrefab = engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Coin"));
        manager->SpecialCoinPrefab =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Shiny"));
    }
    GameCoinManager* manager = nullptr;
};

TEST_F(GameCoinManagerTest, PoolsGrowOneCoinAtATimeAndReuseTheLongestFreeFirst) {
    manager->CreateCoins(3);
    manager->CreateSpecialCoins(1);
    EXPECT_EQ(GameCoinManager::GetInstance(), manager);
    Coin* a = manager->SpawnCoin(Vector3(1, 2, 3));
    Coin* b = manager->SpawnCoin(Vector3(0));
    Coin* c = manager->SpawnCoin(Vector3(0));
    Coin* d = manager->SpawnCoin(Vector3(0));
    // A coin is in exactly one of the two lists, so their sum is the number made: three up front
    // and one for the fourth request.
    EXPECT_EQ(manager->Coins.size() + manager->InactiveCoins.size(), 4u)
        << "the fourth coin was made on demand";
    EXPECT_EQ(a->sceneObject()->transform()->parent(), manager->transform());
    EXPECT_EQ(a->Position, Vector3(1, 2, 3));
    EXPECT_TRUE(a->IsActive);
    EXPECT_FLOAT_EQ(d->YawOffset(), 60.0f) << "three in use before it: 3 x 20 degrees";

    Coin* s = manager->SpawnSpecialCoin(Vector3(0));
    EXPECT_TRUE(s->isShiny);
    EXPECT_FLOAT_EQ(s->YawOffset(), 0.0f) << "special coins count only special coins";

    manager->DestroyCoin(b, CoinDestroyReason::PLAYER_PICKUP);
    // The static call names no manager, so it depends on the registered instance, checked above
    // with GetInstance, being the one that owns the coin.
    GameCoinManager::RecycleCoin(a, CoinDestroyReason::RECYCLING_TILE);
    EXPECT_FALSE(a->IsActive);
    EXPECT_EQ(a->Position, Vector3(0, Coin::kParkY, 0));
    EXPECT_EQ(a->sceneObject()->transform()->position(), Vector3(0, Coin::kParkY, 0));
    // All four coins were in use, so b and a are the only free ones and their order of return, b
    // then a, decides the order of reuse.
    EXPECT_EQ(manager->SpawnCoin(Vector3(0)), b) << "given back first, reused first";
    EXPECT_EQ(manager->SpawnCoin(Vector3(0)), a);
    (void)c;
}

TEST_F(GameCoinManagerTest, GivingACoinBackTwiceWarnsOnceAndChangesNothing) {
    manager->CreateCoins(2);
    Coin* a = manager->SpawnCoin(Vector3(0));
    manager->DestroyCoin(a);
    // Capturing starts after the first return, so the one warning counted comes from the second.
    engine::LogCapture log;
    manager->DestroyCoin(a);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("Inactive coins already has this coin!"));
    // Both coins made are free, each listed once. A third entry would mean that one coin could
    // later be handed to two users.
    EXPECT_EQ(manager->InactiveCoins.size(), 2u);
    EXPECT_TRUE(manager->Coins.empty());
}

TEST_F(GameCoinManagerTest, TheSpinTurnsTheRunnersThreeCellsAndMovesCoinsWithTheirParent) {
    manager->CreateCoins(4);
    auto behind = std::make_shared<stCell>(Vector3(0), enCellDir::North, enCellType::Run, nullptr);
    // The last constructor argument is the cell behind. The way forward is a separate link,
    // NeighbourN, which the test sets itself.
    auto current = std::make_shared<stCell>(Vector3(0, 0, 40), enCellDir::North, enCellType::Run, behind);
    auto ahead = std::make_shared<stCell>(Vector3(0, 0, 80), enCellDir::North, enCellType::Run, current);
    auto far = std::make_shared<stCell>(Vector3(0, 0, 120), enCellDir::North, enCellType::Run, ahead);
    current->NeighbourN = ahead;
    engine::SceneObject* carrier = engine::SceneObject::Create("Carrier");
    carrier->transform()->setPosition(Vector3(0, 0, 50));
    // Spawn order matters: it gives the coins yaw steps of 0, 20, 40 and 60 degrees, on which the
    // rotation checks below rely.
    Coin* onBehind = manager->SpawnCoin(Vector3(0, 0, 10));
    Coin* riding = manager->SpawnCoin(Vector3(0, 1, 0), carrier);
    Coin* onAhead = manager->SpawnCoin(Vector3(0, 0, 90));
    Coin* onFar = manager->SpawnCoin(Vector3(0, 0, 130));
    behind->m_Coins = {onBehind};
    current->m_Coins = {riding};
    ahead->m_Coins = {onAhead};
    far->m_Coins = {onFar};
    // With a parent, the spawn position is local: (0, 1, 0) under the carrier at z 50 is (0, 1,
    // 50) in the world.
    EXPECT_EQ(riding->Position, Vector3(0, 1, 50));
    TempData::PlayerCurrentCell = current;

    carrier->transform()->setPosition(Vector3(2, 0, 60));
    engine::Time::BeginFrame(0.25f);
    manager->OnUpdate();
    // A frame of 0.25 s gives 45 degrees, so the spin runs at 180 degrees a second.
    EXPECT_FLOAT_EQ(manager->SpinAngle(), 45.0f);
    // The carrier moved but the coin was not told. OnUpdate has to refresh the stored Position
    // from the transform, or it would still read (0, 1, 50).
    EXPECT_EQ(riding->Position, Vector3(2, 1, 60));
    EXPECT_EQ(riding->sceneObject()->transform()->position(), Vector3(2, 1, 60));
    // Each coin turns by the shared spin plus its own 20-degree step.
    EXPECT_NEAR(engine::math::Angle(onBehind->sceneObject()->transform()->rotation(),
                                    engine::math::AngleAxis(45.0f, engine::math::Up())),
                0.0f, 1e-2f);
    EXPECT_NEAR(engine::math::Angle(onAhead->sceneObject()->transform()->rotation(),
                                    engine::math::AngleAxis(45.0f + 40.0f, engine::math::Up())),
                0.0f, 1e-2f);
    EXPECT_NEAR(engine::math::Angle(onFar->sceneObject()->transform()->rotation(), engine::math::Identity()),
                0.0f, 1e-3f)
        << "coins further on are not touched";

    // On the first cell of a chain (no cell behind) only the current and next cells spin.
    TempData::PlayerCurrentCell = behind;
    // The runner now stands on the first cell, so the next one is found through this link and the
    // cell after it falls out of reach.
    behind->NeighbourN = current;
    // Rotations left from the first part would hide the result, so both coins start again from
    // identity.
    onBehind->sceneObject()->transform()->setRotation(engine::math::Identity());
    onAhead->sceneObject()->transform()->setRotation(engine::math::Identity());
    // Eight more steps of 45 degrees take the shared angle from 45 to 405, which is 45 past a full
    // turn. Seven would end at 360, where a spun coin looks the same as an untouched one.
    for (int i = 0; i < 8; ++i) manager->OnUpdate();
    EXPECT_GT(engine::math::Angle(onBehind->sceneObject()->transform()->rotation(), engine::math::Identity()),
              1.0f);
    EXPECT_NEAR(
        engine::math::Angle(onAhead->sceneObject()->transform()->rotation(), engine::math::Identity()), 0.0f,
        1e-3f)
        << "two cells ahead of the runner now";
    EXPECT_GT(manager->SpinAngle(), 360.0f) << "the angle is not wrapped";
}

}  // namespace
