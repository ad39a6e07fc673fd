/*
 * Sets up the shared scene from which track tests derive, with helpers that build tiles and
 * segments. SetUp creates the managers and gives them their templates; StoreAreaSegments is a
 * separate step for tests that need level data. The resources path and the stores outlive a single
 * test, so TearDown puts the path back, while the stores have their own reset.
 */
#pragma once
// A game scene for the track tests: pools, coins, the run controller, the tile
// models from resources/ and level data made in code.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "player/SaveData.h"
#include "run/GameCoinManager.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/csPellow.h"
#include "run/level/KDSegmentManager.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

namespace runtest {

inline std::shared_ptr<QVTile> Tile(std::string name, enCellType type = enCellType::Run) {
    auto t = std::make_shared<QVTile>();
    t->Name = std::move(name);
    t->Type = type;
    return t;
}

inline std::shared_ptr<KDSegmentManager::KDSegment> Segment(std::vector<std::shared_ptr<QVTile>> tiles) {
    auto s = std::make_shared<KDSegmentManager::KDSegment>();
    // The name has to be read before the tiles are moved away on the next line; an empty list has
    // no first tile to ask.
    s->Name = tiles.empty() ? "empty" : tiles.front()->Name;
    s->Definitions = std::move(tiles);
    s->MaxSpawnDistance = 0.0f;
    return s;
}

// A derived fixture that overrides SetUp must call this one first, since coins and pellow are null
// until then.
class RunScene : public testing::Test {
protected:
    void SetUp() override {
        previousResources_ = engine::Application::resourcesPath();
        // Set before the environment is initialised, so that its models are looked for in the
        // source tree. The old path is saved first, because it applies to the whole process.
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        ZibEnvironmentManager::Instance().Initialise();
        engine::SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        coinTemplate = engine::SceneObject::CreateTemplate("Coin");
        specialTemplate = engine::SceneObject::CreateTemplate("SpecialCoin");
        coins = engine::SceneObject::Create("Coins")->AddComponent<GameCoinManager>();
        coins->CoinPrefab = engine::Ref<engine::SceneObject>(coinTemplate);
        coins->SpecialCoinPrefab = engine::Ref<engine::SceneObject>(specialTemplate);
        pellow = engine::SceneObject::Create("Pellow")->AddComponent<csPellow>();
        TempData::CurrentSubTheme = enCellSubTheme::City1;
        TempData::PlayerRunSpeed = 0.3f;
        // Starting coins are laid only once the tutorial is completed, so that is the default
        // here.
        SaveData::SetCompletedTutorial(true);
    }
    void TearDown() override { engine::Application::setResourcesPath(previousResources_); }

    // Every area's ordinary list draws a segment of two tiles named after the area;
    // each tile has two coins and a bench.
    void StoreAreaSegments() {
        // Without this template the benches below would be skipped with a warning instead of
        // placed.
        pellow->Obstacles.Bench =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Bench"));
        std::map<SegmentSpawnLoc, KDSegmentManager::SegmentList> lists;
        for (SegmentSpawnLoc loc : KDSegmentManager::StoredLocations) {
            std::string n(EnumToName(loc));
            auto a = Tile(n + " a"), b = Tile(n + " b");
            for (auto& t : {a, b}) {
                // Relative to the cell: with a cell at z = 200 facing north, these lie at 195 and
                // 205.
                t->CoinLocations = {engine::Vector3(0, 0.5f, -5), engine::Vector3(0, 0.5f, 5)};
                KDObstacleDefinition bench;
                bench.Type = KDObstacleType::BENCH;
                bench.PositionNodes = {engine::Vector3(1.5f, 0, 0)};
                t->Obstacles = {bench};
            }
            // A single segment per area leaves the draw no choice, so the tile names tell a test
            // which area was used.
            lists[loc] = {Segment({a, b})};
        }
        KDSegmentManager::StoreSegments(std::move(lists));
    }

    engine::SceneObject* coinTemplate = nullptr;
    engine::SceneObject* specialTemplate = nullptr;
    GameCoinManager* coins = nullptr;
    csPellow* pellow = nullptr;

private:
    std::string previousResources_;
};

}  // namespace runtest
