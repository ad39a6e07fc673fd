/*
 * Pins down how single values in level documents are read: numbers, flags, vectors, enum names and
 * coin lists. Most checks pair accepted texts with refused ones, where refusal means a
 * LevelDataError rather than a default value. The last test covers a text pass that removes empty
 * elements from coin lists, working on the document as a string and leaving the rest of it
 * unchanged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "run/level/LevelDataReader.h"
#include "run/level/QVSegmentLoader.h"
#include "run/level/QVTileLoader.h"

using namespace LevelData;

namespace {

struct NumberCase {
    const char* text;
    std::optional<float> value;  // none: refused
};

TEST(LevelValueTest, NumbersAreLocaleFreeAndStrict) {
    // The whole text must be a number: a leading space, trailing letters or a decimal comma refuse
    // it. So does a value beyond the float range, as 1e39 is above the largest float of about
    // 3.4e38.
    const NumberCase cases[] = {
        {"35", 35.0f},          {"-1.5", -1.5f},       {"+2", 2.0f},           {"0.45", 0.45f},
        {"1E-05", 1e-05f},      {"2.5e1", 25.0f},      {".5", 0.5f},           {"1,5", std::nullopt},
        {"1.5x", std::nullopt}, {" 1", std::nullopt},  {"", std::nullopt},     {"+-1", std::nullopt},
        {"nan", std::nullopt},  {"inf", std::nullopt}, {"1e39", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_FLOAT_EQ(ParseNumber(c.text), *c.value);
        } else {
            EXPECT_THROW(ParseNumber(c.text), LevelDataError);
        }
    }
    EXPECT_EQ(ParseInteger("+6"), 6);
    EXPECT_THROW(ParseInteger("6.5"), LevelDataError);
    // Too large for a 32-bit int, whose maximum is 2147483647; it is refused instead of wrapped or
    // clamped.
    EXPECT_THROW(ParseInteger("99999999999"), LevelDataError);
}

// Both readers ignore case and surrounding spaces. They differ on other words: the strict one
// throws on "yes", while the lenient one takes "no" and "0" as true because only the word false
// turns it off.
TEST(LevelValueTest, FlagsStrictAndLenient) {
    EXPECT_TRUE(ParseStrictFlag("True"));
    EXPECT_TRUE(ParseStrictFlag("  TRUE "));
    EXPECT_FALSE(ParseStrictFlag("false"));
    EXPECT_THROW(ParseStrictFlag("yes"), LevelDataError);
    EXPECT_THROW(ParseStrictFlag("1"), LevelDataError);

    EXPECT_FALSE(ParseLenientFlag("FALSE"));
    EXPECT_FALSE(ParseLenientFlag(" False "));
    EXPECT_TRUE(ParseLenientFlag("True"));
    EXPECT_TRUE(ParseLenientFlag("no"));  // any other text counts as true
    EXPECT_TRUE(ParseLenientFlag("0"));
}

TEST(LevelValueTest, VectorsTakeTheFirstThreeParts) {
    EXPECT_EQ(QVTileLoader::GetVectorFromString("1,2,3"), engine::Vector3(1, 2, 3));
    EXPECT_EQ(QVTileLoader::GetVectorFromString("-1.50,0.00,12.25"), engine::Vector3(-1.5f, 0, 12.25f));
    EXPECT_EQ(QVTileLoader::GetVectorFromString("1.00,2.00,3.00,4.00"), engine::Vector3(1, 2, 3));
    // The fourth part is never parsed, so it may hold anything.
    EXPECT_EQ(QVTileLoader::GetVectorFromString("1,2,3,junk"), engine::Vector3(1, 2, 3));
    // Each of the first three parts follows the strict number rules, so "1, 2, 3" fails on the
    // space before the 2, and "1,2," fails on its empty third part.
    for (const char* bad : {"1.00,2.00", "1,2,", "1,,3", "1,2,x", "", "1;2;3", "1, 2, 3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(QVTileLoader::GetVectorFromString(bad), LevelDataError);
    }
}

TEST(LevelValueTest, NameTablesWorkBothWaysAndCaseCounts) {
    EXPECT_EQ(QVTileLoader::GetTileTypeFromName("AreaTransition"), enCellType::AreaTransition);
    EXPECT_THROW(QVTileLoader::GetTileTypeFromName("run"), LevelDataError);
    EXPECT_THROW(QVTileLoader::GetTileTypeFromName("1"), LevelDataError);
    EXPECT_EQ(QVTileLoader::GetObstacleTypeFromName("RAMP_PINK_SMALL_UP"),
              KDObstacleType::RAMP_PINK_SMALL_UP);
    EXPECT_EQ(QVTileLoader::GetObstacleHitSoundFromName("WOOD"), KDObstacleDefinition::HitSound::WOOD);
    // Empty text is a valid name here and gives a default, Once for wrap modes and Anywhere for
    // spawn locations, while an unknown name throws.
    EXPECT_EQ(QVTileLoader::GetWrapModeFromName(""), WrapMode::Once);
    EXPECT_EQ(QVTileLoader::GetWrapModeFromName("PingPong"), WrapMode::PingPong);
    EXPECT_EQ(static_cast<int>(QVTileLoader::GetWrapModeFromName("Clamp")), 1);
    EXPECT_THROW(QVTileLoader::GetWrapModeFromName("pingpong"), LevelDataError);
    EXPECT_EQ(QVSegmentLoader::GetSpawnLocFromName(""), SegmentSpawnLoc::Anywhere);
    EXPECT_THROW(QVSegmentLoader::GetSpawnLocFromName("city"), LevelDataError);

    // Every name written for a value reads back as that value; Clamp is written as Once.
    for (int v = 0; v < kObstacleTypeCount; ++v) {
        auto t = static_cast<KDObstacleType>(v);
        // A value without a name would be written as empty text, so a gap in the name table stops
        // the test here with the number of the value.
        ASSERT_FALSE(EnumToName(t).empty()) << v;
        EXPECT_EQ(EnumFromName<KDObstacleType>(EnumToName(t)), t);
    }
    EXPECT_EQ(EnumToName(WrapMode::Clamp), "Once");
    // Writing a value outside the enum gives empty text and does not throw, unlike reading an
    // unknown name.
    EXPECT_EQ(EnumToName(static_cast<SegmentSpawnLoc>(42)), "");
}

TEST(LevelValueTest, EmptyCoinElementsOfOlderWritersAreDropped) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only surplus commas go; spaces stay. In [ "a" , , ] both commas are removed and the three
    // spaces around them remain. Commas inside quoted text or in an array nested in the coin list
    // are left alone, and CoinLocations counts only as a key, not as a value.
    const Case cases[] = {
        {R"({"CoinLocations":["1,2,3",,"4,5,6",]})", R"({"CoinLocations":["1,2,3","4,5,6"]})"},
        {R"({"CoinLocations":[,"1,2,3"]})", R"({"CoinLocations":["1,2,3"]})"},
        {R"({"CoinLocations":[,,]})", R"({"CoinLocations":[]})"},
        {R"({"CoinLocations" : [ "a" , , ]})", R"({"CoinLocations" : [ "a"   ]})"},
        // only coin lists, and never inside a text
        {R"({"Tiles":["A",,"B"]})", R"({"Tiles":["A",,"B"]})"},
        {R"({"Name":"CoinLocations","x":[1,,2]})", R"({"Name":"CoinLocations","x":[1,,2]})"},
        {R"({"CoinLocations":["a,,b",,]})", R"({"CoinLocations":["a,,b"]})"},
        {R"({"CoinLocations":[{"q":[1,,2]},,]})", R"({"CoinLocations":[{"q":[1,,2]}]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(DropEmptyCoinElements(c.in), c.out) << c.in;
}

}  // namespace
