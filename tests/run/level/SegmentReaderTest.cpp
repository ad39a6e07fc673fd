/*
 * Covers the path from a segments document to the table that KDSegmentManager draws from. The
 * first group calls ReadSegments directly with a small tile table and checks the filing by
 * location, the flags, the reported faults and the test-run filter. The second group goes through
 * the loader components, which fetch the document by name, resolve its tile names against the
 * tiles loaded before it and replace the manager's table. Faulty documents throw LevelDataError,
 * while segments left without tiles are only dropped with a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/REMain.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "foundation/io/QVFile.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/LevelDataReader.h"
#include "run/level/QVSegmentLoader.h"
#include "run/level/QVTileLoader.h"
#include "tests/run/level/LevelTestSupport.h"
#include "tests/support/TestSupport.h"

using LevelData::ReadSegments;
using LevelData::SegmentLists;
using LevelData::TileTable;
using leveltest::Segment;
using leveltest::Segments;

namespace {

// Tiles with nothing but a name, keyed by that name; enough for segments to refer to, without
// running the tile reader.
TileTable TwoTiles() {
    TileTable t;
    for (const char* n : {"A", "B"}) {
        auto tile = std::make_shared<QVTile>();
        tile->Name = n;
        t.emplace(n, tile);
    }
    return t;
}

// Counts entries over all lists, so a segment filed under each of the nine locations gives 9 and
// one that was dropped gives 0.
size_t ListsHolding(const SegmentLists& lists, const std::string& name) {
    size_t n = 0;
    for (const auto& [loc, list] : lists)
        for (const auto& s : list)
            if (s->Name == name) ++n;
    return n;
}

TEST(SegmentReaderTest, FilesSegmentsByLocation) {
    TileTable tiles = TwoTiles();
    SegmentLists lists = ReadSegments(
        Segments(Segment("S", "City", R"("A","A")", "0.5", "0", "2") + "," + Segment("Any", "", R"("","B")")),
        &tiles, false);
    EXPECT_EQ(lists.size(), 9u);  // every location but Anywhere
    EXPECT_EQ(lists.count(SegmentSpawnLoc::Anywhere), 0u);

    // S is filed here by its location and Any because it has none; the list keeps the order of the
    // document.
    ASSERT_EQ(lists[SegmentSpawnLoc::City].size(), 2u);
    const auto& s = *lists[SegmentSpawnLoc::City][0];
    EXPECT_EQ(s.Name, "S");
    ASSERT_EQ(s.Definitions.size(), 2u);
    // This compares pointers, so the segment must hold the table's own tile and not a copy of it.
    EXPECT_EQ(s.Definitions[0], tiles["A"]);  // shared with the tile table, repeats kept
    EXPECT_EQ(s.Definitions[1], tiles["A"]);
    EXPECT_FLOAT_EQ(s.MinSpawnDistance, 0.5f);
    EXPECT_FLOAT_EQ(s.MaxSpawnDistance, 0.0f);
    EXPECT_FLOAT_EQ(s.TimeUntilNextAllowed, 2.0f);
    EXPECT_TRUE(s.CanUseSegment);
    EXPECT_EQ(ListsHolding(lists, "S"), 1u);

    // Without a location the segment stands in all nine lists; the empty tile name is skipped.
    EXPECT_EQ(ListsHolding(lists, "Any"), 9u);
    // S went to City only, so the first entry here is Any, left with tile B alone.
    EXPECT_EQ(lists[SegmentSpawnLoc::Tutorial][0]->Definitions.size(), 1u);

    for (const auto& [loc, list] : ReadSegments(Segments(""), &tiles, false)) EXPECT_TRUE(list.empty());
}

TEST(SegmentReaderTest, FlagsOfTheRecord) {
    TileTable tiles = TwoTiles();
    auto withEditorDev = [](const std::string& name, const std::string& value) {
        std::string s = Segment(name, "City", R"("A")");
        // The 19 characters are the length of "EditorDev":"False" with its quotes. The new value
        // brings its own quotes, so bare JSON values such as true and 5 can be tried too.
        s.replace(s.find(R"("EditorDev":"False")"), 19, R"("EditorDev":)" + value);
        return s;
    };
    SegmentLists lists =
        ReadSegments(Segments(withEditorDev("no", R"("no")") + "," + withEditorDev("FALSE", R"("FALSE")") +
                              "," + withEditorDev("True", "true") + "," + withEditorDev("Number", "5") +
                              "," +  // a faulty flag keeps the record
                              withEditorDev("Missing", R"("")")),
                     &tiles, false);
    // The flag is read leniently, so "no" counts as true and drops the segment, just as the bare
    // true does.
    EXPECT_EQ(ListsHolding(lists, "no"), 0u);
    EXPECT_EQ(ListsHolding(lists, "FALSE"), 1u);
    EXPECT_EQ(ListsHolding(lists, "True"), 0u);
    EXPECT_EQ(ListsHolding(lists, "Number"), 1u);
    EXPECT_EQ(ListsHolding(lists, "Missing"), 1u);
}

TEST(SegmentReaderTest, FaultsNameRecordAndKey) {
    TileTable tiles = TwoTiles();
    const std::string good = Segment("Good", "City", R"("A")");
    // Cuts a key and its value out of a record, together with the comma before it. The value ends
    // at the next comma, or at the closing brace for the last key. This works only for a key that
    // is not the first and whose value holds no comma.
    auto without = [](std::string s, const std::string& key) {
        size_t at = s.find("\"" + key + "\"");
        size_t end = s.find(',', at);
        if (end == std::string::npos) end = s.find('}', at);
        s.erase(at - 1, end - at + 1);
        return s;
    };
    struct Case {
        std::string record;
        const char* key;
    };
    // Locations must match a name exactly, so neither "city" nor the number 1 will do. A wrong
    // entry in Tiles is reported with its position, as in Tiles[1] for the 7 after "A". A
    // ShouldTest of 7 is a fault, whereas a number in EditorDev is tolerated.
    const Case cases[] = {
        {Segment("X", "city", R"("A")"), "location"},
        {Segment("X", "1", R"("A")"), "location"},
        {Segment("X", "City", R"("Nope")"), "Tiles[0]"},
        {Segment("X", "City", R"("A",7)"), "Tiles[1]"},
        {Segment("X", "City", R"("A")", "fast"), "MinSpawnDistance"},
        {Segment("X", "City", R"("A")", "0", "0", "nan"), "TimeUntilNextAllowed"},
        {without(Segment("X", "City", R"("A")"), "MinSpawnDistance"), "MinSpawnDistance"},
        {without(Segment("X", "City", R"("A")"), "MaxSpawnDistance"), "MaxSpawnDistance"},
        {without(Segment("X", "City", R"("A")"), "TimeUntilNextAllowed"), "TimeUntilNextAllowed"},
        {R"({"Name":"X","ShouldTest":7,"location":"City","Tiles":["A"],"MinSpawnDistance":0,"MaxSpawnDistance":0,"TimeUntilNextAllowed":0})",
         "ShouldTest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        try {
            // The good record comes first, so a correct report must name record 1, counted from
            // zero.
            ReadSegments(Segments(good + "," + c.record), &tiles, false);
            ADD_FAILURE() << "read without error";
        } catch (const LevelDataError& e) {
            EXPECT_EQ(e.record(), 1);
            EXPECT_EQ(e.key(), c.key) << e.what();
        }
    }
    // Bare numbers read like quoted ones.
    EXPECT_NO_THROW(ReadSegments(
        Segments(R"({"Tiles":["A"],"MinSpawnDistance":0.5,"MaxSpawnDistance":0,"TimeUntilNextAllowed":0})"),
        &tiles, false));
    // Tile names need a registered tile list reader.
    EXPECT_THROW(ReadSegments(Segments(good), nullptr, false), LevelDataError);
    // Segments has to be an array; an object in its place is refused even when it is empty.
    EXPECT_THROW(ReadSegments(R"({"Segments":{}})", &tiles, false), LevelDataError);
}

TEST(SegmentReaderTest, SegmentWithoutTilesIsDropped) {
    TileTable tiles = TwoTiles();
    engine::LogCapture log;
    // Empty has two blank tile names, which are skipped, and None has an empty list; both end up
    // with no tiles. An unknown tile name would throw instead.
    SegmentLists lists =
        ReadSegments(Segments(Segment("Empty", "City", R"("","")") + "," + Segment("None", "Park", "") + "," +
                              Segment("Kept", "City", R"("B")")),
                     &tiles, false);
    ASSERT_EQ(lists[SegmentSpawnLoc::City].size(), 1u);
    EXPECT_EQ(lists[SegmentSpawnLoc::City][0]->Name, "Kept");
    EXPECT_TRUE(lists[SegmentSpawnLoc::Park].empty());
    // The number in the warning is the position in the document, which lets a reader find the
    // record although it is in no list.
    EXPECT_TRUE(log.Contains("segment 0 (\"Empty\") has no tiles; dropped", engine::LogType::Warning));
    EXPECT_TRUE(log.Contains("segment 1 (\"None\") has no tiles; dropped", engine::LogType::Warning));
}

TEST(SegmentReaderTest, TestRunPlaysOnlyTheMarkedSegments) {
    TileTable tiles = TwoTiles();
    const std::string plain = Segment("Plain", "", R"("A")");
    auto marked = [](const std::string& name, const std::string& loc) {
        return Segment(name, loc, R"("A")", "0", "0", "0", "True");
    };

    // One marked City segment: City holds it, every other list is empty.
    SegmentLists lists = ReadSegments(Segments(plain + "," + marked("Marked", "City")), &tiles, true);
    ASSERT_EQ(lists[SegmentSpawnLoc::City].size(), 1u);
    EXPECT_EQ(lists[SegmentSpawnLoc::City][0]->Name, "Marked");
    for (const auto& [loc, list] : lists) {
        if (loc != SegmentSpawnLoc::City) {
            EXPECT_TRUE(list.empty()) << static_cast<int>(loc);
        }
    }

    // Marks only outside City, City2, Park and Park2 keep the normal lists.
    lists = ReadSegments(Segments(plain + "," + marked("Tut", "Tutorial")), &tiles, true);
    EXPECT_EQ(ListsHolding(lists, "Plain"), 9u);
    // The normal lists hold both Plain and the marked segment here.
    EXPECT_EQ(lists[SegmentSpawnLoc::Tutorial].size(), 2u);

    // Marks count only in a test run; a work-in-progress segment is dropped even when marked.
    lists = ReadSegments(Segments(plain + "," + marked("Marked", "Park")), &tiles, false);
    EXPECT_EQ(ListsHolding(lists, "Plain"), 9u);
    std::string dev = marked("Dev", "City");
    dev.replace(dev.find(R"("EditorDev":"False")"), 19, R"("EditorDev":"True")");
    lists = ReadSegments(Segments(plain + "," + dev), &tiles, true);
    EXPECT_EQ(ListsHolding(lists, "Dev"), 0u);
    EXPECT_EQ(ListsHolding(lists, "Plain"), 9u);
}

// --- the loader component

struct Loaders {
    // Both components must exist before a Load call, since without its loader a segment load does
    // nothing.
    Loaders() {
        auto* obj = engine::SceneObject::Create("level");
        obj->AddComponent<QVTileLoader>();
        obj->AddComponent<QVSegmentLoader>();
    }
};

// Load is later given only the last part of the path: "JSON/LevelData/Tiles" is loaded as "Tiles".
void AddResource(const std::string& path, const std::string& text) {
    engine::Resources::Add(path, std::make_shared<engine::TextAsset>(text));
}

TEST(SegmentLoaderTest, LoadsAgainWithoutResetAndKeepsTheTableOnAFault) {
    Loaders loaders;
    AddResource("JSON/LevelData/Tiles", leveltest::kTwoTiles);
    // Tiles go first, because the segment load looks up their names.
    QVTileLoader::Load("Tiles");

    AddResource("JSON/LevelData/First", Segments(Segment("One", "City", R"("A")")));
    QVSegmentLoader::Load("First");
    ASSERT_EQ(KDSegmentManager::Segments.size(), 9u);
    ASSERT_EQ(KDSegmentManager::Segments[SegmentSpawnLoc::City].size(), 1u);
    // Loading only stores the lists; the sorting is left to AddSegments.
    EXPECT_FALSE(KDSegmentManager::HasSortedLists);

    KDSegmentManager::AddSegments(0);
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    KDSegmentManager::AddSegments(1);
    EXPECT_TRUE(KDSegmentManager::HasSortedLists);

    // A second load replaces the table and asks for a new sort.
    AddResource("JSON/LevelData/Second", Segments(Segment("Two", "Park", R"("B")")));
    QVSegmentLoader::Load("Second");
    // City held One before, so its being empty shows that the tables are replaced and not merged.
    EXPECT_TRUE(KDSegmentManager::Segments[SegmentSpawnLoc::City].empty());
    ASSERT_EQ(KDSegmentManager::Segments[SegmentSpawnLoc::Park].size(), 1u);
    EXPECT_FALSE(KDSegmentManager::HasSortedLists);

    // A faulty document leaves the table as the last good load made it.
    AddResource("JSON/LevelData/Bad",
                Segments(Segment("Three", "City", R"("A")") + "," + Segment("Four", "City", R"("Nope")")));
    EXPECT_THROW(QVSegmentLoader::Load("Bad"), LevelDataError);
    // Three was a valid City segment ahead of the faulty record. It must not show up, so the new
    // lists may be stored only after the whole document has been read.
    EXPECT_TRUE(KDSegmentManager::Segments[SegmentSpawnLoc::City].empty());
    EXPECT_EQ(KDSegmentManager::Segments[SegmentSpawnLoc::Park][0]->Name, "Two");
    EXPECT_THROW(QVSegmentLoader::Load("Missing"), LevelDataError);

    KDSegmentManager::EditorReset();
    EXPECT_TRUE(KDSegmentManager::Segments.empty());
    EXPECT_TRUE(KDSegmentManager::SortedSegments.empty());
}

TEST(SegmentLoaderTest, TestRunReadsTheEditorsInMemoryDocuments) {
    Loaders loaders;
    // Set before loading, as it changes two things: where the documents come from, and whether
    // ShouldTest marks count.
    REMain::IsInTestingMode = true;
    Quorvel::IO::QVFile::WriteAllText("tempeditorfile_tiles.json", leveltest::kTwoTiles);
    Quorvel::IO::QVFile::WriteAllText("tempeditorfile_segments.json",
                                      Segments(Segment("Plain", "", R"("A")") + "," +
                                               Segment("Marked", "Park", R"("B")", "0", "0", "0", "True")));
    // No resource was added under these names. In testing mode they lead to the two files written
    // above.
    QVTileLoader::Load("ServerData_tiles");
    QVSegmentLoader::Load("ServerData_segments");
    ASSERT_EQ(KDSegmentManager::Segments[SegmentSpawnLoc::Park].size(), 1u);
    // B was marked for Park, one of the areas where a mark switches the filter on, so Plain is
    // gone from Park and City alike.
    EXPECT_EQ(KDSegmentManager::Segments[SegmentSpawnLoc::Park][0]->Name, "Marked");
    EXPECT_TRUE(KDSegmentManager::Segments[SegmentSpawnLoc::City].empty());
}

TEST(SegmentLoaderTest, NoLoaderMeansNoLoad) {
    AddResource("JSON/LevelData/Segs", Segments(""));
    // The document exists but no loader component does, so the call returns without storing even
    // the empty lists, and without throwing.
    QVSegmentLoader::Load("Segs");
    EXPECT_TRUE(KDSegmentManager::Segments.empty());
}

}  // namespace
