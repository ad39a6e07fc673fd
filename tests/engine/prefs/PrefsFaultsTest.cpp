// A store file that cannot be opened or written, on the real file system: a full disk (a file-size
// limit), a read-only folder, a busy or unreadable file, a folder that cannot be created. The file
// is kept exactly as it was, the store plays on from memory, and once the fault is gone the next
// save writes what was held back. Only a damaged file is moved aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestSupport.h"

using engine::Prefs;

namespace {

// What another process reads from the file, -1 when it cannot.
int Committed(const std::string& file, const std::string& key) {
    int value = -1;
    return test::CommittedInt(file, key, value) ? value : -1;
}

int AsideFiles(const std::string& dir) {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

void Seed(const std::string& file) {
    ASSERT_TRUE(Prefs::OpenFile(file));
    Prefs::SetInt("Coins", 46000);
    Prefs::SetString("name", "kept");
    ASSERT_TRUE(Prefs::Save());
    Prefs::UseMemory();
}

// One fault: imposed before the store opens its file, lifted before a later save.
struct Fault {
    const char* name;
    std::function<bool(const std::string& dir, const std::string& file)> impose;  // false: not possible here
    std::function<void(const std::string& dir, const std::string& file)> lift;
    bool valuesRead;   // the file's values still reach memory
    bool writesLater;  // a save after the fault is gone reaches the file
};

// Held by the child between imposing and lifting a fault.
std::optional<test::FullDisk> g_full;
sqlite3* g_holder = nullptr;  // another connection holding the file for itself

TEST(PrefsFaultsTest, AFileThatCannotBeOpenedIsKeptAndWrittenOnceTheFaultIsGone) {
    const Fault faults[] = {
        {"full disk",
         [](const std::string&, const std::string&) {
             g_full.emplace(0);
             return true;
         },
         [](const std::string&, const std::string&) { g_full.reset(); }, true, true},
        {"read-only folder",
         [](const std::string& dir, const std::string&) {
             return test::ObeyFilePermissions() && chmod(dir.c_str(), 0555) == 0 &&
                    !std::ofstream(dir + "/probe").is_open();
         },
         [](const std::string& dir, const std::string&) { chmod(dir.c_str(), 0755); }, true, true},
        {"busy file",
         [](const std::string&, const std::string& file) {
             return sqlite3_open(file.c_str(), &g_holder) == SQLITE_OK &&
                    sqlite3_exec(g_holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
         },
         [](const std::string&, const std::string&) {
             sqlite3_exec(g_holder, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(g_holder);
         },
         true, true},
        // Its values never reached memory, so nothing of this run may replace them.
        {"unreadable file",
         [](const std::string&, const std::string& file) {
             return test::ObeyFilePermissions() && chmod(file.c_str(), 0) == 0 &&
                    !std::ifstream(file).is_open();
         },
         [](const std::string&, const std::string& file) { chmod(file.c_str(), 0644); }, false, false},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        test::TempDir data;
        const std::string file = data.File("prefs.db");
        Seed(file);
        test::TempDir results;
        const std::string report = results.File("report.txt");
        // In a child: the file-size limit and the dropped permissions stay there.
        int status = test::InChild([&] {
            std::ostringstream out;
            if (!f.impose(data.path(), file)) {
                std::ofstream(report) << "skip\n";
                return 0;
            }
            engine::LogCapture log;
            out << "opened " << Prefs::OpenFile(file) << "\n";
            out << "coins " << Prefs::GetInt("Coins", 0) << "\n";
            out << "name " << Prefs::GetString("name", "-") << "\n";
            out << "problem " << !Prefs::saveProblem().empty() << "\n";
            Prefs::SetInt("Coins", Prefs::GetInt("Coins", 0) + 50);
            out << "saved " << Prefs::Save() << "\n";
            f.lift(data.path(), file);
            out << "savedLater " << Prefs::Save() << "\n";
            out << "problemLater " << !Prefs::saveProblem().empty() << "\n";
            out << "logged " << log.Contains("Prefs: cannot save to " + file, engine::LogType::Error) << "\n";
            out << "movedAside " << log.Contains("moved it to") << "\n";
            Prefs::UseMemory();
            std::ofstream(report) << out.str();
            return 0;
        });
        ASSERT_EQ(status, 0);
        std::map<std::string, std::string> r;
        std::istringstream lines(test::ReadFile(report));
        for (std::string k, v; lines >> k && std::getline(lines >> std::ws, v);) r[k] = v;
        if (r.count("skip")) {
            std::printf("[ SKIPPED  ] %s: not possible on this system\n", f.name);
            continue;
        }
        EXPECT_EQ(r["opened"], "0");
        EXPECT_EQ(r["coins"], f.valuesRead ? "46000" : "0");
        EXPECT_EQ(r["name"], f.valuesRead ? "kept" : "-");
        EXPECT_EQ(r["problem"], "1") << "the game is told that progress is not being saved";
        EXPECT_EQ(r["saved"], "0");
        EXPECT_EQ(r["logged"], "1");
        EXPECT_EQ(r["movedAside"], "0");
        EXPECT_EQ(AsideFiles(data.path()), 0);
        EXPECT_EQ(r["savedLater"], f.writesLater ? "1" : "0");
        EXPECT_EQ(r["problemLater"], f.writesLater ? "0" : "1");
        EXPECT_EQ(Committed(file, "Coins"), f.writesLater ? 46050 : 46000);
    }
}

TEST(PrefsFaultsTest, AFolderThatCannotBeCreatedIsNotReportedAsAMovedFile) {
    engine::LogCapture log;
    const std::string file = "/proc/no-such-folder/data/prefs.db";
    EXPECT_FALSE(Prefs::OpenFile(file));
    EXPECT_FALSE(Prefs::saveProblem().empty());
    Prefs::SetInt("Coins", 5);
    EXPECT_EQ(Prefs::GetInt("Coins"), 5) << "play goes on from memory";
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(
        log.Contains("Prefs: cannot save to " + file + " (cannot create the folder", engine::LogType::Error));
    EXPECT_FALSE(log.Contains("moved it to"));
    EXPECT_FALSE(log.Contains("corrupt"));
    Prefs::UseMemory();
    EXPECT_TRUE(Prefs::saveProblem().empty());
}

TEST(PrefsFaultsTest, ADiskFillingUpMidwayHoldsSavesBackUntilThereIsRoomAgain) {
    test::TempDir data;
    const std::string file = data.File("prefs.db");
    Seed(file);
    ASSERT_TRUE(Prefs::OpenFile(file));
    engine::LogCapture log;
    {
        test::FullDisk full;
        Prefs::SetInt("Coins", 46750);
        // Enough to need new pages of the file.
        for (int i = 0; i < 200; ++i) Prefs::SetString("mission" + std::to_string(i), std::string(100, 'x'));
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::saveProblem().empty());
        Prefs::DeleteKey("name");
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("Coins"), 46750);
    }
    EXPECT_EQ(Committed(file, "Coins"), 46000) << "the file holds its last good save";
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << "a lasting fault is logged once";
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::saveProblem().empty());
    EXPECT_TRUE(log.Contains("works again"));
    Prefs::UseMemory();
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::GetInt("Coins"), 46750);
    EXPECT_EQ(Prefs::GetString("mission199"), std::string(100, 'x'));
    EXPECT_FALSE(Prefs::HasKey("name"));
    EXPECT_EQ(AsideFiles(data.path()), 0);
    Prefs::UseMemory();
}

}  // namespace
