/*
 * Checks QVFile as a store of texts found by their exact path string. A write replaces the earlier
 * text, and reading a path without an entry throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "foundation/io/QVFile.h"
#include "tests/support/TestSupport.h"

using Quorvel::IO::QVFile;

TEST(QVFileTest, SecondWriteReplacesTheFirstAndPathsAreCaseSensitive) {
    QVFile::WriteAllText("tempeditorfile_tiles.json", "first");
    QVFile::WriteAllText("tempeditorfile_tiles.json", "second");
    EXPECT_TRUE(QVFile::Exists("tempeditorfile_tiles.json"));
    EXPECT_EQ(QVFile::ReadAllText("tempeditorfile_tiles.json"), "second");
    EXPECT_FALSE(QVFile::Exists("TempEditorFile_tiles.json"));
    // A trailing space is enough to make it another path.
    EXPECT_FALSE(QVFile::Exists("tempeditorfile_tiles.json "));
}

TEST(QVFileTest, ReadingAPathNeverWrittenThrowsOutOfRange) {
    EXPECT_FALSE(QVFile::Exists("missing"));
    EXPECT_THROW(QVFile::ReadAllText("missing"), std::out_of_range);
}

TEST(QVFileTest, EntriesSurviveASceneLoad) {
    // Editor writes the entry while it is being loaded, and main, which writes nothing, is loaded
    // after it. The read at the end shows that the text does not go with its scene.
    engine::World::RegisterScene("Editor", [](engine::Scene&) {
        QVFile::WriteAllText("tempeditorfile_segments.json", "[{\"a\":1}]");
    });
    engine::World::RegisterScene("main", [](engine::Scene&) {});
    engine::World::LoadSceneImmediate("Editor");
    engine::World::LoadSceneImmediate("main");
    EXPECT_EQ(QVFile::ReadAllText("tempeditorfile_segments.json"), "[{\"a\":1}]");
}
