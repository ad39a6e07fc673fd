// The editor's level records: what they write, that the run's readers take the same values
// from it, and that reading then writing gives the text back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "editor/RECoinCurveData.h"
#include "editor/RECoinSetData.h"
#include "editor/REObstacleData.h"
#include "editor/REPowerupData.h"
#include "editor/RESegmentInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileData.h"
#include "editor/REUtility.h"
#include "engine/core/Log.h"
#include "run/level/LevelDataReader.h"
#include "tests/support/TestSupport.h"

namespace {

using JP = REUtility::JSONParsing;
using engine::Vector3;
using ojson = nlohmann::ordered_json;

// Joins finished tile texts into the envelope LevelData::ReadTiles takes. The texts go in as they
// are, so each must already be one JSON object; an empty list gives a valid document with
// "Tiles":[].
std::string TilesDocument(const std::vector<std::string>& tiles) {
    std::string doc = "{\"Version\":1,\"Tiles\":[";
    // The comma goes before each element but the first, so two tiles become [a,b] and the list
    // never ends in a comma, which JSON refuses.
    for (size_t i = 0; i < tiles.size(); ++i) doc += (i ? "," : "") + tiles[i];
    return doc + "]}";
}

// Vectors are written with two decimals, so a value can move by up to 0.005 on its way through the
// text (2.6667 is read back as 2.67). The tolerance is that half step plus a little room for float
// error; a tighter one would fail on correct rounding.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.0051f) << what;
    EXPECT_NEAR(a.y, b.y, 0.0051f) << what;
    EXPECT_NEAR(a.z, b.z, 0.0051f) << what;
}

// The coins the run gets for a list of rows plus kept texts: every kept text, then each row's coins.
std::vector<Vector3> ExpectedCoins(const std::vector<std::string>& kept,
                                   const std::vector<const RECoinSetData*>& rows) {
    std::vector<Vector3> out;
    // Kept texts must come before the rows' coins, since ExpectCoins compares by index and the
    // order is therefore part of what is checked.
    for (const auto& k : kept) out.push_back(JP::JSONToVec3(k));
    for (const auto* r : rows)
        for (const auto& c : r->CoinPositions()) out.push_back(c);
    return out;
}

