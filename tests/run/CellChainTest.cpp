/*
 * Tests the chain of street cells that csPellow lays ahead of the runner: how it starts, is
 * extended, released and rebuilt. The runner is faked through TempData, whose current cell and
 * timer decide what counts as passed, while TileSpawnList holds the tiles waiting to be appended.
 * A typical test calls CreateCells, places the runner, triggers one update and inspects the cells,
 * their models and the pools. Seeded or scripted random draws keep the chosen segments and areas
 * repeatable.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/resources/Model.h"
#include "run/KDObstacle.h"
#include "run/runner/GamePlayer.h"
#include "tests/run/RunTestScene.h"

using engine::Vector3;

namespace {

// SetUp stores the area segments after the base scene is ready, because the chain draws its tiles
// from them; one test replaces them with an empty list.
class CellChainTest : public runtest::RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        StoreAreaSegments();
    }
    // The fake runner: standing past the middle of the cell at index.
    void RunnerAt(size_t index, float timer = 0.6f) {
        // The index counts from the current front of the chain, so it means a different cell after
        // each release; at() throws if the chain is too short.
        TempData::PlayerCurrentCell = pellow->m_cells.at(index);
        TempData::PlayerTimer = timer;
    }
    // Gives the object a pooled model was made from, to be compared with prefab(): it tells which
    // model was chosen without depending on the instance.
    static engine::SceneObject* Template(const std::string& path) {
        return engine::Resources::Load<engine::ModelAsset>(path)->templateObject();
    }
    std::vector<std::shared_ptr<stCell>>& cells() { return pellow->m_cells; }
};

TEST_F(CellChainTest, StartCellsAreLaidEndToEndWithModelsOnTheFirstSix) {
    pellow->CreateCells();
    auto& c = cells();
    // 1 start cell + the straight empty tile + three two-tile segments (the queue fills to 7).
    ASSERT_EQ(c.size(), 8u);
    EXPECT_TRUE(TempData::TileSpawnList.empty());
    EXPECT_EQ(c[0]->CellType, enCellType::StartTile);
    EXPECT_EQ(c[0]->TileDefinition, nullptr);
    EXPECT_EQ(c[1]->TileDefinition, QVTile::StraightEmpty);
    EXPECT_EQ(c[2]->TileDefinition->Name, "City a");
    for (size_t i = 0; i < c.size(); ++i) {
        // Cells are 39.99 apart, so the eighth begins at 279.93.
        EXPECT_FLOAT_EQ(c[i]->CellPosition.z, 39.99f * static_cast<float>(i));
        EXPECT_EQ(c[i]->HasInitialized(), i < 6) << i;
        EXPECT_EQ(c[i]->HasInitializedObstacles(), i > 0) << "obstacles go on appended cells; " << i;
        EXPECT_EQ(c[i]->CellModel() != nullptr, i < 6) << i;
        if (i > 0) {
            EXPECT_EQ(c[i]->Previous(), c[i - 1]);
            EXPECT_EQ(c[i - 1]->GetNextCell(), c[i]);
        }
    }
    EXPECT_EQ(c[0]->CellModel()->prefab(), Template("Env/Start/StartTile"));
    EXPECT_EQ(c[1]->CellModel()->prefab(), Template("Env/City1/City_Var1_Straight"));
    EXPECT_GE(c[0]->m_Coins.size(), 7u) << "the starting coin set goes on the start cell";
    EXPECT_TRUE(c[1]->m_Coins.empty());
}

// The starting coins depend on the saved tutorial flag, so it is set explicitly rather than left
// to its default.
TEST_F(CellChainTest, TheTutorialStartsWithItsOwnSegmentsAndNoStartingCoinsBeforeItIsDone) {
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    SaveData::SetCompletedTutorial(false);
    pellow->CreateCells();
    EXPECT_EQ(cells()[1]->TileDefinition->Name, "Tutorial a");
    EXPECT_TRUE(cells()[0]->m_Coins.empty());
}

TEST_F(CellChainTest, TheQueueIsFilledOnlyWhileTheChainHoldsSixCellsOrFewer) {
    pellow->CreateCells();
    while (cells().size() > 7) cells().pop_back();
    RunnerAt(0);
    pellow->CreateNewCellsIfNeeded(false);
    EXPECT_TRUE(TempData::TileSpawnList.empty()) << "7 cells: no fill";
    cells().pop_back();
    pellow->CreateNewCellsIfNeeded(false);
    // From an empty queue, two-tile segments give 2, 4, 6, 8; a segment is never split to stop at
    // exactly 7.
    EXPECT_EQ(TempData::TileSpawnList.size(), 8u) << "6 cells: whole segments until 7 or more are queued";
    EXPECT_EQ(cells().size(), 6u) << "a runner on index 0 does not advance";
}

// With no segments the queue can never reach its target, so without a limit on tries the fill
// would not end.
TEST_F(CellChainTest, AnEmptySegmentListStopsTheFillAfterAHundredTries) {
    KDSegmentManager::StoreSegments({});
    pellow->CreateCells();
    EXPECT_EQ(cells().size(), 2u) << "only the start cell and the queued straight";
}

TEST_F(CellChainTest, PassedCellsAreReleasedOnlyPastHalfOfTheSecondCell) {
    pellow->CreateCells();
    // A weak pointer watches the cell without keeping it alive; a shared one here would make the
    // expiry check below fail.
    std::weak_ptr<stCell> first = cells()[0];
    auto model = cells()[0]->CellModel();
    RunnerAt(1, 0.5f);
    pellow->CreateNewCellsIfNeeded(false);
    EXPECT_EQ(cells()[0], first.lock()) << "exactly half: not yet";
    RunnerAt(1, 0.51f);
    pellow->CreateNewCellsIfNeeded(false);
    // After the release the runner's own cell is at the front, so indices into the chain have
    // moved down by one.
    EXPECT_EQ(cells()[0], TempData::PlayerCurrentCell);
    EXPECT_FALSE(model->activeInScene()) << "the released cell's model is back in its pool";
    EXPECT_TRUE(first.expired()) << "nothing keeps a released cell alive";
    // The back link must be cleared along with the release, or the chain would still refer to the
    // dropped cell.
    EXPECT_EQ(cells()[0]->Previous(), nullptr);
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(cells()[i]->HasInitialized());
}

// Stands in for a long game: each of the 400 steps must release one cell, and neither the chain
// nor the pools may keep growing.
TEST_F(CellChainTest, ALongRunKeepsCellsAndPooledObjectsBounded) {
    engine::Random::Seed(7);
    pellow->CreateCells();
    std::weak_ptr<stCell> start = cells()[0];
    size_t pooled = 0;
    for (int step = 0; step < 400; ++step) {
        RunnerAt(1);
        std::weak_ptr<stCell> behind = cells()[0];
        pellow->CreateNewCellsIfNeeded(false);
        // A fill starts at six cells or fewer and ends with at most eight queued, hence 6 + 8 =
        // 14.
        ASSERT_LE(cells().size(), 14u);
        EXPECT_TRUE(behind.expired());
        // Sampled well after the start, when the pools have had time to reach their working size;
        // any later growth would be a leak.
        if (step == 50) pooled = PoolingManager::TotalPooled();
    }
    EXPECT_TRUE(start.expired());
    EXPECT_EQ(PoolingManager::TotalPooled(), pooled) << "pools stop growing once the chain is full";
    EXPECT_LE(coins->Coins.size() + coins->InactiveCoins.size(), 30u)
        << "two coins on each of at most six cells";
    EXPECT_LE(PoolingManager::PoolSize(pellow->Obstacles.Bench.get()), 14u);
    // One cell per step puts the front at 400 x 39.99 = 15996. The wide tolerance allows for float
    // error adding up over 400 additions.
    EXPECT_NEAR(cells()[0]->CellPosition.z, 39.99f * 400.0f, 0.5f);
}

TEST_F(CellChainTest, AnAreaTransitionReplacesTheCellsQueuedForTheOldArea) {
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    auto transition = runtest::Tile("to somewhere", enCellType::AreaTransition);
    // Queued ahead of the start, the transition becomes the second cell, in the place of the usual
    // empty straight.
    TempData::TileSpawnList = {transition};
    engine::Random::Seed(3);
    pellow->CreateCells();
    auto& c = cells();
    ASSERT_GE(c.size(), 7u);
    ASSERT_EQ(c[1]->TileDefinition, transition);
    enCellSubTheme to = c[1]->ToTheme();
    std::set<enCellSubTheme> allowed{enCellSubTheme::City1, enCellSubTheme::City2, enCellSubTheme::Park2};
    EXPECT_TRUE(allowed.count(to));
    EXPECT_EQ(TempData::CurrentSubTheme, to);
    std::string list(EnumToName(KDSegmentManager::OrdinaryListFor(to)));
    for (size_t i = 2; i < c.size(); ++i) {
        EXPECT_EQ(c[i]->CellSubTheme, to) << i;
        // rfind with position 0 tests for a prefix: the tile's name must begin with the name of
        // the new area's segment list.
        EXPECT_EQ(c[i]->TileDefinition->Name.rfind(list, 0), 0u) << c[i]->TileDefinition->Name;
        EXPECT_NEAR(c[i]->CellPosition.z, 39.99f * static_cast<float>(i), 1e-3f);
        EXPECT_EQ(c[i]->HasInitialized(), i < 6);
        EXPECT_TRUE(c[i]->HasInitializedObstacles());
        EXPECT_EQ(c[i]->m_ObstacleList.size(), 1u) << "placed once, re-entry or not";
        // Coins appear only on the six cells that have models, whereas obstacles are placed on
        // cells as they are appended.
        EXPECT_EQ(c[i]->m_Coins.size(), i < 6 ? 2u : 0u);
    }
    ASSERT_NE(c[1]->CellModel(), nullptr);
    // Both city areas share one transition model; only Park2 has another.
    const char* model =
        to == enCellSubTheme::Park2 ? "Env/Park1/Park_Var1_to_Park1" : "Env/Park1/Park_Var1_to_City1";
    EXPECT_EQ(c[1]->CellModel()->prefab(), Template(model));
    EXPECT_EQ(c[2]->Previous(), c[1]);
}

TEST_F(CellChainTest, ATutorialTransitionIntoCity1ShowsNoModelAndSaysSo) {
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    TempData::TileSpawnList = {runtest::Tile("t", enCellType::AreaTransition)};
    // Run before the draw is scripted, because building the chain consumes random numbers of its
    // own.
    pellow->CreateCells();  // the start cell's clouds take the first draws
    engine::LogCapture log;
    // A fresh transition cell, its area draw scripted to the first entry (Park1) and then City1.
    auto cell =
        std::make_shared<stCell>(Vector3(0, 0, 500), enCellDir::North, enCellType::AreaTransition, nullptr);
    // Set again because the transition built by CreateCells has already moved the current area on.
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    // Index 2 from the tutorial picks City1, as the table in AreaTransitionChoice lists it.
    engine::Random::ScriptInts({2});
    pellow->CreateCellModel(cell);
    EXPECT_EQ(cell->ToTheme(), enCellSubTheme::City1);
    EXPECT_EQ(cell->CellModel(), nullptr);
    EXPECT_TRUE(log.Contains("no transition model"));
}

TEST_F(CellChainTest, ADeathRocketKeepsThreeCellsAndAppendsOnlyEmptyStraights) {
    pellow->CreateCells();
    // The runner's cell and the two after it survive, so the cells at 2, 3 and 4 become 0, 1 and
    // 2.
    RunnerAt(2);
    // Shared copies keep the three cells comparable after the chain has been rearranged.
    auto runner = cells()[2], second = cells()[3], third = cells()[4];
    // The player is not handed to pellow; its state alone switches the rebuild to empty straights.
    auto* rider = engine::SceneObject::Create("Player")->AddComponent<GamePlayer>();
    rider->currentPlayerState = PlayerState::DeathRocket;
    pellow->DestroyAndCreate(false, false);
    auto& c = cells();
    ASSERT_EQ(c.size(), 10u) << "three kept, two queued, then filled to seven";
    EXPECT_EQ(c[0], runner);
    EXPECT_EQ(c[1], second);
    EXPECT_EQ(c[2], third);
    for (size_t i = 3; i < c.size(); ++i) EXPECT_EQ(c[i]->TileDefinition, QVTile::StraightEmpty);
    EXPECT_FLOAT_EQ(c[3]->CellPosition.z, third->CellPosition.z + 39.99f);
}

TEST_F(CellChainTest, TheEndOfACoinSprintContinuesInTheAreaTheKeptCellsEndIn) {
    pellow->CreateCells();
    RunnerAt(1);
    // With the runner at 1 the kept cells are 1 to 3, so this changes the last of them, whose area
    // the new cells must continue.
    cells()[3]->CellSubTheme = enCellSubTheme::City2;
    engine::LogCapture log;
    pellow->DestroyAndCreate(false, true);
    EXPECT_TRUE(log.Contains("COIN SPRINT"));
    EXPECT_TRUE(log.Contains("correcting area Transition"));
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::City2);
    // Index 3 is now the first appended cell, since the three kept ones moved to the front.
    EXPECT_EQ(cells()[3]->TileDefinition->Name, "City2 a");

    // Kept cells that end in a transition: the area it leads into.
    RunnerAt(0);
    // With the runner at 0 the last kept cell is index 2. As a transition it passes on its target
    // area, not the one it stands in.
    cells()[2]->CellType = enCellType::AreaTransition;
    cells()[2]->SetToTheme(enCellSubTheme::Park2);
    // Drops the messages of the first rebuild so that they cannot satisfy the next check.
    log.Clear();
    pellow->DestroyAndCreate(false, true);
    EXPECT_TRUE(log.Contains("Area Transition"));
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Park2);

    RunnerAt(3);
    // The first argument marks the end of the tutorial's sprint and overrides the area of the kept
    // cells.
    pellow->DestroyAndCreate(true, true);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default) << "after the tutorial's sprint";
}

// Unlike a rebuild during play, nothing of the old chain is kept, and the runner is put on the new
// first cell. That cell is an ordinary Run cell, so it gets none of the coins a StartTile has.
TEST_F(CellChainTest, AReviveStartsAgainAtTheOriginOnEmptyStraights) {
    pellow->CreateCells();
    RunnerAt(3);
    // A cell still ahead of the runner: it has to go too, not just those already passed.
    std::weak_ptr<stCell> old = cells()[5];
    pellow->CreateResurrectionCells();
    auto& c = cells();
    EXPECT_EQ(TempData::PlayerCurrentCell, c[0]);
    EXPECT_EQ(c[0]->CellPosition, Vector3(0.0f));
    EXPECT_EQ(c[0]->CellType, enCellType::Run);
    EXPECT_EQ(c[0]->TileDefinition, nullptr);
    EXPECT_EQ(c[1]->TileDefinition, QVTile::StraightEmpty);
    EXPECT_EQ(c[2]->TileDefinition, QVTile::StraightEmpty);
    EXPECT_TRUE(old.expired());
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(c[i]->m_Coins.empty()) << "no starting set again; " << i;
}

TEST_F(CellChainTest, RecreatingTheCellsReusesThePooledModels) {
    pellow->CreateCells();
    auto firstStraight = cells()[1]->CellModel();
    size_t pooled = PoolingManager::TotalPooled();
    // Unloading first frees the models for reuse; an unchanged pooled total afterwards shows that
    // no new instance was made.
    ZibEnvironmentManager::Instance().UnloadEnvironment(enCellTheme::NewYork);  // as the end of a game does
    pellow->RecreateCells();
    EXPECT_EQ(cells()[0]->CellType, enCellType::StartTile);
    EXPECT_EQ(PoolingManager::TotalPooled(), pooled);
    EXPECT_EQ(cells()[1]->CellModel(), firstStraight) << "the earliest made free instance first";
}

}  // namespace

namespace {

// A draw is used as an index into the area's row, so the order within a row matters as well as its
// members. No listed area leads back to itself, Default shares the row of City1, and Tutorial
// shares that of Park2.
TEST(AreaTransitionChoice, EachAreaDrawsFromItsThreeNextAreas) {
    using S = enCellSubTheme;
    struct Case {
        S from;
        std::array<S, 3> next;
    };
    for (const Case& c :
         {Case{S::Default, {S::Park1, S::City2, S::Park2}}, Case{S::City1, {S::Park1, S::City2, S::Park2}},
          Case{S::Park1, {S::City1, S::City2, S::Park2}}, Case{S::City2, {S::Park2, S::City1, S::Park1}},
          Case{S::Park2, {S::Park1, S::City2, S::City1}},
          Case{S::Tutorial, {S::Park1, S::City2, S::City1}}}) {
        for (int i = 0; i < 3; ++i) {
            // Scripts a single integer for the one draw the call makes, so 0, 1 and 2 walk through
            // the row.
            engine::Random::ScriptInts({i});
            EXPECT_EQ(csPellow::DrawNextArea(c.from), c.next[static_cast<size_t>(i)])
                << static_cast<int>(c.from) << " draw " << i;
        }
    }
}

}  // namespace
