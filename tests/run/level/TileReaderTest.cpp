/*
 * Checks how JSON tile documents become QVTile records, first through ReadTiles on text built in
 * place, then through QVTileLoader, which finds a document by name and adds its tiles to a table.
 * The text helpers nest: Obstacle gives one obstacle record, TileWith puts a body into a tile,
 * Tiles makes the document, and Only takes the single tile out of the result. Input that is not
 * plain meets one of three outcomes: a default is used, a part is dropped or cut with a log line,
 * or the whole document is refused with LevelDataError. The loader tests work through static
 * state, namely the registered loader, the resources and the testing flag, so the order of steps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/REMain.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "foundation/io/QVFile.h"
#include "run/level/LevelDataReader.h"
#include "run/level/QVTileLoader.h"
#include "tests/run/level/LevelTestSupport.h"
#include "tests/support/TestSupport.h"

using LevelData::ReadTiles;
using leveltest::Tiles;

namespace {

// An obstacle record as the editor writes it, with one key replaced or removed.
std::string Obstacle(const std::string& replace = "", const std::string& with = "") {
    std::string o =
        R"({"type":"HYDRANT","locationNodes":["1.50,0.00,10.00","1.50,0.00,10.00"],)"
        R"("rotationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],"CoinLocations":[],"CoinSetData":[],"scale":1,)"
        R"("activationDistance":0,"rotationActivationDistance":0,"wrapMode":"","speed":1,"rotationSpeed":1,)"
        R"("animation":"DEFAULT","hitSound":"DEFAULT","idleSound":"DEFAULT"})";
    if (!replace.empty()) {
        // The first match of the plain text is replaced. The opening quote in a search for
        // "speed":1 keeps it from matching inside rotationSpeed.
        size_t at = o.find(replace);
        // A search text that does not occur is reported here, so a case cannot quietly run against
        // the unchanged record. The replace call then throws, as npos lies past the end of the
        // string.
        EXPECT_NE(at, std::string::npos) << replace;
        o.replace(at, replace.size(), with);
    }
    return o;
}

// The body follows a comma after the Type key, so it has to start with a key and not with a comma
// of its own.
std::string TileWith(const std::string& body) {
    return Tiles(R"({"Name":"T","Type":"Run",)" + body + "}");
}

// A copy of the one tile of a document (the records go with the vector).
QVTile Only(const std::vector<std::shared_ptr<QVTile>>& tiles) {
    // This does not stop the function, so the checked at(0) below throws on an empty result where
    // plain indexing would be undefined.
    EXPECT_EQ(tiles.size(), 1u);
    return *tiles.at(0);
}

// Tile A has every list present but empty, and tile B has an entry in each list but CoinSetData.
// The chance and the curve numbers are written as quoted text and the obstacle numbers bare, and
// both forms have to read.
TEST(TileReaderTest, RecordsAsTheEditorWritesThem) {
    auto tiles = ReadTiles(Tiles(
        R"({"Name":"A","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":"Shake"},)"
        R"({"Name":"B","Type":"Run","Powerups":[{"type":"Magnet","chance":"35","location":"0.00,1.00,20.00","UseGlobalChance":"True"}],)"
        R"("Obstacles":[)" +
        Obstacle() +
        R"(],"CoinLocations":["0.00,0.50,-10.00","1.50,0.50,5.00"],"CoinSetData":[],)"
        R"("CoinCurveData":[{"Position":"1.50,0.50,-5.00","CurrentSpeed":"0.3","MinCoins":"6","MaxCoins":"12","JumpType":"SPRING","FromCenter":"False"}],"CameraEffect":""})"));
    ASSERT_EQ(tiles.size(), 2u);
    const QVTile& a = *tiles[0];
    EXPECT_EQ(a.Name, "A");
    EXPECT_EQ(a.Type, enCellType::Run);
    EXPECT_TRUE(a.CoinLocations.empty() && a.CoinCurves.empty() && a.Powerups.empty() && a.Obstacles.empty());
    EXPECT_EQ(a.CameraEffect, "");  // the editor's camera effect is not read

    const QVTile& b = *tiles[1];
    ASSERT_EQ(b.Powerups.size(), 1u);
    EXPECT_EQ(b.Powerups[0].Type, PowerUpType::Magnet);
    EXPECT_FLOAT_EQ(b.Powerups[0].Chance, 35.0f);
    EXPECT_EQ(b.Powerups[0].Position, engine::Vector3(0, 1, 20));
    EXPECT_TRUE(b.Powerups[0].UseGlobalPowerupChance);

    ASSERT_EQ(b.Obstacles.size(), 1u);
    const KDObstacleDefinition& o = b.Obstacles[0];
    EXPECT_EQ(o.Type, KDObstacleType::HYDRANT);
    ASSERT_EQ(o.PositionNodes.size(), 2u);
    EXPECT_EQ(o.PositionNodes[0], engine::Vector3(1.5f, 0, 10));
    EXPECT_EQ(o.RotationNodes.size(), 2u);
    // The record holds an empty wrapMode, which reads as Once.
    EXPECT_EQ(o.NodeWrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(o.MovementSpeed, 1.0f);
    EXPECT_FLOAT_EQ(o.RotationSpeed, 1.0f);
    EXPECT_EQ(o.animationToPlay, KDObstacleDefinition::AnimationType::DEFAULT);

    ASSERT_EQ(b.CoinLocations.size(), 2u);
    EXPECT_EQ(b.CoinLocations[1], engine::Vector3(1.5f, 0.5f, 5));
    ASSERT_EQ(b.CoinCurves.size(), 1u);
    EXPECT_EQ(b.CoinCurves[0].JumpType, CoinCurveGenerator::JumpType::SPRING);
    EXPECT_EQ(b.CoinCurves[0].Position, engine::Vector3(1.5f, 0.5f, -5));
    EXPECT_EQ(b.CoinCurves[0].MinCoins, 6);
    EXPECT_EQ(b.CoinCurves[0].MaxCoins, 12);
    EXPECT_FALSE(b.CoinCurves[0].FromCenter);
}

// Leaves keys out or gives them empty text, and checks the value that takes their place. The
// obstacle still gives speed and activationDistance, because a record without either is refused.
TEST(TileReaderTest, MissingAndEmptyKeysTakeTheirDefaults) {
    const QVTile t = Only(ReadTiles(TileWith(
        R"("Powerups":[{"type":"Invincibility"}],"CoinCurveData":[{"JumpType":"RAMP","MinCoins":""}],)"
        R"("Obstacles":[{"type":"BENCH","locationNodes":["0,0,0"],"activationDistance":"0","rotationActivationDistance":0,"speed":"2.5"}])")));
    EXPECT_FLOAT_EQ(t.Powerups[0].Chance, 100.0f);
    EXPECT_EQ(t.Powerups[0].Position, engine::Vector3(0.0f));
    EXPECT_TRUE(t.Powerups[0].UseGlobalPowerupChance);
    // MinCoins is present as empty text and MaxCoins is absent; both end at their defaults, 6 and
    // 12.
    EXPECT_EQ(t.CoinCurves[0].MinCoins, 6);
    EXPECT_EQ(t.CoinCurves[0].MaxCoins, 12);
    EXPECT_FALSE(t.CoinCurves[0].FromCenter);
    const KDObstacleDefinition& o = t.Obstacles[0];
    EXPECT_EQ(o.NodeWrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(o.RotationSpeed, 1.0f);
    EXPECT_FLOAT_EQ(o.MovementSpeed, 2.5f);  // quoted and bare numbers alike
    EXPECT_TRUE(o.RotationNodes.empty());

    // A document without a Tiles key, or with empty text in its place, gives no tiles and no
    // error. Any other text there, such as "x", is refused in DocumentFaults.
    EXPECT_TRUE(ReadTiles(R"({"Version":1})").empty());
    EXPECT_TRUE(ReadTiles(R"({"Tiles":""})").empty());
    EXPECT_EQ(Only(ReadTiles(Tiles(R"({"Type":"Run"})"))).Name, "");
}

// Values that read, each against the editor's obstacle record.
TEST(TileReaderTest, ObstacleValueCases) {
    // One swap in the obstacle record, and a check on the obstacle that results. An empty second
    // text removes the first one from the record.
    struct Case {
        const char* replace;
        const char* with;
        std::function<void(const KDObstacleDefinition&)> check;
    };
    // The keys differ in how strict they are. A rotationSpeed of "x" reads as 0, while empty text
    // or no key gives 1; the same kind of text in speed is a fault. The wrapMode "Clamp" reads as
    // Once, while "pingpong" in lower case is refused. In CoinLocations the gap between two commas
    // and the comma at the end add no element, so two coins remain.
    const Case cases[] = {
        {R"("rotationSpeed":1)", R"("rotationSpeed":"x")",
         [](auto& o) { EXPECT_FLOAT_EQ(o.RotationSpeed, 0); }},
        {R"("rotationSpeed":1)", R"("rotationSpeed":"")",
         [](auto& o) { EXPECT_FLOAT_EQ(o.RotationSpeed, 1); }},
        {R"(,"rotationSpeed":1)", "", [](auto& o) { EXPECT_FLOAT_EQ(o.RotationSpeed, 1); }},
        {R"("rotationSpeed":1)", R"("rotationSpeed":"2.5")",
         [](auto& o) { EXPECT_FLOAT_EQ(o.RotationSpeed, 2.5f); }},
        {R"("wrapMode":"")", R"("wrapMode":"PingPong")",
         [](auto& o) { EXPECT_EQ(o.NodeWrapMode, WrapMode::PingPong); }},
        {R"("wrapMode":"")", R"("wrapMode":"Clamp")",
         [](auto& o) { EXPECT_EQ(o.NodeWrapMode, WrapMode::Once); }},
        {R"("hitSound":"DEFAULT")", R"("hitSound":"METAL")",
         [](auto& o) { EXPECT_EQ(o.hitSoundToPlay, KDObstacleDefinition::HitSound::METAL); }},
        {R"("idleSound":"DEFAULT")", R"("idleSound":"")",
         [](auto& o) { EXPECT_EQ(o.idleSoundToPlay, KDObstacleDefinition::IdleSound::DEFAULT); }},
        {R"("animation":"DEFAULT")", R"("animation":"SWIM")",
         [](auto& o) { EXPECT_EQ(o.animationToPlay, KDObstacleDefinition::AnimationType::SWIM); }},
        {R"("locationNodes":["1.50,0.00,10.00","1.50,0.00,10.00"])",
         R"("locationNodes":["0,0,1","0,0,2","0,0,3"])",
         [](auto& o) { EXPECT_EQ(o.PositionNodes.size(), 3u); }},
        {R"("CoinLocations":[])", R"("CoinLocations":["0,1,0",,"0,2,0",])",
         [](auto& o) { EXPECT_EQ(o.CoinLocations.size(), 2u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.with);
        const QVTile t = Only(ReadTiles(TileWith(R"("Obstacles":[)" + Obstacle(c.replace, c.with) + "]")));
        // The check below indexes the first obstacle, so a dropped one has to end the test here.
        ASSERT_EQ(t.Obstacles.size(), 1u);
        c.check(t.Obstacles[0]);
    }
}

// Each fault refuses the document and names the record and the key.
TEST(TileReaderTest, FaultsNameRecordAndKey) {
    // A sound record comes first, so the fault lies at index 1 and a reader that reports 0
    // regardless would be caught. Its name is also the one that the duplicate case repeats.
    const std::string good = R"({"Name":"Good","Type":"Run"})";
    // The record is a std::string because some cases are joined from temporaries, which a plain
    // pointer would outlive. The key is the path expected from the error, with the index of the
    // list element where there is one.
    struct Case {
        std::string record;  // the second record of the document
        const char* key;
    };
    // Names of types are matched with their case, so "run" is refused, and a number does not stand
    // for a type whether quoted or bare. A coin position needs three parts, a coin count must be
    // whole, so "7.5" fails, and 1e39 fails because the largest float is about 3.4e38.
    const Case cases[] = {
        {R"({"Name":"X","Type":"run"})", "Type"},
        {R"({"Name":"X"})", "Type"},
        {R"({"Name":"X","Type":"1"})", "Type"},
        {R"({"Name":"X","Type":1})", "Type"},
        {R"({"Name":5,"Type":"Run"})", "Name"},
        {R"({"Name":"Good","Type":"Run"})", "Name"},  // duplicate
        {R"({"Name":"X","Type":"Run","CoinLocations":["1.00,2.00"]})", "CoinLocations[0]"},
        {R"({"Name":"X","Type":"Run","CoinLocations":"1,2,3"})", "CoinLocations"},
        {R"({"Name":"X","Type":"Run","CoinLocations":[[1,2,3]]})", "CoinLocations[0]"},
        {R"({"Name":"X","Type":"Run","Powerups":[{"type":"Magnet","UseGlobalChance":"yes"}]})",
         "Powerups[0].UseGlobalChance"},
        {R"({"Name":"X","Type":"Run","Powerups":[{"type":"Magnet","chance":"1,5"}]})", "Powerups[0].chance"},
        {R"({"Name":"X","Type":"Run","Powerups":[{"chance":"5"}]})", "Powerups[0].type"},
        {R"({"Name":"X","Type":"Run","Powerups":["Magnet"]})", "Powerups[0]"},
        {R"({"Name":"X","Type":"Run","CoinCurveData":[{"JumpType":"STANDARD","FromCenter":"1"}]})",
         "CoinCurveData[0].FromCenter"},
        {R"({"Name":"X","Type":"Run","CoinCurveData":[{"MinCoins":"6"}]})", "CoinCurveData[0].JumpType"},
        {R"({"Name":"X","Type":"Run","CoinCurveData":[{"JumpType":"STANDARD","MaxCoins":"7.5"}]})",
         "CoinCurveData[0].MaxCoins"},
        {R"({"Name":"X","Type":"Run","Obstacles":[)" + Obstacle(R"(,"speed":1)", "") + "]}",
         "Obstacles[0].speed"},
        {R"({"Name":"X","Type":"Run","Obstacles":[)" + Obstacle(R"("speed":1)", R"("speed":"fast")") + "]}",
         "Obstacles[0].speed"},
        {R"({"Name":"X","Type":"Run","Obstacles":[)" + Obstacle(R"("speed":1)", R"("speed":1e39)") + "]}",
         "Obstacles[0].speed"},
        {R"({"Name":"X","Type":"Run","Obstacles":[)" +
             Obstacle(R"("wrapMode":"")", R"("wrapMode":"pingpong")") + "]}",
         "Obstacles[0].wrapMode"},
        {R"({"Name":"X","Type":"Run","Obstacles":[)" +
             Obstacle(R"("hitSound":"DEFAULT")", R"("hitSound":0)") + "]}",
         "Obstacles[0].hitSound"},
        {R"({"Name":"X","Type":"Run","Obstacles":[)" + Obstacle(R"("activationDistance":0,)", "") + "]}",
         "Obstacles[0].activationDistance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        try {
            ReadTiles(Tiles(good + "," + c.record));
            // Reached only when no error was thrown. An exception of another type is not caught
            // below and fails the test by itself.
            ADD_FAILURE() << "read without error";
        } catch (const LevelDataError& e) {
            // Records are counted from zero, so 1 is the second record.
            EXPECT_EQ(e.record(), 1);
            EXPECT_EQ(e.key(), c.key) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

// Faults that concern the document as a whole or its structure, where only the refusal is checked
// and not the record or key.
TEST(TileReaderTest, DocumentFaults) {
    // The "[]" text is valid JSON but has no object at its root. An empty element is refused in
    // Powerups, although CoinLocations allows one.
    for (const char* bad :
         {"", "not json", "[]", R"({"Tiles":"x"})", R"({"Tiles":[1]})",
          R"({"Tiles":[{"Name":"A","Type":"Run","Powerups":[,]}]})", R"({"Tiles":[{"Name":"A",)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ReadTiles(bad), LevelDataError);
    }
    // The explicit length keeps the zero byte inside the string: 12 characters, the zero byte and
    // 26 more make 39. A reader that stopped at the zero would see a complete document without
    // tiles and accept it.
    EXPECT_THROW(ReadTiles(std::string("{\"Tiles\":[]}\0{\"Tiles\":[{\"Type\":\"Run\"}]}", 39)),
                 LevelDataError);
    // The filler alone is as long as the limit, so the text around it takes the document over. It
    // sits in CameraEffect, a key that is not read, so size is the only reason to refuse.
    std::string huge = Tiles(R"({"Name":"A","Type":"Run","CameraEffect":")" +
                             std::string(LevelData::kMaxDocumentBytes, 'x') + R"("})");
    EXPECT_THROW(ReadTiles(huge), LevelDataError);
}

TEST(TileReaderTest, EmptyCoinElementsAndEmptyTextsAreSkipped) {
    // The list has a leading, a doubled and a trailing comma and one empty text, and none of these
    // leaves a coin behind. Index 1 is therefore the second real position.
    const QVTile t = Only(ReadTiles(TileWith(R"("CoinLocations":[,"0,0.5,1",,"","0,0.5,2",])")));
    ASSERT_EQ(t.CoinLocations.size(), 2u);
    EXPECT_EQ(t.CoinLocations[1], engine::Vector3(0, 0.5f, 2));
}

TEST(TileReaderTest, ObstacleWithoutPositionNodesIsDropped) {
    // The capture starts before the read so that the warning falls within it.
    engine::LogCapture log;
    const QVTile t = Only(
        ReadTiles(TileWith(R"("Obstacles":[)" + Obstacle(R"(["1.50,0.00,10.00","1.50,0.00,10.00"])", "[]") +
                           "," + Obstacle() + "]")));
    // The second obstacle survives. The warning speaks of obstacle 0, its place in the document.
    EXPECT_EQ(t.Obstacles.size(), 1u);
    EXPECT_TRUE(log.Contains("obstacle 0 has no position nodes", engine::LogType::Warning));
}

// Goes over three limits in one tile: obstacles in a tile, coins in a tile and coins in a curve.
// Each is cut to its limit and logged, and the document is still accepted.
TEST(TileReaderTest, CountCapsCutWithALogLine) {
    std::string coins, obstacles;
    // The 480 coins stay below the limit of 500 by themselves. Each of the 64 obstacles kept
    // brings one more, which makes 544, so 44 obstacle coins have to go.
    for (int i = 0; i < 480; ++i) coins += std::string(i ? "," : "") + "\"0,0.5," + std::to_string(i) + "\"";
    for (int i = 0; i < LevelData::kMaxObstaclesPerTile + 6; ++i)
        obstacles += (i ? "," : "") + Obstacle(R"("CoinLocations":[])", R"("CoinLocations":["0,1,0"])");
    engine::LogCapture log;
    const QVTile t = Only(ReadTiles(TileWith(
        R"("CoinLocations":[)" + coins + R"(],"Obstacles":[)" + obstacles +
        R"(],"CoinCurveData":[{"JumpType":"STANDARD","MinCoins":"1000","MaxCoins":"1000000"},{"JumpType":"STANDARD","MinCoins":"1","MaxCoins":"100"}])")));
    EXPECT_EQ(t.Obstacles.size(), static_cast<size_t>(LevelData::kMaxObstaclesPerTile));
    // The limit covers the tile's own coins and those of its obstacles together, so both are added
    // up.
    size_t total = t.CoinLocations.size();
    for (const auto& o : t.Obstacles) total += o.CoinLocations.size();
    EXPECT_EQ(total, static_cast<size_t>(LevelData::kMaxCoinsPerTile));
    EXPECT_EQ(t.CoinLocations.size(), 480u);  // the tile's own coins come first
    // The limit applies to the minimum as well as the maximum: 1000 and 1000000 both become 100.
    EXPECT_EQ(t.CoinCurves[0].MinCoins, LevelData::kMaxCoinsPerCurve);
    EXPECT_EQ(t.CoinCurves[0].MaxCoins, LevelData::kMaxCoinsPerCurve);
    EXPECT_EQ(t.CoinCurves[1].MinCoins, 1);  // within the caps the values stay as written
    EXPECT_EQ(t.CoinCurves[1].MaxCoins, 100);
    EXPECT_TRUE(log.Contains("obstacles; only the first 64 are kept"));
    EXPECT_TRUE(log.Contains("coins; only the first 500 are kept"));
    EXPECT_TRUE(log.Contains("coin curve asks for more than 100 coins"));
}

// --- the loader component

QVTileLoader* MakeLoader() {
    // The scene object owns the component, so the pointer is good until that object is destroyed.
    // Adding the component also makes it the instance that the static calls use.
    return engine::SceneObject::Create("loader")->AddComponent<QVTileLoader>();
}

// The path is given in full, while QVTileLoader::Load takes only the last part: "First" is looked
// up as "JSON/LevelData/First".
void AddResource(const std::string& path, const std::string& text) {
    engine::Resources::Add(path, std::make_shared<engine::TextAsset>(text));
}

// The steps build on one table. It holds A and B after the first load and must still hold just
// those two after each refused load.
TEST(TileLoaderTest, LoadsTheShippedResourceAndCommitsWholeDocumentsOnly) {
    QVTileLoader::Load("Nothing");  // no loader registered: nothing happens
    EXPECT_EQ(QVTileLoader::tileList(), nullptr);

    QVTileLoader* loader = MakeLoader();
    ASSERT_EQ(QVTileLoader::m_Instance.get(), loader);
    AddResource("JSON/LevelData/First", Tiles(R"({"Name":"A","Type":"Run"},{"Name":"B","Type":"Run"})"));
    QVTileLoader::Load("First");
    ASSERT_NE(QVTileLoader::tileList(), nullptr);
    EXPECT_EQ(QVTileLoader::tileList()->size(), 2u);

    // A fault late in the document commits none of its tiles.
    AddResource("JSON/LevelData/Broken", Tiles(R"({"Name":"C","Type":"Run"},{"Name":"D","Type":"run"})"));
    EXPECT_THROW(QVTileLoader::Load("Broken"), LevelDataError);
    EXPECT_EQ(QVTileLoader::tileList()->count("C"), 0u);

    // A name the table already holds refuses the document; the table stays as it was.
    AddResource("JSON/LevelData/Again", Tiles(R"({"Name":"E","Type":"Run"},{"Name":"A","Type":"Run"})"));
    // A try block is used because the record and key of the error are checked too. E is new and
    // comes before the clash, so a table that still has two entries shows that E was not added
    // either.
    try {
        QVTileLoader::Load("Again");
        ADD_FAILURE();
    } catch (const LevelDataError& e) {
        EXPECT_EQ(e.record(), 1);
        EXPECT_EQ(e.key(), "Name");
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the loader, the full path and the place of the fault.
        EXPECT_EQ(
            std::string(e.what()).rfind("QVTileLoader: JSON/LevelData/Again: record 1, key \"Name\"", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(QVTileLoader::tileList()->size(), 2u);

    // With a loader registered, a name without a resource is an error; without a loader the same
    // call does nothing.
    EXPECT_THROW(QVTileLoader::Load("Missing"), LevelDataError);

    // The table goes with its loader, so pointers obtained from tileList must not be used after
    // this.
    engine::World::DestroyImmediate(loader->sceneObject());
    EXPECT_EQ(QVTileLoader::tileList(), nullptr);
}

TEST(TileLoaderTest, TestRunReadsTheEditorsInMemoryDocument) {
    MakeLoader();
    // The shipped resource is there and readable, so the refusal below shows that testing mode
    // does not fall back to it.
    AddResource("JSON/LevelData/ServerData_tiles", Tiles(R"({"Name":"Shipped","Type":"Run"})"));
    REMain::IsInTestingMode = true;
    EXPECT_THROW(QVTileLoader::Load("ServerData_tiles"), LevelDataError);  // no entry written yet

    // The loader is still asked for "ServerData_tiles", and in testing mode it takes the tiles
    // from this entry.
    Quorvel::IO::QVFile::WriteAllText("tempeditorfile_tiles.json",
                                      Tiles(R"({"Name":"Edited","Type":"Run"})"));
    QVTileLoader::Load("ServerData_tiles");
    EXPECT_EQ(QVTileLoader::tileList()->count("Edited"), 1u);
    EXPECT_EQ(QVTileLoader::tileList()->count("Shipped"), 0u);
}

// The tile is there without a loader or a document, as none is set up here.
TEST(TileLoaderTest, StraightEmptyIsAPlainRunTile) {
    ASSERT_NE(QVTile::StraightEmpty, nullptr);
    EXPECT_EQ(QVTile::StraightEmpty->Name, "Straight empty");
    EXPECT_EQ(QVTile::StraightEmpty->Type, enCellType::Run);
    EXPECT_TRUE(QVTile::StraightEmpty->CoinLocations.empty() && QVTile::StraightEmpty->Obstacles.empty() &&
                QVTile::StraightEmpty->Powerups.empty() && QVTile::StraightEmpty->CoinCurves.empty());
}

}  // namespace
