// The shipped level set: it loads, and every list can be drawn at every speed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/QVSegmentLoader.h"
#include "run/level/QVTileLoader.h"
#include "run/runner/PlayerPowerups.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

namespace {

// Loads the tiles and then the segments before each test. The member `tiles` points into the
// loader's own table and is not a copy, so it is good only while the loader lives. A failed
// assertion in SetUp keeps the test body from running, so the bodies use the pointer without
// checking it.
class ShippedLevelTest : public testing::Test {
protected:
    void SetUp() override {
        auto* obj = engine::SceneObject::Create("level");
        obj->AddComponent<QVTileLoader>();
        obj->AddComponent<QVSegmentLoader>();
        ASSERT_NO_THROW(QVTileLoader::Load("ServerData_tiles"));
        ASSERT_NO_THROW(QVSegmentLoader::Load("ServerData_segments"));
        tiles = QVTileLoader::tileList();
        ASSERT_NE(tiles, nullptr);
    }
    const QVTileLoader::TileTable* tiles = nullptr;
};

bool HasTransitionTile(const std::vector<std::shared_ptr<QVTile>>& queue) {
    for (const auto& t : queue)
        if (t->Type == enCellType::AreaTransition) return true;
    return false;
}

// Draws once for each mix of area, spawn speed and transition state. The inputs reach AddSegments
// through statics of TempData and KDSegmentManager, so all three must be set before the call.
TEST_F(ShippedLevelTest, EveryListDrawsAtEveryBucket) {
    const std::pair<enCellSubTheme, const char*> areas[] = {
        {enCellSubTheme::Default, "Default"}, {enCellSubTheme::City1, "City1"},
        {enCellSubTheme::Park1, "Park1"},     {enCellSubTheme::City2, "City2"},
        {enCellSubTheme::Park2, "Park2"},     {enCellSubTheme::Tutorial, "Tutorial"}};
    for (auto [area, name] : areas) {
        for (float speed : KDSegmentManager::spawnSpeeds) {
            for (bool transition : {false, true}) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(speed) +
                             (transition ? " transition" : ""));
                TempData::CurrentSubTheme = area;
                TempData::PlayerRunSpeed = speed;
                // With 30 a transition is expected in every area but Tutorial; with 0 none is
                // expected anywhere.
                KDSegmentManager::timeSinceTransition = transition ? 30.0f : 0.0f;
                KDSegmentManager::AddSegments(1);
                // An empty queue would pass the next check whenever no transition is expected, so
                // it ends the test here.
                ASSERT_FALSE(TempData::TileSpawnList.empty());
                // Areas change only through the transition lists.
                EXPECT_EQ(HasTransitionTile(TempData::TileSpawnList),
                          transition && area != enCellSubTheme::Tutorial);
                // The queue is emptied so that a transition tile from this round cannot answer the
                // check of the next one.
                TempData::TileSpawnList.clear();
            }
        }
    }
    // Each list holds a segment of its own in every bucket, without the bucket-0 fallback.
    for (SegmentSpawnLoc loc : KDSegmentManager::StoredLocations)
        for (int b = 0; b < KDSegmentManager::kBucketCount; ++b)
            EXPECT_FALSE(KDSegmentManager::SortedSegments.at(loc)[static_cast<size_t>(b)].empty())
                << EnumToName(loc) << " bucket " << b;
}

TEST_F(ShippedLevelTest, TutorialTeachesEveryStepWithEnoughCoins) {
    std::set<std::string> names;
    for (const auto& [name, tile] : *tiles) names.insert(name);
    for (const char* ending : {"Swipe Left", "Swipe Left 2", "Swipe Right", "Sliding", "Sliding 2", "Jumping",
                               "Jumping 2", "Invincibility"}) {
        bool found = false;
        // The numbered lessons have to exist beside the plain ones: "Sliding 2" does not end with
        // "Sliding", so it cannot stand in for it.
        for (const auto& n : names) found |= n.starts_with("Tutorial") && n.ends_with(ending);
        EXPECT_TRUE(found) << ending;
    }
    bool slow = false, freeMove = false;
    for (const auto& n : names) {
        slow |= n.starts_with("Tutorial Slow");
        // Either prefix will do, but they differ further down: a name starting with "Tut FreeMove"
        // does not start with "Tutorial", so the rule that lessons carry no coins passes over it.
        freeMove |= n.starts_with("Tut FreeMove") || n.starts_with("Tutorial FreeMove");
    }
    EXPECT_TRUE(slow);
    EXPECT_TRUE(freeMove);

    // The coin sprint's end completes the tutorial, and a coin on a tutorial cell counts nine towards
    // it: the lessons carry none, so the sprint never cuts the course short, and one pass of the free
    // running after them holds its 200 several times over.
    for (const auto& [name, tile] : *tiles) {
        if (name.starts_with("Tutorial")) {
            EXPECT_TRUE(tile->CoinLocations.empty() && tile->CoinCurves.empty()) << name;
        }
    }
    const auto& tutorial = KDSegmentManager::Segments.at(SegmentSpawnLoc::Tutorial);
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(tutorial.empty());
    for (const auto& seg : tutorial) {
        size_t coins = 0;
        // Only the coins listed on the tile itself are counted; those from curves and obstacles
        // are left out, so the sum is a lower bound.
        for (const auto& t : seg->Definitions) coins += t->CoinLocations.size();
        // The bound is 600, three times the 200 needed. At nine a coin, 67 coins give 603 and
        // pass, while 66 give 594 and fail.
        EXPECT_GE(coins * 9, 3 * 200u) << seg->Name;
    }
}