void ExpectCoins(const std::vector<Vector3>& expected, const std::vector<Vector3>& got,
                 const std::string& what) {
    // The sizes must match before the loop indexes both lists. ASSERT leaves only this helper, not
    // the test that called it, so a caller carries on with its next check after a failure here.
    ASSERT_EQ(expected.size(), got.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        ExpectNear(expected[i], got[i], what + " coin " + std::to_string(i));
}

// Every value the run reads of the tile is the editor record's value.
void ExpectRunReadsTheRecord(const RETileData& t, const QVTile& q) {
    EXPECT_EQ(q.Name, t.Name);
    EXPECT_EQ(q.Type, t.Type());
    // Borrowed pointers to rows the tile still owns, so that ExpectedCoins can serve tiles and
    // obstacles alike. They are good only while the record lives.
    std::vector<const RECoinSetData*> rows;
    for (const auto& r : t.CoinSetData) rows.push_back(r.get());
    ExpectCoins(ExpectedCoins(t.KeptCoinLocations, rows), q.CoinLocations, "tile");

    ASSERT_EQ(q.Powerups.size(), t.Powerups.size());
    for (size_t i = 0; i < q.Powerups.size(); ++i) {
        EXPECT_EQ(q.Powerups[i].Type, t.Powerups[i]->PowType());
        // The chance is written as a full float text, not cut to two decimals like a vector, so it
        // is held to float equality; only the position gets the rounding tolerance.
        EXPECT_FLOAT_EQ(q.Powerups[i].Chance, t.Powerups[i]->SpawnChance());
        EXPECT_EQ(q.Powerups[i].UseGlobalPowerupChance, t.Powerups[i]->UseGlobalChance());
        ExpectNear(q.Powerups[i].Position, t.Powerups[i]->Position(), "power-up");
    }
    ASSERT_EQ(q.Obstacles.size(), t.Obstacles.size());
    for (size_t i = 0; i < q.Obstacles.size(); ++i) {
        const auto& o = *t.Obstacles[i];
        const auto& d = q.Obstacles[i];
        EXPECT_EQ(d.Type, o.ObsType());
        // The run must see a start and an end even for an obstacle that does not move, since the
        // record writes both nodes when they are equal. The checks below index 0 and 1, so the
        // size comes first.
        ASSERT_EQ(d.PositionNodes.size(), 2u);
        ExpectNear(d.PositionNodes[0], o.StartPosition(), "start");
        ExpectNear(d.PositionNodes[1], o.EndPosition(), "end");
        ASSERT_EQ(d.RotationNodes.size(), 2u);
        ExpectNear(d.RotationNodes[0], o.StartRotation(), "start rotation");
        ExpectNear(d.RotationNodes[1], o.EndRotation(), "end rotation");
        EXPECT_FLOAT_EQ(d.MovementSpeed, o.Speed());
        EXPECT_FLOAT_EQ(d.RotationSpeed, o.RotationSpeed());
        EXPECT_FLOAT_EQ(d.MovementActivationDistance, o.ActivationDistance());
        EXPECT_FLOAT_EQ(d.RotationActivationDistance, o.RotationActivationDistance());
        EXPECT_EQ(d.animationToPlay, o.AnimationOverride());
        EXPECT_EQ(d.hitSoundToPlay, o.HitSound());
        EXPECT_EQ(d.idleSoundToPlay, o.IdleSound());
        // The record keeps the wrap mode as text while the run holds an enum. Text that names no
        // mode, such as the empty text of a new obstacle, is expected as Once.
        EXPECT_EQ(d.NodeWrapMode, EnumFromName<WrapMode>(o.WrapModeText()).value_or(WrapMode::Once));
        std::vector<const RECoinSetData*> orows;
        for (const auto& r : o.CoinSetData()) orows.push_back(r.get());
        ExpectCoins(ExpectedCoins(o.KeptCoinLocations(), orows), d.CoinLocations, "obstacle");
    }
    // A curve's speed is not compared here. ExpectRoundTrip still covers it, because CurrentSpeed
    // is part of the text that has to come back the same.
    ASSERT_EQ(q.CoinCurves.size(), t.CoinCurveData.size());
    for (size_t i = 0; i < q.CoinCurves.size(); ++i) {
        const auto& c = *t.CoinCurveData[i];
        EXPECT_EQ(q.CoinCurves[i].JumpType, c.JumpType());
        EXPECT_EQ(q.CoinCurves[i].MinCoins, c.MinCoins());
        EXPECT_EQ(q.CoinCurves[i].MaxCoins, c.MaxCoins());
        EXPECT_EQ(q.CoinCurves[i].FromCenter, c.FromCenter());
        ExpectNear(q.CoinCurves[i].Position, c.Position(), "curve");
    }
}

// Write, then the run reads the same values; read the text back and write it: the same text.
void ExpectRoundTrip(const RETileData& tile) {
    const std::string text = tile.ConstructJSONString();
    // Parsing with exceptions turned off gives a discarded value for bad text, so the failure
    // message can show the text instead of the test ending in a parse exception.
    ASSERT_FALSE(ojson::parse(text, nullptr, false).is_discarded()) << "not JSON: " << text;
    auto run = LevelData::ReadTiles(TilesDocument({text}));
    ASSERT_EQ(run.size(), 1u);
    ExpectRunReadsTheRecord(tile, *run[0]);
    auto back = RETileData::CreateFromJSONText(text);
    // Filling a record from text does not count as an edit, so a tile that was just read starts
    // clean.
    EXPECT_FALSE(back->IsDirty());
    // The texts are compared, not the floats: the first write may round a value, and from then on
    // reading and writing must change nothing more.
    EXPECT_EQ(back->ConstructJSONString(), text);
}

TEST(JSONParsingTest, ValueFormsAndTheirRefusals) {
    EXPECT_EQ(JP::Vec3ToJSON({1.5f, 0.0f, -2.25f}), "\"1.50,0.00,-2.25\"");
    // -0.001 rounds to zero at two decimals and must lose its sign too: the text is 0.00, not
    // -0.00.
    EXPECT_EQ(JP::Vec3ToJSON({-0.001f, 1.234f, 0.0f}), "\"0.00,1.23,0.00\"");
    // FloatText gives the short decimal form without padding: 0.3f is "0.3" rather than its longer
    // binary expansion, 60 has no decimal point, and 1234567 keeps all its digits instead of
    // turning into an exponent.
    for (auto [v, text] : std::vector<std::pair<float, const char*>>{{0.3f, "0.3"},
                                                                     {0.45f, "0.45"},
                                                                     {0.0f, "0"},
                                                                     {12.5f, "12.5"},
                                                                     {60.0f, "60"},
                                                                     {1234567.0f, "1234567"}})
        EXPECT_EQ(JP::FloatText(v), text);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The buffer starts with one character so the check below can tell an untouched buffer
        // from one that was cleared or half written before the throw.
        std::string b = "{";
        EXPECT_THROW(JP::AppendKeyValueJSONPair("speed", bad, b), std::invalid_argument);
        EXPECT_EQ(b, "{") << "a refused number appends nothing";
        EXPECT_THROW(JP::Vec3ToJSON({bad, 0.0f, 0.0f}), std::invalid_argument);
    }

    std::string b;
    // A bare literal has to be written as text. C++ converts a char pointer to bool more readily
    // than to std::string, so an overload set without a place for literals would write "True"
    // here.
    JP::AppendKeyValueJSONPair("Name", "T1", b);
    EXPECT_EQ(b, R"("Name":"T1")");
    // The append calls add to the end of the buffer, so it is cleared before the next expected
    // text.
    b.clear();
    JP::AppendKeyValueJSONPair("Name", std::string("a\"b\\c\td\ne\x01"), b);
    EXPECT_EQ(b, R"("Name":"a\"b\\c\u0009d\u000ae\u0001")");
    EXPECT_EQ(ojson::parse("{" + b + "}")["Name"], "a\"b\\c\td\ne\x01");
    b.clear();
    // A bool is written as the quoted text "True" and an int as a bare number. Nothing is put
    // between the two pairs, so the commas are the caller's job.
    JP::AppendKeyValueJSONPair("ShouldTest", true, b);
    JP::AppendKeyValueJSONPair("n", 7, b);
    EXPECT_EQ(b, R"("ShouldTest":"True""n":7)");

    // Fewer than three parts or a part that is not a number throws, while parts after the third
    // are ignored, as the four-part text below shows.
    EXPECT_THROW(JP::JSONToVec3("1,2"), std::runtime_error);
    EXPECT_THROW(JP::JSONToVec3("1,x,3"), std::runtime_error);
    ExpectNear(JP::JSONToVec3("1,2,3,4"), {1, 2, 3}, "four parts");

    auto node = nlohmann::json::parse(R"({"flag":"True","n":"12","f":"0.5","bad":"x","v":"1,2,3","e":""})");
    EXPECT_EQ(JP::SafeParse(&node, "missing", 7), 7);
    EXPECT_EQ(JP::SafeParse(&node, "e", 7), 7) << "an empty text counts as missing";
    EXPECT_TRUE(JP::SafeParse(&node, "flag", false));
    EXPECT_EQ(JP::SafeParse(&node, "n", 0), 12);
    EXPECT_FLOAT_EQ(JP::SafeParse(&node, "f", 1.0f), 0.5f);
    // A value that is present but unreadable gives 0, not the default of 3 passed in. Only a
    // missing key, an empty text or a null node falls back to the default, so the two cases must
    // not be merged.
    EXPECT_EQ(JP::SafeParse(&node, "bad", 3), 0);
    EXPECT_FLOAT_EQ(JP::SafeParse(&node, "bad", 3.0f), 0.0f);
    ExpectNear(JP::SafeParse(&node, "v", Vector3(0.0f)), {1, 2, 3}, "vector");
    EXPECT_EQ(JP::SafeParse(nullptr, "n", 5), 5);
}

