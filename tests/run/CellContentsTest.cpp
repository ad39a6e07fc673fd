/*
 * Tests what a run cell holds and how it is emptied: by releasing the whole cell, by clearing what
 * lies past the rainbow, and by removing obstacles near the runner. The fixture builds one cell at
 * z 80 and fills its lists through small helpers that take objects from the pools. Tests that go
 * through pellow first put the cell in its m_cells or make it the runner's current cell, since
 * that is how pellow finds it. Handles kept outside the cell then show whether each object really
 * went back, not just whether the lists are empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "player/DailyTaskManager.h"
#include "run/CoinCircleGenerator.h"
#include "run/KDBreakableObject.h"
#include "run/KDObstacle.h"
#include "run/RainbowWall.h"
#include "run/csPellow.h"
#include "tests/run/RunTestScene.h"

using engine::Vector3;

namespace {

class CellContentsTest : public runtest::RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        obstacle = engine::SceneObject::CreateTemplate("Hydrant");
        pickup = engine::SceneObject::CreateTemplate("Magnet");
        letters = engine::SceneObject::Create("Daily")->AddComponent<DailyTaskManager>();
        letters->LetterPrefab =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Letter"));
        tileModel = engine::SceneObject::CreateTemplate("Tile");
        engine::SceneObject* part = engine::SceneObject::CreateTemplate("Awning");
        part->transform()->SetParent(tileModel->transform(), false);
        // A local position other than zero lets the release test tell a restored part from one
        // that was merely reset to the origin.
        part->transform()->setLocalPosition(Vector3(1, 2, 3));
        part->AddComponent<KDBreakableObject>();
        cell = std::make_shared<stCell>(Vector3(0, 0, 80), enCellDir::North, enCellType::Run, nullptr);
    }
    std::shared_ptr<KDObstacle> AddObstacle(float z) {
        KDObstacleDefinition d;
        // Nodes are relative to the cell, so the world z is converted: AddObstacle(90) on the cell
        // at 80 stores a node at z 10.
        d.PositionNodes = {Vector3(0, 0, z - cell->CellPosition.z)};
        auto o = std::make_shared<KDObstacle>(PoolingManager::Create(obstacle), d, cell);
        cell->m_ObstacleList.push_back(o);
        return o;
    }
    std::shared_ptr<PowerUpObject> AddPickup(float z) {
        // Pickups are placed by world position, so here z goes in unconverted.
        auto p = std::make_shared<PowerUpObject>(PoolingManager::Create(pickup, Vector3(0, 1, z)),
                                                 PowerUpType::Magnet);
        cell->PowerUps.push_back(p);
        return p;
    }
    engine::SceneObject* obstacle = nullptr;
    engine::SceneObject* pickup = nullptr;
    engine::SceneObject* tileModel = nullptr;
    DailyTaskManager* letters = nullptr;
    std::shared_ptr<stCell> cell;
};

TEST_F(CellContentsTest, ReleaseGivesEverythingBackAndKeepsTheLinks) {
    auto next = std::make_shared<stCell>(Vector3(0, 0, 120), enCellDir::North, enCellType::Run, cell);
    cell->NeighbourN = next;
    cell->SetCellModel(PoolingManager::Create(tileModel, cell->CellPosition));
    // Kept so that, after the release, the test can see that it was switched off and that the pool
    // hands out this same object again.
    auto model = cell->CellModel();
    ASSERT_EQ(cell->Breakables.size(), 1u);
    // The part has to be broken before the release; otherwise finding it in place under the next
    // cell would prove nothing.
    cell->Breakables[0]->BreakWithVelocity(Vector3(0, 5, 0));
    auto o = AddObstacle(90);
    auto p = AddPickup(85);
    cell->m_Coins.push_back(coins->SpawnCoin(Vector3(0, 0.5f, 81)));
    auto ring = std::make_shared<CoinCircleGenerator>();
    // The ring adds its coins to the cell's coin list as well, so the release has both a plain
    // coin and ring coins to give back.
    ring->OnStart(cell, coins, 5, Vector3(0, 1, 95));
    cell->m_CoinCircles.push_back(ring);
    letters->SpawnLetter(cell, Vector3(0, 0, 88));
    ASSERT_TRUE(letters->LetterObject);
    cell->m_Clouds.push_back(PoolingManager::Create(engine::SceneObject::CreateTemplate("Cloud")));
    auto cloud = cell->m_Clouds.back();
    cell->SetHasInitialized(true);
    cell->SetHasInitializedObstacles(true);
    cell->SetHasInitializedPowerups(true);

    cell->Release();
    EXPECT_TRUE(cell->m_Coins.empty());
    EXPECT_TRUE(cell->m_ObstacleList.empty());
    EXPECT_TRUE(cell->m_CoinCircles.empty());
    EXPECT_TRUE(cell->PowerUps.empty());
    EXPECT_TRUE(cell->m_Clouds.empty());
    EXPECT_FALSE(model->activeInScene());
    EXPECT_FALSE(cloud->activeInScene());
    EXPECT_EQ(o->ObjectMesh, nullptr);
    EXPECT_EQ(p->mesh, nullptr);
    EXPECT_FALSE(ring->active);
    EXPECT_TRUE(coins->Coins.empty() && coins->SpecialCoins.empty());
    EXPECT_FALSE(letters->LetterObject) << "the letter is forgotten, so a later cell can get one";
    EXPECT_FALSE(cell->HasInitialized());
    EXPECT_FALSE(cell->HasInitializedObstacles());
    // This flag outlives Release, unlike the other two, so code that fills a released cell again
    // can't count on all three being cleared.
    EXPECT_TRUE(cell->HasInitializedPowerups());
    // The link forward survives too: the chain of cells can still be walked through a cell that
    // has been released.
    EXPECT_EQ(cell->GetNextCell(), next);

    // Its model, taken again by another cell, has its parts back in place.
    auto other = std::make_shared<stCell>(Vector3(0, 0, 200), enCellDir::North, enCellType::Run, nullptr);
    other->SetCellModel(PoolingManager::Create(tileModel, other->CellPosition));
    EXPECT_EQ(other->CellModel(), model);
    EXPECT_TRUE(other->Breakables[0]->IsActive);
    EXPECT_EQ(other->Breakables[0]->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(CellContentsTest, TheRainbowClearsWhatLiesBeyondItsZOnly) {
    // The limit itself is kept: with the rainbow at z 100 this obstacle stays, while the one at
    // 100.5 goes. The rainbow's x of 5 makes no difference.
    auto at = AddObstacle(100.0f);
    auto past = AddObstacle(100.5f);
    Coin* keep = coins->SpawnCoin(Vector3(0, 0.5f, 100));
    Coin* drop = coins->SpawnCoin(Vector3(0, 0.5f, 101));
    cell->m_Coins = {keep, drop};
    auto near = AddPickup(99);
    AddPickup(110);
    letters->SpawnLetter(cell, Vector3(0, 0, 120));
    // Two pickups plus the letter, which SpawnLetter also stores among the cell's power-ups. That
    // is why the clearing has to drop the letter from its manager as well.
    ASSERT_EQ(cell->PowerUps.size(), 3u);

    pellow->m_cells = {cell};
    pellow->RemoveObstaclesPastRainbow(Vector3(5, 0, 100));
    ASSERT_EQ(cell->m_ObstacleList.size(), 1u);
    EXPECT_EQ(cell->m_ObstacleList[0], at);
    EXPECT_EQ(past->ObjectMesh, nullptr);
    EXPECT_EQ(cell->m_Coins, std::vector<Coin*>{keep});
    EXPECT_FALSE(drop->IsActive);
    ASSERT_EQ(cell->PowerUps.size(), 1u);
    EXPECT_EQ(cell->PowerUps[0], near);
    EXPECT_FALSE(letters->LetterObject);
}

TEST_F(CellContentsTest, NearbyObstaclesGoButCoinsAndPickupsStay) {
    TempData::PlayerPosition = Vector3(0, 0, 80);
    // The runner is at z 80, so this one is 59.9 away and goes, while the next is exactly 60 away
    // and stays: the limit of 60 is exclusive.
    AddObstacle(139.9f);
    auto far = AddObstacle(140.0f);
    cell->m_Coins.push_back(coins->SpawnCoin(Vector3(0, 0, 81)));
    AddPickup(82);
    pellow->m_cells = {cell};
    pellow->RemoveNearbyObstacles();
    ASSERT_EQ(cell->m_ObstacleList.size(), 1u);
    EXPECT_EQ(cell->m_ObstacleList[0], far);
    EXPECT_EQ(cell->m_Coins.size(), 1u);
    EXPECT_EQ(cell->PowerUps.size(), 1u);
}

TEST_F(CellContentsTest, TheRainbowWallStandsOneAndAHalfCellsAheadOfTheRunnersCell) {
    engine::SceneObject* wall = engine::SceneObject::Create("Rainbow");
    // Hidden at first, so that the activeSelf check below shows that ShowRainbow switched the wall
    // on.
    wall->SetActive(false);
    pellow->RainbowObject = engine::Ref<engine::SceneObject>(wall);
    cell->SetCellModel(PoolingManager::Create(tileModel, cell->CellPosition));
    TempData::PlayerCurrentCell = cell;
    pellow->ShowRainbow();
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_EQ(wall->transform()->parent(), cell->CellModel()->transform());
    // A cell is 39.99 long, so one and a half cells are 59.985, and from the cell at z 80 the wall
    // lands at 139.985.
    EXPECT_NEAR(wall->transform()->position().z, 80 + 59.985f, 1e-3f);

    // A coin-burst cell has no model: the same place in the world.
    auto burst =
        std::make_shared<stCell>(Vector3(0, 0, 400), enCellDir::North, enCellType::CoinBurst, nullptr);
    TempData::PlayerCurrentCell = burst;
    pellow->ShowRainbow();
    EXPECT_EQ(wall->transform()->parent(), nullptr);
    EXPECT_NEAR(wall->transform()->position().z, 400 + 59.985f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(CellContentsTest, TheRainbowSweepsClearsAtHalfASecondAndHidesAtThree) {
    engine::SceneObject* wall = engine::SceneObject::Create("Rainbow");
    engine::SceneObject* arc = engine::SceneObject::Create("Arc", wall->transform());
    auto* rainbow = wall->AddComponent<RainbowWall>();
    rainbow->rainbow = engine::Ref<engine::SceneObject>(arc);
    wall->SetActive(false);
    pellow->RainbowObject = engine::Ref<engine::SceneObject>(wall);
    cell->SetCellModel(PoolingManager::Create(tileModel, cell->CellPosition));
    // These stand on either side of the wall, which will be at z 139.985: 150 lies past it and 130
    // before it.
    auto beyond = AddObstacle(80 + 70);
    auto before = AddObstacle(80 + 50);
    pellow->m_cells = {cell};
    TempData::PlayerCurrentCell = cell;

    pellow->ShowRainbow();
    test::StepFrames(1, 0.1f);
    // ShowRainbow hangs the wall under the cell model, yet one frame later it has no parent. Its
    // world position must survive the change, so that it no longer depends on a pooled model.
    EXPECT_EQ(wall->transform()->parent(), nullptr) << "left in the world where it was put";
    EXPECT_NEAR(wall->transform()->position().z, 80 + 59.985f, 1e-3f);
    test::StepFrames(3, 0.1f);
    EXPECT_NE(beyond->ObjectMesh, nullptr) << "not yet cleared at 0.4 s";
    // These two frames bring the time from 0.4 s to 0.6 s, across the half-second mark at which
    // the clearing happens.
    test::StepFrames(2, 0.1f);
    EXPECT_EQ(beyond->ObjectMesh, nullptr);
    EXPECT_NE(before->ObjectMesh, nullptr);
    test::StepFrames(10, 0.1f);
    // This is 1.6 s in. The end angle 270 + 180 = 450 becomes 90 through fmod, and the wide
    // tolerance leaves room for the arc not being exactly there.
    EXPECT_NEAR(arc->transform()->localEulerAngles().z, std::fmod(270.0f + 180.0f, 360.0f), 13.0f);
    EXPECT_TRUE(wall->activeSelf());
    // Sixteen frames have passed, so fifteen more make 3.1 s, just beyond the moment of hiding.
    test::StepFrames(15, 0.1f);
    EXPECT_FALSE(wall->activeSelf()) << "hidden 3 s after the start";
}

}  // namespace