TEST_F(ShippedLevelTest, RunTilesCoverTheObstacleStylesAndLeaveALaneOpen) {
    int runTiles = 0;
    std::set<KDObstacleType> kinds;
    bool moving = false, curves = false, powerups = false;
    const std::set<KDObstacleType> walls = {KDObstacleType::POST_BOX, KDObstacleType::TREE};
    for (const auto& [name, tile] : *tiles) {
        // The "Tut" prefix covers both "Tut FreeMove" and "Tutorial" names, so only the ordinary
        // running tiles are judged.
        if (tile->Type != enCellType::Run || name.starts_with("Tut")) continue;
        ++runTiles;
        curves |= !tile->CoinCurves.empty();
        powerups |= !tile->Powerups.empty();
        // The key is the exact z value, so walls form one row only when their z is equal. The set
        // holds x values, so two walls in the same lane count once.
        std::map<float, std::set<float>> wallLanes;  // z -> lanes closed by a wall
        for (const auto& o : tile->Obstacles) {
            kinds.insert(o.Type);
            ASSERT_FALSE(o.PositionNodes.empty());
            // An obstacle counts as moving only if its path ends away from its start. A record
            // with the same node written twice stands still.
            moving |= o.PositionNodes.size() > 1 && o.PositionNodes.front() != o.PositionNodes.back() &&
                      o.MovementActivationDistance > 0;
            // Only the first node is used, which is where the obstacle starts.
            if (walls.count(o.Type)) wallLanes[o.PositionNodes[0].z].insert(o.PositionNodes[0].x);
        }
        // Two different x values at one z still leave a lane open; a third closes the row and
        // fails.
        for (const auto& [z, lanes] : wallLanes) EXPECT_LT(lanes.size(), 3u) << name << " at z " << z;
    }
    EXPECT_GE(runTiles, 12);
    // jump over, slide under, change lane, ramp, spring
    for (KDObstacleType k : {KDObstacleType::WOODEN_LOG, KDObstacleType::SIGN_DUCK, KDObstacleType::POST_BOX,
                             KDObstacleType::RAMP, KDObstacleType::HOOP})
        EXPECT_TRUE(kinds.count(k)) << EnumToName(k);
    EXPECT_TRUE(moving);
    EXPECT_TRUE(curves);
    EXPECT_TRUE(powerups);
}

// Every power-up slot of the shipped tiles is picked up by a cat running on the ground in its lane.
TEST_F(ShippedLevelTest, EveryPowerUpSlotIsReachedFromTheGround) {
    PlayerPowerups powerups;
    powerups.Start(nullptr, nullptr);
    int slots = 0;
    for (const auto& [name, tile] : *tiles)
        for (const QVPowerupDefinition& slot : tile->Powerups) {
            SCOPED_TRACE(name);
            // The cell lies at z 400 because slot positions are offsets from their cell. A slot at
            // (0, 1, 20) puts its mesh at (0, 1, 420).
            auto cell = std::make_shared<stCell>(engine::Vector3(0, 0, 400), enCellDir::North,
                                                 enCellType::Run, nullptr);
            auto* mesh = engine::SceneObject::Create("PowerUp");
            mesh->transform()->setPosition(cell->CellPosition + slot.Position);
            cell->PowerUps.push_back(
                std::make_shared<PowerUpObject>(std::make_shared<QVManagedGameObject>(mesh), slot.Type));
            TempData::PlayerCurrentCell = cell;
            // The feet share x and z with the mesh and stay at height 0, so the slot's height
            // alone decides whether it is reached.
            const engine::Vector3 feet(slot.Position.x, 0.0f, cell->CellPosition.z + slot.Position.z);
            powerups.UpdatePowerUpCollisions(feet);
            // A pick-up takes the entry out of the cell's list, so an empty list is the sign of
            // success.
            EXPECT_TRUE(cell->PowerUps.empty()) << "slot at height " << slot.Position.y;
            TempData::PlayerCurrentCell.reset();
            ++slots;
        }
    // Guards against a pass with no slots to look at; at least six are needed.
    EXPECT_GT(slots, 5);
}

}  // namespace

namespace {

// The committed documents are what the generator writes, so the data is edited in one place.
TEST(ShippedLevelFilesTest, MatchTheGenerator) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    test::TempDir dir;
    const std::string cmd =
        "python3 '" + test::SourcePath("tools/leveldata/make_level_data.py") + "' '" + dir.path() + "'";
    // Stops here if the generator fails, before its output is read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* name : {"ServerData_tiles.json", "ServerData_segments.json"}) {
        // The whole text is compared, so spacing and key order count as well as values.
        EXPECT_EQ(test::ReadFile(dir.File(name)),
                  test::ReadFile(test::SourcePath(std::string("resources/JSON/LevelData/") + name)))
            << name;
    }
}

}  // namespace
