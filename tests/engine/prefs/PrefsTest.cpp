/*
 * Checks the key-value store behind static Prefs calls, first in memory and then against SQLite
 * files in a temporary directory. A file test opens the store, changes keys, calls Save and then
 * looks at the file by reopening it, or through test::CommittedInt while the store still has it
 * open. The store is shared by the whole process, so the file tests finish with UseMemory to leave
 * nothing open for the next test. Damage is covered too: a killed writer, a file of junk and rows
 * with NULL columns.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestSupport.h"

using engine::Prefs;

namespace {

TEST(PrefsTest, ValuesByKindWithDefaultsForMissingOrOtherKind) {
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "text");
    EXPECT_EQ(Prefs::GetInt("i"), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_EQ(Prefs::GetInt("missing", 3), 3);
    EXPECT_EQ(Prefs::GetInt("s", 4), 4) << "a key of another kind reads the default";
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    Prefs::SetString("i", "now text");  // one value per key
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    Prefs::DeleteKey("f");
    EXPECT_FALSE(Prefs::HasKey("f"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("s"));
}

TEST(PrefsTest, FileRoundTripKeepsOnlyWhatWasSaved) {
    test::TempDir dir;
    std::string file = dir.File("prefs.db");
    ASSERT_TRUE(Prefs::OpenFile(file));
    Prefs::SetInt("coins", 120);
    Prefs::SetString("name", "tab\tand \"quotes\" and ünïcode");
    Prefs::SetFloat("volume", 0.25f);
    ASSERT_TRUE(Prefs::Save());
    // The second save has to carry a removal as well as a new key. If saving only wrote the keys
    // present, "volume" would come back on reopening.
    Prefs::DeleteKey("volume");
    Prefs::SetInt("later", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::GetInt("coins"), 120);
    EXPECT_EQ(Prefs::GetString("name"), "tab\tand \"quotes\" and ünïcode");
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_EQ(Prefs::GetInt("later"), 1);
    Prefs::DeleteAll();
    Prefs::Save();
    Prefs::Close();
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::UseMemory();
}

TEST(PrefsTest, ApplicationPauseFocusLossAndQuitSave) {
    test::TempDir dir;
    std::string file = dir.File("prefs.db");
    // One round per event: 0 pauses, 1 loses focus, 2 quits. The value differs each time (1, 2,
    // 3), so a number left in the file by an earlier round cannot pass for a new save.
    for (int which = 0; which < 3; ++which) {
        ASSERT_TRUE(Prefs::OpenFile(file));
        Prefs::SetInt("k", which + 1);
        if (which == 0) engine::World::SendApplicationPause(true);
        if (which == 1) engine::World::SendApplicationFocus(false);
        if (which == 2) engine::World::SendApplicationQuit();
        Prefs::SetInt("after", 99);  // written after the event, not saved
        int k = 0, after = 0;
        EXPECT_TRUE(test::CommittedInt(file, "k", k) && k == which + 1) << "case " << which;
        EXPECT_FALSE(test::CommittedInt(file, "after", after)) << "case " << which;
        // The next round expects no "after" in the file, so the key goes before the store lets go
        // of it.
        Prefs::DeleteKey("after");
        Prefs::UseMemory();
    }
}

TEST(PrefsTest, ProcessKilledDuringSavesLosesNothingCommitted) {
    test::TempDir dir;
    std::string file = dir.File("prefs.db");
    // The child never leaves its loop, so it cannot fall through into the parent's checks; only
    // the signal ends it.
    pid_t pid = fork();
    if (pid == 0) {
        engine::Log::SetEcho(false);
        Prefs::OpenFile(file);
        Prefs::SetString("first", "kept");
        Prefs::Save();
        // Generation g writes g under every key, so a torn save would show mixed values.
        for (int g = 1;; ++g) {
            Prefs::SetInt("generation", g);
            for (int k = 0; k < 200; ++k) Prefs::SetInt("key" + std::to_string(k), g);
            Prefs::Save();
        }
    }
    // Kill it once a few generations are committed, whatever the machine's load.
    int seen = 0;
    // Waits for generation 3, but gives up after 1000 sleeps of 10 ms, about ten seconds, so a
    // stuck child cannot hang the test.
    for (int i = 0; i < 1000 && !(test::CommittedInt(file, "generation", seen) && seen >= 3); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // SIGKILL cannot be caught, so no handler or destructor in the child gets to finish a save.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child and makes sure it is gone before this process opens the same file.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::GetString("first"), "kept");
    // Which generation survives depends on when the kill landed. Zero is only the default, so g >
    // 0 proves one was read, and the 200 keys must then all match it.
    int g = Prefs::GetInt("generation", 0);
    EXPECT_GT(g, 0);
    for (int k = 0; k < 200; ++k) ASSERT_EQ(Prefs::GetInt("key" + std::to_string(k)), g) << "key" << k;
    Prefs::UseMemory();
}

TEST(PrefsTest, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    test::TempDir dir;
    std::string file = dir.File("prefs.db");
    {
        // The inner scope closes the stream, so the bytes are on file before OpenFile reads them.
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just bytes that a crash or a bad disk left behind";
        // The cast wraps past 255: all 256 byte values, zero included, then the first 44 again.
        for (int i = 0; i < 300; ++i) out << char(i);
    }
    engine::LogCapture log;
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_TRUE(log.Contains("could not be read", engine::LogType::Error));
    EXPECT_FALSE(Prefs::HasKey("anything"));
    Prefs::SetInt("fresh", 1);
    EXPECT_TRUE(Prefs::Save());
    bool aside = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("prefs.db.corrupt-") == 0) aside = true;
    EXPECT_TRUE(aside);
    Prefs::UseMemory();
}

TEST(PrefsTest, NullColumnsInAFileReadAsEmptyValuesAndARowWithoutKeyIsSkipped) {
    // A file another build or tool wrote, whose table allows NULL where this store never writes one.
    test::TempDir dir;
    std::string file = dir.File("prefs.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Values go in by column position. Kind 0 is read back below as an int and kind 2 as a
        // string.
        ASSERT_EQ(sqlite3_exec(
                      db,
                      "CREATE TABLE prefs (key TEXT, kind INTEGER, ivalue INTEGER, fvalue REAL, svalue TEXT);"
                      "INSERT INTO prefs VALUES (NULL, 0, 5, NULL, NULL);"
                      "INSERT INTO prefs VALUES ('name', 2, NULL, NULL, NULL);"
                      "INSERT INTO prefs VALUES ('coins', 0, NULL, NULL, NULL);"
                      "INSERT INTO prefs VALUES ('kept', 2, NULL, NULL, 'text');",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_TRUE(Prefs::HasKey("name"));
    // The row exists, so its NULL text reads as "" and not as the caller's default; likewise
    // "coins" gives 0, not -1.
    EXPECT_EQ(Prefs::GetString("name", "default"), "");
    EXPECT_EQ(Prefs::GetInt("coins", -1), 0);
    EXPECT_EQ(Prefs::GetString("kept"), "text");
    // The row with a NULL key must not turn up under the empty key.
    EXPECT_FALSE(Prefs::HasKey(""));
    Prefs::UseMemory();
}

}  // namespace