// These texts are compared character by character, so key order, quoting and number form are all
// fixed here. Adding or moving a key in a writer means changing the text expected below.
TEST(RecordWriterTest, TheWrittenFormsOfNewRecords) {
    RETileData tile;
    tile.Name = "T1";
    tile.SetType(enCellType::Run);
    tile.CreateNewCoinSet();
    // The row appears twice: as finished coins in CoinLocations, which the run reads, and as its
    // settings in CoinSetData, from which the editor rebuilds it. Four coins over a length of 8
    // have 8 / 3 = 2.67 between them, giving z 0, 2.67, 5.33 and 8.
    EXPECT_EQ(
        tile.ConstructJSONString(),
        R"({"Name":"T1","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":["0.00,0.50,0.00","0.00,0.50,2.67","0.00,0.50,5.33","0.00,0.50,8.00"],"CoinSetData":[{"Position":"0.00,0.50,0.00","Curved":"False","XOffset":"0.00","YOffset":"0.00","ZOffset":"0.00","CoinNumOffset":"0"}],"CoinCurveData":[],"CameraEffect":""})");

    // Obstacle numbers such as scale and speed are bare, while the curve and power-up records
    // below write theirs in quotes. Both nodes are written even when nothing was set.
    EXPECT_EQ(
        REObstacleData().ConstructJSONString(),
        R"({"type":"BARRICADE","locationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],"rotationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],"CoinLocations":[],"CoinSetData":[],"scale":1,"activationDistance":0,"rotationActivationDistance":0,"wrapMode":"","speed":1,"rotationSpeed":1,"animation":"HIT_LARGE","hitSound":"DEFAULT","idleSound":"DEFAULT"})");
    EXPECT_EQ(
        RECoinCurveData().ConstructJSONString(),
        R"({"Position":"0.00,0.50,0.00","CurrentSpeed":"0.3","MinCoins":"6","MaxCoins":"12","JumpType":"STANDARD","FromCenter":"False"})");

    REPowerupData p;
    p.SetPowType(PowerUpType::Magnet);
    p.SetSpawnChance(50.0f);
    p.SetPosition({1.5f, 1.0f, 20.0f});
    EXPECT_EQ(p.ConstructJSONString(),
              R"({"type":"Magnet","chance":"50","location":"1.50,1.00,20.00","UseGlobalChance":"False"})");

    auto t1 = std::make_shared<RETileData>();
    t1->Name = "T1";
    auto t2 = std::make_shared<RETileData>();
    t2->Name = "T2";
    // A segment writes its tiles as names only, in list order; the tiles' own contents are not
    // part of its text. The reader therefore needs a lookup from name to tile.
    RESegmentInstance s;
    s.SetName("S1");
    s.AddTileToSegment(t1);
    s.AddTileToSegment(t2);
    s.SetSegmentLocation(SegmentSpawnLoc::City);
    s.SetMinSpawn(0.3f);
    s.SetMaxSpawn(0.5f);
    EXPECT_EQ(
        s.ConstructJSONString(),
        R"({"Name":"S1","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"City","Tiles":["T1","T2"],"MinSpawnDistance":"0.3","MaxSpawnDistance":"0.5","TimeUntilNextAllowed":"0"})");
    RESegmentInstance empty;
    EXPECT_NE(empty.ConstructJSONString().find(R"("Tiles":[])"), std::string::npos);
}

