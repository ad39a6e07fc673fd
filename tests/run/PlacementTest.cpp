/*
 * Checks what the run controller puts into a cell from its tile: power-ups, letters, obstacles,
 * tile coins, coin curves and the starting coins. Each test fills the tile or scripts the random
 * draws, calls one of the placement methods on the same cell, and reads the cell's lists.
 * Positions in the tile are relative, so the expected world positions are those plus the cell's
 * own. The coin sprint flag, the run speed and the tutorial flag are shared state that changes
 * what gets placed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "player/DailyTaskManager.h"
#include "run/KDObstacle.h"
#include "tests/run/RunTestScene.h"

using engine::Vector3;

namespace {

class PlacementTest : public runtest::RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        // Only these two power-up kinds get a template. The others stay without one, which a case
        // below depends on.
        pellow->PowerupPrefabs.MagnetPrefab =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("M"));
        pellow->PowerupPrefabs.DoubleJump =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("DJ"));
        pellow->Obstacles.Bench =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Bench"));
        letters = engine::SceneObject::Create("Daily")->AddComponent<DailyTaskManager>();
        letters->LetterPrefab =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Letter"));
        tile = runtest::Tile("contents");
        // The cell is placed away from the origin so that a position left relative to the tile
        // gives a wrong z instead of passing by chance.
        cell = std::make_shared<stCell>(Vector3(0, 0, 200), enCellDir::North, enCellType::Run, nullptr);
        cell->TileDefinition = tile;
    }
    // By default a slot follows the global chance, so its own chance counts only when the second
    // argument is false.
    static QVPowerupDefinition Slot(float z, bool global = true, float chance = 100) {
        QVPowerupDefinition s;
        s.Position = Vector3(0, 1, z);
        s.UseGlobalPowerupChance = global;
        s.Chance = chance;
        return s;
    }
    DailyTaskManager* letters = nullptr;
    std::shared_ptr<QVTile> tile;
    std::shared_ptr<stCell> cell;
};

// A slot first draws a and passes when a is not above the chance, so chance 0 still passes on 0
// and fails on 1. The global chance is 95 below run speed 0.64 and 75 from 0.64 on. Then b
// decides: 0 stops the whole tile, 1 asks for a letter, 2 or 3 draws the kind.
TEST_F(PlacementTest, PowerUpSlotsByChanceAndDraw) {
    using P = PowerUpType;
    struct Case {
        const char* what;
        float speed;
        std::vector<QVPowerupDefinition> slots;
        std::vector<int> draws;  // a, then b, then the kind index when b is 2 or 3
        std::vector<P> placed;
        bool letter;
    };
    // The two-slot cases script a full set of draws for the second slot as well. With b = 0 that
    // set would place a magnet if the loop went on, so an empty result proves that it stopped.
    const std::vector<Case> cases = {
        {"own chance 100 passes on 99", 0.5f, {Slot(5, false, 100)}, {99, 2, 0}, {P::Magnet}, false},
        {"own chance 0 passes on 0", 0.5f, {Slot(5, false, 0)}, {0, 3, 2}, {P::DoubleJump}, false},
        {"own chance 0 fails on 1", 0.5f, {Slot(5, false, 0)}, {1}, {}, false},
        {"global chance below 0.64 passes on 95", 0.5f, {Slot(5)}, {95, 2, 0}, {P::Magnet}, false},
        {"global chance below 0.64 fails on 96", 0.5f, {Slot(5)}, {96}, {}, false},
        {"global chance at 0.64 passes on 75", 0.64f, {Slot(5)}, {75, 2, 0}, {P::Magnet}, false},
        {"global chance at 0.64 fails on 76", 0.64f, {Slot(5)}, {76}, {}, false},
        {"b = 0 ends the tile", 0.5f, {Slot(5), Slot(10)}, {0, 0, 0, 2, 0}, {}, false},
        {"b = 1 asks for a letter, then the next slot",
         0.5f,
         {Slot(5), Slot(10)},
         {0, 1, 0, 2, 0},
         {P::Magnet},
         true},
        {"a kind without a template places nothing",
         0.5f,
         {Slot(5), Slot(10)},
         {0, 2, 1, 0, 3, 0},
         {P::Magnet},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case expects no letter directly after the one that placed it, so clearing the
        // cell has to remove the letter too.
        cell->RemoveObstacles();
        TempData::PlayerRunSpeed = c.speed;
        tile->Powerups = c.slots;
        // A case can end with draws unread, such as the last three when b = 0, and these would
        // shift the draws of the next case.
        engine::Random::ClearScript();
        for (int d : c.draws) engine::Random::ScriptInts({d});
        pellow->CreatePowerups(cell);
        std::vector<P> kinds;
        // A letter is stored among the cell's power-ups, so it is left out here and checked
        // through its manager.
        for (const auto& p : cell->PowerUps)
            if (p->type != P::DailyTaskLetter) kinds.push_back(p->type);
        EXPECT_EQ(kinds, c.placed);
        EXPECT_EQ(static_cast<bool>(letters->LetterObject), c.letter);
        // The letter floats one unit above its slot: 1 + 1 = 2. Where a case places a power-up, it
        // comes from the last slot, so slots.back() gives its z, for example 200 + 10.
        for (const auto& p : cell->PowerUps)
            if (p->type == P::DailyTaskLetter)
                EXPECT_NEAR(p->mesh->transform()->position().y, 2.0f, 1e-4f);
            else
                EXPECT_EQ(p->mesh->transform()->position().z, 200.0f + c.slots.back().Position.z);
    }
    engine::Random::ClearScript();
    cell->RemoveObstacles();
    TempData::CoinSprintEnabled = true;
    tile->Powerups = {Slot(5, false, 100)};
    pellow->CreatePowerups(cell);
    EXPECT_TRUE(cell->PowerUps.empty()) << "nothing during a coin sprint";
}

TEST_F(PlacementTest, ObstaclesCarryTheirCoinsAndUnknownKindsAreSkipped) {
    KDObstacleDefinition bench;
    bench.Type = KDObstacleType::BENCH;
    bench.PositionNodes = {Vector3(1.5f, 0, 4)};
    bench.CoinLocations = {Vector3(0, 1, 0), Vector3(0, 2, 0)};
    KDObstacleDefinition unknown = bench;
    unknown.Type = static_cast<KDObstacleType>(40);
    KDObstacleDefinition noTemplate = bench;
    noTemplate.Type = KDObstacleType::HYDRANT;
    // The usable bench stands between two that are skipped, so the test also shows that a skipped
    // entry does not end the loop. Each skip logs one warning.
    tile->Obstacles = {unknown, bench, noTemplate};
    engine::LogCapture log;
    pellow->CreateObstacles(cell);
    ASSERT_EQ(cell->m_ObstacleList.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    auto& o = cell->m_ObstacleList[0];
    EXPECT_EQ(o->WorldPosition(), Vector3(1.5f, 0, 204));
    ASSERT_EQ(cell->m_Coins.size(), 2u);
    // Obstacle coins are relative to the obstacle, not to the cell: (1.5, 0, 204) plus (0, 2, 0).
    EXPECT_EQ(cell->m_Coins[1]->Position, Vector3(1.5f, 2, 204));
    // The coins ride on the obstacle.
    o->ObjectMesh->transform()->setPosition(Vector3(0, 0, 210));
    TempData::PlayerCurrentCell = cell;
    coins->OnUpdate();
    // The coin follows the moved mesh, so x drops from 1.5 to 0 along with it.
    EXPECT_EQ(cell->m_Coins[0]->Position, Vector3(0, 1, 210));
}

TEST_F(PlacementTest, TileCoinsAndCurvesAreRelativeToTheCellButNotDuringASprint) {
    tile->CoinLocations = {Vector3(-1.5f, 0.5f, 3), Vector3(0, 0.5f, 6)};
    QVCoinCurveDefinition curve;
    curve.Position = Vector3(1.5f, 0, 10);
    tile->CoinCurves = {curve};
    // The speed sets the length of the curve: 0.3 x 25 = 7.5, so it runs from z = 210 to 217.5.
    TempData::PlayerRunSpeed = 0.3f;
    pellow->CreateCoins(cell);
    // Two coins from the tile's list come first, then six along the curve, so index 2 is the first
    // coin of the curve.
    ASSERT_EQ(cell->m_Coins.size(), 2u + 6u);
    EXPECT_EQ(cell->m_Coins[0]->Position, Vector3(-1.5f, 0.5f, 203));
    EXPECT_EQ(cell->m_Coins[2]->Position, Vector3(1.5f, 0, 210));
    EXPECT_NEAR(cell->m_Coins.back()->Position.z, 210 + 0.3f * 25, 1e-3f) << "length = speed x 25";

    cell->RemoveObstacles();
    TempData::CoinSprintEnabled = true;
    pellow->CreateCoins(cell);
    EXPECT_TRUE(cell->m_Coins.empty());
}

TEST_F(PlacementTest, StartingCoinSetsOnlyAfterTheTutorial) {
    // The draw chooses which set of starting coins is laid, and the positions below belong to set
    // 1.
    engine::Random::ScriptInts({1});
    pellow->SpawnStartingCoins(cell);
    ASSERT_EQ(cell->m_Coins.size(), 10u);
    EXPECT_EQ(cell->m_Coins[0]->Position, Vector3(0, 0.5f, 210));
    EXPECT_EQ(cell->m_Coins[2]->Position, Vector3(1.5f, 0.5f, 216));
    // The coins are 3 units apart, starting 10 into the cell: 210 + 9 x 3 = 237.
    EXPECT_EQ(cell->m_Coins[9]->Position, Vector3(0, 0.5f, 237));

    cell->RemoveObstacles();
    // The scene's SetUp marks the tutorial as completed, so it has to be undone here.
    SaveData::SetCompletedTutorial(false);
    pellow->SpawnStartingCoins(cell);
    EXPECT_TRUE(cell->m_Coins.empty());
}

}  // namespace
