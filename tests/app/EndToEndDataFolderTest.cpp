// The data folder in trouble, through the game's executable: a full disk, a folder that cannot be
// created, a read-only folder during a purchase, and a second copy of the game on the same folder.
// Nothing saved before is lost, the player is told, and what was paid for arrives.
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "tests/app/EndToEndSupport.h"

#ifdef GAME_PATH
namespace {

std::optional<test::FullDisk> g_fullDisk;  // set in the child that starts the game

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

int AsideFiles(const test::TempDir& data) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(data.path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

TEST(EndToEndDataFolder, WhenNothingCanBeSavedTheSaveIsKeptAndThePlayerIsToldOnce) {
    struct Case {
        const char* name;
        std::function<bool()> fault;
        const char* dataDir;  // instead of the seeded folder ("" keeps it)
        const char* bank;     // what the game plays with
    };
    const Case cases[] = {
        {"full disk", [] { return g_fullDisk.emplace(0), true; }, "", "46000"},
        {"a folder that cannot be created", [] { return true; }, "/proc/no-such-folder/catrunner", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data, elsewhere;
        e2e::SeedPlayer(data, [] { SaveData::SetCoins(46000); });
        const std::string dir = *c.dataDir ? std::string(" --data-dir ") + c.dataDir : "";
        // The notice comes over the title at once; its OK button closes it.
        e2e::Played played =
            e2e::PlayUnder(c.fault, data, elsewhere, "--frames 80" + dir, "20 tap ButtonOk\n");
        ASSERT_EQ(played.status, 0) << played.log;
        EXPECT_TRUE(played.everyTapFound()) << played.log;
        EXPECT_EQ(played.summary["bank"], c.bank);
        EXPECT_TRUE(played.logged("Prefs: cannot save to ")) << played.log;
        EXPECT_FALSE(played.logged("moved it to")) << played.log;
        EXPECT_EQ(Count(played.log, "SaveProblemNotice: telling the player"), 1) << "told once";
        EXPECT_EQ(AsideFiles(data), 0);
        // With room again, the next start has the coins saved before.
        e2e::Played next = e2e::Play(data, "--frames 20");
        EXPECT_EQ(next.summary["bank"], "46000");
        EXPECT_FALSE(next.logged("SaveProblemNotice: "));
    }
}

// A store charges a purchase whatever the state of the device; the game completes it only once
// its award is on disk, so the store delivers it again to the next start, which keeps it.
TEST(EndToEndDataFolder, APurchaseMadeWhileTheFolderIsReadOnlyArrivesOnTheNextStart) {
    test::TempDir data, elsewhere, storeSide;
    e2e::SeedPlayer(data, [] { SaveData::SetCoins(100); });
    const std::string store = " --set services.store_file=" + storeSide.File("store.json");
    ASSERT_EQ(chmod(data.path().c_str(), 0555), 0);
    const std::string script =
        "20 tap ButtonOk\n"
        "60 tap MenuMain2/MenuMain2Panel/BottomPanel/Shop\n"
        "120 tap MoreCoins\n"
        "180 tap coinBtn2\n"
        "# the box that says the purchase could not be saved\n"
        "220 tap ButtonOk\n";
    e2e::Played first =
        e2e::PlayUnder(test::ObeyFilePermissions, data, elsewhere, "--frames 260" + store, script);
    chmod(data.path().c_str(), 0755);
    if (first.status == -2) GTEST_SKIP() << "the superuser cannot be made to obey file permissions here";
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_TRUE(first.everyTapFound()) << first.log;
    EXPECT_EQ(first.summary["bank"], "40100") << "the player has it while the game runs";
    EXPECT_TRUE(first.logged("IAP: the award of 'drovelcoins2'")) << first.log;
    EXPECT_TRUE(std::filesystem::exists(storeSide.File("store.json"))) << "unfinished, on the store's side";
    e2e::WithPrefs(data, [] { EXPECT_EQ(SaveData::Coins(), 100); });

    e2e::Played second = e2e::Play(data, "--frames 20" + store);
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_EQ(second.summary["bank"], "40100");
    EXPECT_FALSE(std::filesystem::exists(storeSide.File("store.json"))) << "completed";
    e2e::Played third = e2e::Play(data, "--frames 20" + store);
    EXPECT_EQ(third.summary["bank"], "40100") << "delivered once";
    e2e::WithPrefs(data, [] { EXPECT_EQ(SaveData::Coins(), 40100); });
}

TEST(EndToEndDataFolder, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstHasEnded) {
    test::TempDir data;
    e2e::SeedPlayer(data, [] { SaveData::SetCoins(46000); });
    e2e::Child first({GAME_PATH, "--headless", "--resources", test::SourcePath("resources"), "--data-dir",
                      data.path(), "--frames", "100000000"},
                     data.File("first.log"));
    ASSERT_TRUE(first.WaitForOutput("OnInitialized: PASS")) << first.output();

    e2e::Played second = e2e::Play(data, "--frames 20");
    EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 3) << second.log;
    EXPECT_TRUE(
        second.logged("game: another copy of the game is already running on the data folder " + data.path()))
        << second.log;
    EXPECT_TRUE(second.summary.empty()) << "it never started";

    // Killed, not closed: the system lets go of its lock.
    first.Kill();
    e2e::Played third = e2e::Play(data, "--frames 20");
    ASSERT_EQ(third.status, 0) << third.log;
    EXPECT_EQ(third.summary["bank"], "46000");
}

}  // namespace
#endif