TEST(CoinRowTest, PositionsStraightCurvedAndDegenerateCounts) {
    RECoinSetData row;
    ExpectCoins({{0, 0.5f, 0}, {0, 0.5f, 2.6667f}, {0, 0.5f, 5.3333f}, {0, 0.5f, 8}}, row.CoinPositions(),
                "straight");
    // Curving leaves the two end coins in place and lifts the inner ones from 0.5 to 1.03. It also
    // draws them slightly back along z, from 2.67 to 2.64 and from 5.33 to 5.30.
    row.SetCurved(true);
    ExpectCoins({{0, 0.5f, 0}, {0, 1.03f, 2.64f}, {0, 1.03f, 5.30f}, {0, 0.5f, 8}}, row.CoinPositions(),
                "curved");
    row.SetCurved(false);

    // The number of coins is the four per set plus the offset, so -4 would leave none. The setter
    // answers false and the offset becomes 0.
    EXPECT_FALSE(row.SetCoinNumOffset(-4)) << "no coin left: stored as 0";
    EXPECT_EQ(row.CoinNumOffset(), 0);
    row.SetCoinNumOffset(-2);
    ExpectCoins({{0, 0.5f, 0}, {0, 0.5f, 8}}, row.CoinPositions(), "two coins at the ends");
    // One coin is an edge case of the spacing: dividing the length by the count less one would
    // divide by zero, so the coin is expected at the row's own position.
    row.SetCoinNumOffset(-3);
    ExpectCoins({{0, 0.5f, 0}}, row.CoinPositions(), "one coin at the row's position");

    // A row read with a large negative offset has no coins and adds no element to the list.
    RETileData tile;
    // The row is built from JSON because the setter would turn such an offset into 0, whereas
    // reading leaves the row without coins. One coinless row stands before the normal row and one
    // after it, so a stray comma on either side would show in the list.
    tile.CoinSetData.push_back(
        std::make_shared<RECoinSetData>(nlohmann::json::parse(R"({"CoinNumOffset":"-9"})")));
    tile.CreateNewCoinSet();
    tile.CoinSetData.push_back(
        std::make_shared<RECoinSetData>(nlohmann::json::parse(R"({"CoinNumOffset":"-4"})")));
    const std::string text = tile.ConstructJSONString();
    EXPECT_NE(
        text.find(R"("CoinLocations":["0.00,0.50,0.00","0.00,0.50,2.67","0.00,0.50,5.33","0.00,0.50,8.00"])"),
        std::string::npos)
        << text;
    ExpectRoundTrip(tile);

    // The count is raised to 1 before the counter below subscribes, so this change is not among
    // those counted.
    RESettings::SetCoinNumberPerSpawn(0);
    EXPECT_EQ(RESettings::CoinNumberPerSpawn, 1) << "Coins Per Set is at least 1";
    int raised = 0;
    RESettings::SubscribeCoinSettingsChanged([&] { ++raised; });
    // A real change of length raises the event once. NaN is refused and raises nothing, which
    // leaves the counter at 1.
    RESettings::SetCoinLength(16.0f);
    EXPECT_FALSE(RESettings::SetCoinLength(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(raised, 1);
    // Back to four coins, because a single coin would sit at z 0 and say nothing about the length.
    // With four, the last one lies at the full length of 16.
    RESettings::SetCoinNumberPerSpawn(4);
    EXPECT_NEAR(RECoinSetData().CoinPositions().back().z, 16.0f, 1e-4f);
}

TEST(CoinCurveTest, CountsLengthsAndOneCoin) {
    RECoinCurveData c;
    auto coins = c.CoinPositions();
    // At the default speed of 0.3 the curve has its minimum of 6 coins, and they span 7.5 along z.
    // Further down, a speed of 0.55 brings it to the maximum of 12.
    ASSERT_EQ(coins.size(), 6u);
    ExpectNear(coins.front(), {0, 0.5f, 0}, "first");
    ExpectNear(coins.back(), {0, 0.5f, 7.5f}, "last");
    // The jump type changes the length and not the start: at the same speed SPRING reaches 18.75,
    // 2.5 times the 7.5 of STANDARD.
    c.SetJumpType(CoinCurveGenerator::JumpType::SPRING);
    EXPECT_NEAR(c.CoinPositions().back().z, 18.75f, 1e-4f);
    c.SetCurrentSpeed(0.55f);
    EXPECT_EQ(c.CoinPositions().size(), 12u);
    // Speed and jump type go back to their defaults so that the length is 7.5 again. Centred on
    // its position, the curve then begins at -7.5 / 2 = -3.75.
    c.SetCurrentSpeed(0.3f);
    c.SetJumpType(CoinCurveGenerator::JumpType::STANDARD);
    c.SetFromCenter(true);
    EXPECT_NEAR(c.CoinPositions().front().z, -3.75f, 1e-4f);

    RECoinCurveData one;
    // With minimum and maximum both 1 there is no gap to divide the length by, and the coin stays
    // at the curve's position.
    one.SetMinCoins(1);
    one.SetMaxCoins(1);
    ASSERT_EQ(one.CoinPositions().size(), 1u);
    ExpectNear(one.CoinPositions()[0], {0, 0.5f, 0}, "one coin");
    // At this speed the minimum decides the count, so a negative minimum gives an empty list
    // although the maximum is still 1.
    one.SetMinCoins(-3);
    EXPECT_TRUE(one.CoinPositions().empty());
    // Infinity has no JSON number form and the writer throws on it, so the setter has to turn it
    // away earlier.
    EXPECT_FALSE(one.SetCurrentSpeed(std::numeric_limits<float>::infinity()));
}

// One case per record shape: built through the record operations, written, read by the run, read back.
TEST(RecordRoundTripTest, EveryShapeReachesTheRunAndReadsBackUnchanged) {
    // The name only labels failures. The build function receives a tile already named T1 with type
    // Run and changes what its case is about.
    struct Case {
        const char* name;
        std::function<void(RETileData&)> build;
    };
    const std::vector<Case> cases = {
        {"empty start tile", [](RETileData&) {}},
        {"coin row, offsets, more coins",
         [](RETileData& t) {
             // The create calls return a plain pointer to a record the tile owns, so it must not
             // be deleted or kept longer than the tile.
             auto* r = t.CreateNewCoinSet();
             r->SetPosition({-1.0f, 0.5f, 4.0f});
             r->SetXOffset(1.0f);
             r->SetZOffset(2.0f);
             // One more than the four per set, so this row has five coins.
             r->SetCoinNumOffset(1);
         }},
        {"curved row with a y offset",
         [](RETileData& t) {
             auto* r = t.CreateNewCoinSet();
             r->SetCurved(true);
             r->SetYOffset(1.0f);
         }},
        {"two rows",
         [](RETileData& t) {
             t.CreateNewCoinSet();
             t.CreateNewCoinSet()->SetPosition({1.5f, 0.5f, -10.0f});
         }},
        {"power-ups",
         [](RETileData& t) {
             auto* p = t.CreateNewPowerup();
             p->SetPowType(PowerUpType::DailyTaskLetter);
             p->SetSpawnChance(12.5f);
             p->SetPosition({-1.5f, 1.0f, 30.0f});
             p->SetUseGlobalChance(true);
             // A second, untouched power-up makes the list two long and places default values
             // beside the changed ones.
             t.CreateNewPowerup();
         }},
        {"moving, turning obstacle with a coin row",
         [](RETileData& t) {
             auto* o = t.CreateNewObstacle();
             o->SetObsType(KDObstacleType::RAMP);
             o->SetStartPosition({0.0f, 0.0f, 15.0f});
             o->SetEndPosition({1.5f, 0.0f, 15.0f});
             o->SetEndRotation({0.0f, 90.0f, 0.0f});
             // The two distances differ, as do the two speeds below, so a reader or writer that
             // swapped a pair would be caught.
             o->SetActivationDistance(12.5f);
             o->SetRotationActivationDistance(3.0f);
             o->SetSpeed(2.5f);
             o->SetRotationSpeed(0.25f);
             o->SetAnimationOverride(KDObstacleDefinition::AnimationType::DEFAULT);
             o->SetHitSound(KDObstacleDefinition::HitSound::WOOD);
             o->SetIdleSound(KDObstacleDefinition::IdleSound::BUS_MOVING);
             o->CreateNewCoinSet();
         }},
        {"coin curves",
         [](RETileData& t) {
             // A default curve comes first, so the changed one is matched at index 1 and a mix-up
             // in order would show.
             t.CreateNewCoinCurve();
             auto* c = t.CreateNewCoinCurve();
             c->SetPosition({0.0f, 0.5f, 10.0f});
             c->SetCurrentSpeed(0.42f);
             c->SetJumpType(CoinCurveGenerator::JumpType::RAMP);
             c->SetFromCenter(true);
         }},
        {"every cell type but the start", [](RETileData& t) { t.SetType(enCellType::CoinBurst); }},
        {"a name with quotes, a backslash and a tab", [](RETileData& t) { t.Name = "T \"x\" \\ \t1"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RETileData tile;
        tile.Name = "T1";
        // Name and type are set before the build function runs, so a case can replace either of
        // them, as the last two do.
        tile.SetType(enCellType::Run);
        c.build(tile);
        ExpectRoundTrip(tile);
    }
}

TEST(RecordRoundTripTest, SingleCoinsAreNeverWritten) {
    // The second tile is the same but for the coin, so equal texts show that a single coin leaves
    // no trace in any key, CoinLocations included.
    RETileData a, b;
    a.Name = b.Name = "T";
    a.CreateNewCoin()->SetPosition({1, 0.5f, 3});
    EXPECT_EQ(a.ConstructJSONString(), b.ConstructJSONString());
    EXPECT_TRUE(RETileData::CreateFromJSONText(a.ConstructJSONString())->CoinData.empty());
}

// The shipped level data: every tile and segment reads back and writes the same text, and the two
// documents rebuilt from the records are the shipped files byte for byte.
TEST(RecordRoundTripTest, EveryShippedTileAndSegmentWritesBackUnchanged) {
    const std::string tilesText =
        test::ReadFile(test::SourcePath("resources/JSON/LevelData/ServerData_tiles.json"));
    const std::string segmentsText =
        test::ReadFile(test::SourcePath("resources/JSON/LevelData/ServerData_segments.json"));
    // The ordered JSON type keeps keys in file order. The default type sorts them, and its dump
    // could not be compared with the text a record writes.
    auto tilesDoc = ojson::parse(tilesText);
    auto segmentsDoc = ojson::parse(segmentsText);
    auto runTiles = LevelData::ReadTiles(tilesText);
    // Checked first because the loop pairs the editor's tile i with the run's tile i.
    ASSERT_EQ(runTiles.size(), tilesDoc["Tiles"].size());

    std::vector<std::shared_ptr<RETileData>> master;
    std::string rebuiltTiles = "{\"Version\":1,\"Tiles\":[";
    for (size_t i = 0; i < tilesDoc["Tiles"].size(); ++i) {
        const auto& element = tilesDoc["Tiles"][i];
        SCOPED_TRACE(element["Name"].get<std::string>());
        std::shared_ptr<RETileData> tile = RETileData::CreateFromJSONText(element.dump());
        EXPECT_EQ(tile->ConstructJSONString(), element.dump());
        ExpectRunReadsTheRecord(*tile, *runTiles[i]);
        rebuiltTiles += (i ? "," : "") + tile->ConstructJSONString();
        master.push_back(tile);
    }
    rebuiltTiles += "]}";
    // The rebuilt text has no spaces or line breaks between values and no final newline, so the
    // shipped file has to be just as compact. Reformatting it by hand fails here even if its
    // values stay the same.
    EXPECT_EQ(rebuiltTiles, tilesText);

    // Finds a segment's tile by name among the tiles read above, so that loop has to run first.
    // The first match wins, and an unknown name gives null.
    auto lookup = [&](const std::string& name) -> std::shared_ptr<RETileData> {
        for (auto& t : master)
            if (t->Name == name) return t;
        return nullptr;
    };
    std::string rebuiltSegments = "{\"Version\":1,\"Level\":\"default\",\"Segments\":[";
    for (size_t i = 0; i < segmentsDoc["Segments"].size(); ++i) {
        const auto& element = segmentsDoc["Segments"][i];
        // The node is parsed again into the sorted JSON type, so the order of keys in the written
        // segment comes from the record's writer and not from the input.
        auto seg = RESegmentInstance::CreateFromJSONNode(nlohmann::json::parse(element.dump()), "", lookup);
        EXPECT_FALSE(seg->IsDirty());
        EXPECT_EQ(seg->ConstructJSONString(), element.dump());
        rebuiltSegments += (i ? "," : "") + seg->ConstructJSONString();
    }
    rebuiltSegments += "]}";
    EXPECT_EQ(rebuiltSegments, segmentsText);
}

TEST(RecordReaderTest, MissingKeysTakeTheRunsDefaultsAndKeptFieldsSurvive) {
    // Written by hand: no chance, no global-chance flag, no rotation speed, no coin counts,
    // a repeat mode, loose coins on a tile and an obstacle without coin rows.
    const std::string text =
        R"({"Name":"Hand","Type":"Run","Powerups":[{"type":"Magnet","location":"0.00,1.00,5.00"}],)"
        R"("Obstacles":[{"type":"TRASH_CAN","locationNodes":["-1.50,0.00,0.00","1.50,0.00,0.00"],"rotationNodes":[],)"
        R"("CoinLocations":["0.00,1.00,0.00"],"activationDistance":60,"rotationActivationDistance":0,"wrapMode":"PingPong","speed":1.5}],)"
        R"("CoinLocations":["1.50,0.50,3.00","0.00,0.50,6.00"],"CoinCurveData":[{"Position":"0.00,0.50,2.00","JumpType":"RAMP"}]})";
    auto run = LevelData::ReadTiles(TilesDocument({text}));
    auto tile = RETileData::CreateFromJSONText(text);
    ASSERT_EQ(tile->Powerups.size(), 1u);
    // A missing chance reads as 100 and a missing global flag as true. A power-up newly made in
    // the editor writes that flag as "False", so the reader's defaults are not those of a new
    // record.
    EXPECT_FLOAT_EQ(tile->Powerups[0]->SpawnChance(), 100.0f);
    EXPECT_TRUE(tile->Powerups[0]->UseGlobalChance());
    EXPECT_EQ(tile->Powerups[0]->PowType(), PowerUpType::Magnet);
    ASSERT_EQ(tile->Obstacles.size(), 1u);
    EXPECT_FLOAT_EQ(tile->Obstacles[0]->RotationSpeed(), 1.0f);
    EXPECT_EQ(tile->Obstacles[0]->WrapModeText(), "PingPong");
    EXPECT_EQ(tile->CoinCurveData[0]->MinCoins(), 6);
    EXPECT_EQ(tile->CoinCurveData[0]->MaxCoins(), 12);
    // No coin row accounts for these two coins, so they are held as texts and written back.
    // Without that, saving a hand-written tile would drop them.
    EXPECT_EQ(tile->KeptCoinLocations.size(), 2u);
    // The rewritten record gives the run what the hand-written one gave it (the missing
    // rotation nodes come back as the zero pair the run reads as no turn).
    auto again = LevelData::ReadTiles(TilesDocument({tile->ConstructJSONString()}));
    ExpectRunReadsTheRecord(*tile, *again[0]);
    // This compares the run's view of the hand-written text with its view of the rewritten one, so
    // a loss in the editor's reader cannot hide behind a record that agrees with itself.
    ExpectCoins(run[0]->CoinLocations, again[0]->CoinLocations, "tile coins");
    ExpectCoins(run[0]->Obstacles[0].CoinLocations, again[0]->Obstacles[0].CoinLocations, "obstacle coins");
    EXPECT_EQ(again[0]->Obstacles[0].NodeWrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(again[0]->Powerups[0].Chance, 100.0f);
}

TEST(RecordReaderTest, LenientReadingAndWhatEndsATile) {
    // The capture has to exist before the tile is read, because the line looked for below is
    // logged during reading.
    engine::LogCapture log(true);
    // A bad type stays StartTile; an obstacle without a type is left out and the next one kept.
    auto tile = RETileData::CreateFromJSONText(
        R"({"Name":"T","Type":"Nope","CameraEffect":"shake","Obstacles":[{"speed":1},{"type":"BENCH","locationNodes":["1,0,2"],"hitSound":"WOOD","idleSound":"NOPE","animation":""},{"type":"POND"}]})");
    EXPECT_EQ(tile->Type(), enCellType::StartTile);
    EXPECT_EQ(tile->CameraEffect, "shake");
    // Three obstacles go in and only the BENCH stays: the entry without a type and the POND entry
    // are both left out, and neither ends the tile.
    ASSERT_EQ(tile->Obstacles.size(), 1u);
    const auto& o = *tile->Obstacles[0];
    EXPECT_EQ(o.ObsType(), KDObstacleType::BENCH);
    ExpectNear(o.EndPosition(), {1, 0, 2}, "one node is both ends");
    // WOOD is a valid hit sound, but the idle sound beside it names nothing, and that resets both.
    EXPECT_EQ(o.HitSound(), KDObstacleDefinition::HitSound::DEFAULT) << "both sounds fall back together";
    // An empty animation text reads as DEFAULT, whereas a newly made obstacle starts with
    // HIT_LARGE.
    EXPECT_EQ(o.AnimationOverride(), KDObstacleDefinition::AnimationType::DEFAULT);
    bool logged = false;
    for (const auto& l : log.lines())
        logged |= l.message.find("\"T\" obstacle 0 left out") != std::string::npos;
    EXPECT_TRUE(logged);

    // A coin row or a curve whose position is not three numbers ends the tile.
    EXPECT_THROW(RETileData::CreateFromJSONText(R"({"Name":"T","CoinSetData":[{"Position":"1,2"}]})"),
                 std::runtime_error);
    EXPECT_THROW(RETileData::CreateFromJSONText(R"({"Name":"T","CoinCurveData":[{"Position":"x"}]})"),
                 std::runtime_error);
    // The JSON library's own parse error is not a std::runtime_error, so the reader has to turn it
    // into one for callers that catch only that type.
    EXPECT_THROW(RETileData::CreateFromJSONText("not json"), std::runtime_error);

    // A power-up whose type names nothing keeps its position and chance.
    REPowerupData p(nlohmann::json::parse(
        R"({"type":"Nope","chance":"50","location":"0,0.5,3","UseGlobalChance":"False"})"));
    EXPECT_EQ(p.PowType(), PowerUpType::Invincibility);
    EXPECT_FLOAT_EQ(p.SpawnChance(), 50.0f);
    ExpectNear(p.Position(), {0, 0.5f, 3}, "power-up");
    EXPECT_FALSE(p.UseGlobalChance());
}

// An area name the editor does not know leaves the segment's area at Anywhere; every other value
// of the record is still read, its editor-only mark too, so the segment it writes back (to the
// server and into a test run's documents) keeps that mark and the run still leaves it out.
TEST(RecordReaderTest, ASegmentInAnUnknownAreaKeepsEveryOtherValue) {
    auto t1 = std::make_shared<RETileData>();
    t1->Name = "T1";
    LevelData::TileTable runTiles;
    // The run looks up a segment's tiles by name in this table, so the key must equal the tile's
    // name. The entry comes from the editor's own text, as it would in a test run.
    runTiles["T1"] = LevelData::ReadTiles(TilesDocument({t1->ConstructJSONString()}))[0];
    // Both values of the mark are tried: the unknown area must neither clear a mark that was set
    // nor set one that was not.
    for (const bool dev : {true, false}) {
        engine::LogCapture log(true);
        const std::string text = std::string(R"({"Name":"Loop","ShouldTest":"True","EditorDev":")") +
                                 (dev ? "True" : "False") +
                                 R"(","MaxPolyCount":120,"location":"Moon","Tiles":["T1"],)"
                                 R"("MinSpawnDistance":"0.3","MaxSpawnDistance":"0.5"})";
        auto seg = RESegmentInstance::CreateFromJSONNode(
            nlohmann::json::parse(text), "", [&](const std::string& n) { return n == "T1" ? t1 : nullptr; });
        EXPECT_EQ(seg->Name(), "Loop");
        EXPECT_EQ(seg->MaxPolyCount(), 120);
        EXPECT_TRUE(seg->ShouldTest());
        EXPECT_EQ(seg->SegmentLocation(), SegmentSpawnLoc::Anywhere);
        EXPECT_EQ(seg->IsEditorDevVersion(), dev);
        EXPECT_FLOAT_EQ(seg->MinSpawn(), 0.3f);
        EXPECT_FLOAT_EQ(seg->MaxSpawn(), 0.5f);
        ASSERT_EQ(seg->Tiles().size(), 1u);
        EXPECT_TRUE(log.Contains("\"Moon\"", engine::LogType::Warning)) << "the designer is told";

        const std::string written =
            R"({"Version":1,"Level":"default","Segments":[)" + seg->ConstructJSONString() + "]}";
        auto lists = LevelData::ReadSegments(written, &runTiles, true);
        size_t held = 0;
        for (const auto& [loc, list] : lists) held += list.size();
        // A segment at Anywhere goes into the list of each area, so a playable one is counted once
        // per list and the sum equals the number of lists. A marked one is in none, and the sum is
        // 0.
        EXPECT_EQ(held, dev ? 0u : lists.size())
            << (dev ? "left out of the run" : "in every list of the run");
    }
}

TEST(RecordOperationsTest, DirtyFlagsCopiesAndTileOrder) {
    RETileData tile;
    // A new record counts as unsaved. The flag is cleared by hand so that the next checks see only
    // what their own call does.
    EXPECT_TRUE(tile.IsDirty());
    tile.SetIsDirty(false);
    tile.SetType(enCellType::StartTile);
    EXPECT_FALSE(tile.IsDirty()) << "the same type changes nothing";
    RECoinSetData stranger;
    EXPECT_FALSE(tile.RemoveCoinSet(&stranger));
    EXPECT_TRUE(tile.IsDirty()) << "removing what the list lacks still marks the tile";

    REObstacleData o;
    o.SetScale(2.0f);
    o.CreateNewCoinSet();
    REObstacleData copy(o);
    EXPECT_FLOAT_EQ(copy.Scale(), 2.0f);
    // Copying an obstacle takes its values, such as the scale, but not its coin rows.
    EXPECT_TRUE(copy.CoinSetData().empty());
    EXPECT_NE(o.ConstructJSONString().find("\"scale\":2"), std::string::npos);
    // Scale is written but not taken back: the text says 2 and the record read from it has 1. A
    // scale set in the editor therefore lasts only as long as the record.
    EXPECT_FLOAT_EQ(REObstacleData(nlohmann::json::parse(o.ConstructJSONString())).Scale(), 1.0f);
    // A move of a millionth is treated as no change, so the setter answers false, as it does for
    // the NaN speed below.
    EXPECT_FALSE(o.SetStartPosition({0.000001f, 0.0f, 0.0f}));
    EXPECT_FALSE(o.SetSpeed(std::numeric_limits<float>::quiet_NaN()));

    auto a = std::make_shared<RETileData>(), b = std::make_shared<RETileData>(),
         c = std::make_shared<RETileData>();
    a->Name = "A";
    b->Name = "B";
    c->Name = "C";
    RESegmentInstance s;
    for (auto& t : {a, b, c}) s.AddTileToSegment(t);
    // Cleared after the tiles were added, so the flag checks below start from a clean segment.
    s.SetIsDirty(false);
    s.SetName("Renamed");
    EXPECT_FALSE(s.IsDirty()) << "renaming does not mark the segment";
    // The tile is already first, so nothing moves and the segment stays clean. Moving the second
    // tile up does change the order and marks it.
    s.MoveTileUpList(a.get());
    EXPECT_FALSE(s.IsDirty());
    s.MoveTileUpList(b.get());
    EXPECT_TRUE(s.IsDirty());
    // This compares pointers: the segment shares the tile objects it was given and does not hold
    // copies.
    EXPECT_EQ(s.Tiles()[0], b);
    s.SetMinSpawn(std::numeric_limits<float>::infinity());
    // The infinite distance was refused, so the value is still the 0 of a new segment.
    EXPECT_FLOAT_EQ(s.MinSpawn(), 0.0f);

    // The server's key names a segment; unknown tiles are skipped with a log line.
    engine::LogCapture log(true);
    auto read = RESegmentInstance::CreateFromJSONNode(
        nlohmann::json::parse(
            R"({"Name":"Old","location":"Park2","ShouldTest":"True","Tiles":["A","X","C"]})"),
        "Key", [&](const std::string& n) { return n == "A"   ? a
                                                  : n == "C" ? c
                                                             : nullptr; });
    EXPECT_EQ(read->Name(), "Key");
    EXPECT_EQ(read->SegmentLocation(), SegmentSpawnLoc::Park2);
    EXPECT_TRUE(read->ShouldTest());
    // Of A, X and C only X has no tile. It is skipped, and the other two remain.
    ASSERT_EQ(read->Tiles().size(), 2u);
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
