/*
 * Pins down how SaveData maps its accessors onto entries in Prefs, and when a write reaches
 * memory, the store and the file. Three tables pair keys with getters and setters, so one loop can
 * check the rule for a whole kind of value: plain integers, guarded integers and flags. Tests
 * write through one side and read through the other, calling SaveData::Reset where a cached value
 * would hide what the store holds. Those about files open a database in a temporary directory and
 * inspect or reopen it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "foundation/utility/QVUtility.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"

using engine::Prefs;

namespace {

// Gives the scrambled form the store uses, both for keys and for the text of a check copy.
std::string S(const std::string& text) {
    return QVUtility::ScrambleStringFlip(text);
}

// Whether another process would find the key in the file: committed rows only.
bool Committed(const std::string& file, const std::string& key) {
    // A second connection does not see the open transaction of the one Prefs holds, which is what
    // makes an unflushed write show up as absent.
    sqlite3* db = nullptr;
    bool found = false;
    // Without the create flag a missing file fails to open and gives false, instead of leaving an
    // empty database behind.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // SQLITE_ROW means a match; the end of the result or an error both count as not found.
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        // The statement has to be finalized before the close, which would otherwise refuse with
        // SQLITE_BUSY. Finalizing null, after a failed prepare, does nothing.
        sqlite3_finalize(st);
    }
    // Also reached when the open failed, since SQLite usually hands out a handle even then and it
    // must be released.
    sqlite3_close(db);
    return found;
}

// A guarded integer takes two entries: the number under the scrambled key, and its scrambled text
// under the plain key. def is what a read gives when the two are missing or disagree.
struct GuardedCase {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
    int def;
};

// Built on first use and shared by the tests. The key strings are the stored names and need not
// resemble the accessor, as with "dblCoins" for CoinDoubler; changing one would orphan values
// already saved.
const std::vector<GuardedCase>& GuardedValues() {
    static const std::vector<GuardedCase> cases = {
        {"GemValue", SaveData::Gems, SaveData::SetGems, 5},
        {"tokenOneKey", SaveData::TokenOne, SaveData::SetTokenOne, 0},
        {"tokenTwoKey", SaveData::TokenTwo, SaveData::SetTokenTwo, 0},
        {"tokenThreeKey", SaveData::TokenThree, SaveData::SetTokenThree, 0},
        {"TotalRuns", SaveData::TotalRuns, SaveData::SetTotalRuns, 0},
        {"dblCoins", SaveData::CoinDoubler, SaveData::SetCoinDoubler, 0},
        {"EventDaysCompletedChristmas2016", SaveData::EventDaysCompleted, SaveData::SetEventDaysCompleted, 0},
    };
    return cases;
}

// A flag takes one entry, 1 or 0 under the scrambled key, with no check copy. def applies only
// while that entry is absent.
struct FlagCase {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
    bool def;
};

// The defaults matter as much as the keys: three entries start true, the first character and the
// two new-mission tags, and the rest start false.
const std::vector<FlagCase>& Flags() {
    static const std::vector<FlagCase> cases = {
        {"CharacterOneUnlocked", SaveData::CharacterOneUnlocked, SaveData::SetCharacterOneUnlocked, true},
        {"CharacterTwoUnlocked", SaveData::CharacterTwoUnlocked, SaveData::SetCharacterTwoUnlocked, false},
        {"CharacterThreeUnlocked", SaveData::CharacterThreeUnlocked, SaveData::SetCharacterThreeUnlocked,
         false},
        {"CharacterFourUnlocked", SaveData::CharacterFourUnlocked, SaveData::SetCharacterFourUnlocked, false},
        {"CharacterFiveUnlocked", SaveData::CharacterFiveUnlocked, SaveData::SetCharacterFiveUnlocked, false},
        {"CharacterSixUnlocked", SaveData::CharacterSixUnlocked, SaveData::SetCharacterSixUnlocked, false},
        {"CharacterSevenUnlocked", SaveData::CharacterSevenUnlocked, SaveData::SetCharacterSevenUnlocked,
         false},
        {"CharacterEightUnlocked", SaveData::CharacterEightUnlocked, SaveData::SetCharacterEightUnlocked,
         false},
        {"CharacterNineUnlocked", SaveData::CharacterNineUnlocked, SaveData::SetCharacterNineUnlocked, false},
        {"CharacterTenUnlocked", SaveData::CharacterTenUnlocked, SaveData::SetCharacterTenUnlocked, false},
        {"CharacterElevenUnlocked", SaveData::CharacterElevenUnlocked, SaveData::SetCharacterElevenUnlocked,
         false},
        {"CharacterTwelveUnlocked", SaveData::CharacterTwelveUnlocked, SaveData::SetCharacterTwelveUnlocked,
         false},
        {"Tweeted", SaveData::Tweeted, SaveData::SetTweeted, false},
        {"Facebooked", SaveData::Facebooked, SaveData::SetFacebooked, false},
        {"BoughtResourcePack", SaveData::BoughtResourcePack, SaveData::SetBoughtResourcePack, false},
        {"CompTut", SaveData::CompletedTutorial, SaveData::SetCompletedTutorial, false},
        {"CompletedResTutorial", SaveData::CompletedResTutorial, SaveData::SetCompletedResTutorial, false},
        {"ShowingNewMissionTag", SaveData::ShowingNewMissionTag, SaveData::SetShowingNewMissionTag, true},
        {"ShowingNewDailyMissionTag", SaveData::ShowingNewDailyMissionTag,
         SaveData::SetShowingNewDailyMissionTag, true},
        {"FirstOpen", SaveData::FirstOpen, SaveData::SetFirstOpen, false},
    };
    return cases;
}

// No default column: each of these reads 0 when its entry is missing.
struct PlainIntCase {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
};

// These are stored as a bare integer under the readable key, with neither scrambling nor a check
// copy.
const std::vector<PlainIntCase>& PlainInts() {
    static const std::vector<PlainIntCase> cases = {
        {"Helmet", SaveData::Helmet, SaveData::SetHelmet},
        {"SuperBoost", SaveData::SuperBoost, SaveData::SetSuperBoost},
        {"DeathRocket", SaveData::DeathRocket, SaveData::SetDeathRocket},
        {"CurrentCharacter", SaveData::CurrentCharacter, SaveData::SetCurrentCharacter},
        {"DoubleJump", SaveData::DoubleJump, SaveData::SetDoubleJump},
        {"DoubleScore", SaveData::DoubleScore, SaveData::SetDoubleScore},
        {"CoinBoost", SaveData::CoinBoost, SaveData::SetCoinBoost},
        {"Magnet", SaveData::Magnet, SaveData::SetMagnet},
        {"CoinMultiplier", SaveData::CoinMultiplier, SaveData::SetCoinMultiplier},
        {"TimeSlow", SaveData::TimeSlow, SaveData::SetTimeSlow},
        {"TripleValue", SaveData::TripleValue, SaveData::SetTripleValue},
        {"UnopenedBoxes", SaveData::UnopenedBoxes, SaveData::SetUnopenedBoxes},
        {"UnopenedMegaBoxes", SaveData::UnopenedMegaBoxes, SaveData::SetUnopenedMegaBoxes},
        {"FurthestDistance", SaveData::FurthestDistance, SaveData::SetFurthestDistance},
        {"MostCoins", SaveData::MostCoins, SaveData::SetMostCoins},
        {"TotalDistance", SaveData::TotalDistance, SaveData::SetTotalDistance},
        {"TotalCoins", SaveData::TotalCoins, SaveData::SetTotalCoins},
        {"TimesPlayed", SaveData::NumTimesPlayed, SaveData::SetNumTimesPlayed},
        {"Tutorial", SaveData::Tutorial, SaveData::SetTutorial},
        {"Rated", SaveData::AskedToRate, SaveData::SetAskedToRate},
        {"liktK", SaveData::FacebookLiked, SaveData::SetFacebookLiked},
        {"likfK", SaveData::TwitterLiked, SaveData::SetTwitterLiked},
    };
    return cases;
}

// Needs both an empty store and cleared caches, since a value cached by an earlier test would be
// returned in place of the default.
TEST(SaveDataTest, EmptyStoreReadsEveryDefault) {
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_FLOAT_EQ(SaveData::BestScore(), 0.0f);
    EXPECT_FLOAT_EQ(SaveData::Sensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(SaveData::Music(), 1.0f);
    EXPECT_FLOAT_EQ(SaveData::Sound(), 1.0f);
    EXPECT_EQ(SaveData::PrevEventDate(), "");
    EXPECT_EQ(SaveData::LastVideoGem(), "");
    for (const auto& c : PlainInts()) EXPECT_EQ(c.get(), 0) << c.key;
    for (const auto& c : GuardedValues()) EXPECT_EQ(c.get(), c.def) << c.key;
    for (const auto& c : Flags()) EXPECT_EQ(c.get(), c.def) << c.key;
}

// Writes through SaveData and looks in Prefs, so a key that is misspelt or shared by mistake shows
// up here.
TEST(SaveDataTest, PlainValuesLiveUnderTheirOwnKeys) {
    for (const auto& c : PlainInts()) {
        c.set(4);
        // The fallback of -1 differs from the written 4 and from the default 0, so a missing entry
        // cannot pass for a stored one.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 4) << c.key;
        SaveData::Reset();  // a cached value is read back from the store
        EXPECT_EQ(c.get(), 4) << c.key;
    }
    SaveData::SetSensitivity(0.25f);
    SaveData::SetMusic(0.5f);
    SaveData::SetSound(0.0f);
    SaveData::SetPrevEventDate("2026-12-24");
    SaveData::SetLastVideoGem("x");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sensitivity"), 0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Music"), 0.5f);
    // Zero is the value written, so the fallback is -1 to tell a stored 0 from no entry.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound", -1.0f), 0.0f);
    EXPECT_EQ(Prefs::GetString("PrevEventDate"), "2026-12-24");
    EXPECT_EQ(Prefs::GetString("LastVideoGem"), "x");
}

TEST(SaveDataTest, BestScoreIsStoredAsAWholeNumber) {
    struct Case {
        float written;
        int stored;
    };
    // The fraction is dropped toward zero, so -7.9 becomes -7 and not -8. Values beyond the int
    // range stop at its ends, and NaN becomes 0; a bare cast of either would be undefined.
    const Case cases[] = {
        {250.75f, 250},
        {-0.5f, 0},
        {-7.9f, -7},
        {1e12f, std::numeric_limits<int>::max()},
        {-1e12f, std::numeric_limits<int>::min()},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        SaveData::SetBestScore(c.written);
        // 12345 is none of the expected results, so a write that stored nothing fails even in the
        // cases that expect 0.
        EXPECT_EQ(Prefs::GetInt("BestScore", 12345), c.stored) << c.written;
        // The getter gives back the stored integer, not the float that was set: after 250.75 it
        // reads 250.
        EXPECT_FLOAT_EQ(SaveData::BestScore(), static_cast<float>(c.stored));
    }
}

TEST(SaveDataTest, FlagsLiveOnlyUnderTheScrambledKey) {
    for (const auto& c : Flags()) {
        // Writes the opposite of the default, so the read after the reset cannot succeed by
        // falling back to it.
        c.set(!c.def);
        EXPECT_EQ(Prefs::GetInt(S(c.key), -1), c.def ? 0 : 1) << c.key;
        // A flag must leave no trace under its readable name.
        EXPECT_FALSE(Prefs::HasKey(c.key)) << c.key;
        SaveData::Reset();
        EXPECT_EQ(c.get(), !c.def) << c.key;

        // Any number but 1 reads false, whatever the default.
        Prefs::SetInt(S(c.key), 2);
        // Drops any remembered value, so the read has to interpret the 2 that was just stored. For
        // a flag that defaults to true this shows that the default covers a missing entry, not an
        // odd number.
        SaveData::Reset();
        EXPECT_FALSE(c.get()) << c.key;
    }
}

// Each edit goes through Prefs with no SaveData::Reset in between, so a guarded read must notice
// that the store has changed even if it holds the value in memory. Writing 7 again before an edit
// restores a matching pair, so that one edit is tested at a time.
TEST(SaveDataTest, GuardedIntegersKeepACheckCopyAndReadTamperingAsTheDefault) {
    for (const auto& c : GuardedValues()) {
        // 7 is the default of none of the guarded values, so a real read and a fallback stay
        // distinguishable.
        c.set(7);
        EXPECT_EQ(Prefs::GetInt(S(c.key), -1), 7) << c.key;
        EXPECT_EQ(Prefs::GetString(c.key), S("7")) << c.key;
        EXPECT_EQ(c.get(), 7) << c.key;

        Prefs::SetInt(S(c.key), 9000);  // the integer edited
        EXPECT_EQ(c.get(), c.def) << c.key;
        c.set(7);
        // The text is well formed and unscrambles to 9000, but the integer still says 7; the
        // disagreement alone is enough to give the default.
        Prefs::SetString(c.key, S("9000"));  // the check copy edited
        EXPECT_EQ(c.get(), c.def) << c.key;
        c.set(7);
        Prefs::DeleteKey(c.key);  // the check copy removed
        EXPECT_EQ(c.get(), c.def) << c.key;
        // The number equals the stored integer, yet it is an integer entry where scrambled text is
        // expected, so it does not count as a check copy.
        Prefs::SetInt(c.key, 7);  // a check copy of the wrong kind
        EXPECT_EQ(c.get(), c.def) << c.key;

        // The sign must survive the trip through the text form as well.
        c.set(-12);  // the next write stores both entries afresh
        EXPECT_EQ(c.get(), -12) << c.key;
    }
}

TEST(SaveDataTest, CoinRiseWaitsForSaveCoinsAndFallIsWrittenAtOnce) {
    Prefs::SetInt("Coins", 100);
    // This first read loads the stored 100 into memory; SaveCoins writes nothing until such a read
    // has happened.
    EXPECT_EQ(SaveData::Coins(), 100);
    SaveData::SetCoins(150);
    EXPECT_EQ(SaveData::Coins(), 150);
    EXPECT_EQ(Prefs::GetInt("Coins"), 100) << "a rise stays in memory";
    SaveData::SaveCoins();
    EXPECT_EQ(Prefs::GetInt("Coins"), 150);

    SaveData::SetCoins(200);
    // 90 is below both the 200 in memory and the 150 in the store, so it is a fall by either
    // measure. The unsaved 200 never reaches the store.
    SaveData::SetCoins(90);
    EXPECT_EQ(Prefs::GetInt("Coins"), 90) << "a fall is written at once";
    EXPECT_EQ(SaveData::Coins(), 90);
}

// Coins must be read once before SaveCoins has any effect. Here the 500 was set without a read, so
// the stored 40 stays; code that adds coins should start from Coins(), as the restart test does.
TEST(SaveDataTest, SaveCoinsBeforeAnyReadWritesNothing) {
    Prefs::SetInt("Coins", 40);
    SaveData::SetCoins(500);
    SaveData::SaveCoins();
    EXPECT_EQ(Prefs::GetInt("Coins"), 40);
}

// For these three the first read wins until a setter or SaveData::Reset, unlike the gems and
// character flags tested further down, which follow changes in the store.
TEST(SaveDataTest, CachedValuesAreReadOnce) {
    Prefs::SetInt("Helmet", 2);
    Prefs::SetInt("Magnet", 3);
    // Writes the flag's scrambled entry directly, past the value CompletedTutorial remembers; the
    // second such call below therefore goes unnoticed.
    SaveData::SetBoolSecure("CompTut", true);
    EXPECT_EQ(SaveData::Helmet(), 2);
    EXPECT_EQ(SaveData::Magnet(), 3);
    EXPECT_TRUE(SaveData::CompletedTutorial());

    Prefs::SetInt("Helmet", 8);
    Prefs::SetInt("Magnet", 0);
    SaveData::SetBoolSecure("CompTut", false);
    EXPECT_EQ(SaveData::Helmet(), 2);
    EXPECT_EQ(SaveData::Magnet(), 3);
    EXPECT_TRUE(SaveData::CompletedTutorial());

    SaveData::SetHelmet(5);  // a write reaches both the cache and the store
    EXPECT_EQ(SaveData::Helmet(), 5);
    EXPECT_EQ(Prefs::GetInt("Helmet"), 5);
}

// A setter that flushes commits before it returns, so its value survives a process that ends
// without SaveAll. The others leave their write uncommitted until something commits it.
TEST(SaveDataTest, FlushingSettersCommitToTheFile) {
    struct Case {
        const char* name;
        std::function<void()> write;
        // For a guarded integer this is the plain key, where its check copy sits; for a flag it is
        // the scrambled key, the only one it has.
        std::string key;  // an entry the write makes
        bool flushes;
    };
    const std::vector<Case> cases = {
        {"TokenOne", [] { SaveData::SetTokenOne(1); }, "tokenOneKey", true},
        {"TokenTwo", [] { SaveData::SetTokenTwo(1); }, "tokenTwoKey", true},
        {"TokenThree", [] { SaveData::SetTokenThree(1); }, "tokenThreeKey", true},
        {"TotalRuns", [] { SaveData::SetTotalRuns(1); }, "TotalRuns", true},
        {"CoinDoubler", [] { SaveData::SetCoinDoubler(1); }, "dblCoins", true},
        {"EventDaysCompleted", [] { SaveData::SetEventDaysCompleted(1); }, "EventDaysCompletedChristmas2016",
         true},
        {"PrevEventDate", [] { SaveData::SetPrevEventDate("d"); }, "PrevEventDate", true},
        {"ShowingNewMissionTag", [] { SaveData::SetShowingNewMissionTag(false); }, S("ShowingNewMissionTag"),
         true},
        {"ShowingNewDailyMissionTag", [] { SaveData::SetShowingNewDailyMissionTag(false); },
         S("ShowingNewDailyMissionTag"), true},
        {"Gems", [] { SaveData::SetGems(1); }, "GemValue", false},
        {"Helmet", [] { SaveData::SetHelmet(1); }, "Helmet", false},
        {"Tweeted", [] { SaveData::SetTweeted(true); }, S("Tweeted"), false},
        {"Sensitivity", [] { SaveData::SetSensitivity(0.1f); }, "Sensitivity", false},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        // Each case gets its own file, because a commit takes along whatever else is pending and
        // would hide whether the setter itself flushed.
        std::string file = dir.File(std::string(c.name) + ".db");
        ASSERT_TRUE(Prefs::OpenFile(file));
        c.write();
        EXPECT_EQ(Committed(file, c.key), c.flushes) << c.name;
        // Finding the key after SaveAll proves that the earlier absence came from the missing
        // commit and not from a wrong key in the table.
        SaveData::SaveAll();
        EXPECT_TRUE(Committed(file, c.key)) << c.name;
        Prefs::UseMemory();
    }
}

// Covers one value or more of each storage form: coins with their delayed write, a guarded
// integer, flags, a cached integer, the whole-number score and a float.
TEST(SaveDataTest, ValuesOfEveryFormSurviveARestart) {
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    ASSERT_TRUE(Prefs::OpenFile(file));
    // The read inside the argument is needed: without it SaveCoins below would write nothing.
    SaveData::SetCoins(SaveData::Coins() + 1234);
    SaveData::SaveCoins();
    SaveData::SetGems(42);
    SaveData::SetCharacterSevenUnlocked(true);
    SaveData::SetCompletedTutorial(true);
    SaveData::SetMagnet(3);
    SaveData::SetBestScore(999.9f);
    SaveData::SetMusic(0.3f);
    SaveData::SaveAll();

    // Closing alone is not a restart, since SaveData's static caches would still answer. Reset
    // clears them, so the values below can only come from the reopened file.
    Prefs::Close();  // a new process
    SaveData::Reset();
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(SaveData::Coins(), 1234);
    EXPECT_EQ(SaveData::Gems(), 42);
    EXPECT_TRUE(SaveData::CharacterSevenUnlocked());
    // A flag that was never set stays false, so the neighbour's true has not leaked into it.
    EXPECT_FALSE(SaveData::CharacterEightUnlocked());
    EXPECT_TRUE(SaveData::CompletedTutorial());
    EXPECT_EQ(SaveData::Magnet(), 3);
    // 999.9 was cut to 999 when it was stored.
    EXPECT_FLOAT_EQ(SaveData::BestScore(), 999.0f);
    EXPECT_FLOAT_EQ(SaveData::Music(), 0.3f);
}

// Guarded values and flags are served from memory; whatever changes the store under them
// (clearing it, another file, a reopened file) is what the next read sees.
TEST(SaveDataTest, GuardedValuesAndFlagsFollowTheStoreWhenItChangesUnderThem) {
    test::TempDir dir;
    const std::string first = dir.File("first.db"), second = dir.File("second.db");
    ASSERT_TRUE(Prefs::OpenFile(first));
    SaveData::SetGems(42);
    SaveData::SetCharacterSevenUnlocked(true);
    EXPECT_EQ(SaveData::Gems(), 42);
    EXPECT_TRUE(SaveData::CharacterSevenUnlocked());
    // Commits the first file's values before the store moves to another file, so they are there to
    // find on the return.
    SaveData::SaveAll();

    // Switches files without SaveData::Reset: the remembered 42 must be dropped by the change of
    // store itself.
    ASSERT_TRUE(Prefs::OpenFile(second));
    EXPECT_EQ(SaveData::Gems(), 5) << "a fresh file holds the defaults";
    EXPECT_FALSE(SaveData::CharacterSevenUnlocked());
    SaveData::SetGems(7);
    EXPECT_EQ(SaveData::Gems(), 7);

    ASSERT_TRUE(Prefs::OpenFile(first));
    // 42 and not 7: the second file's write stayed in the second file.
    EXPECT_EQ(SaveData::Gems(), 42);
    EXPECT_TRUE(SaveData::CharacterSevenUnlocked());

    // Clearing happens within the same open file, so noticing a newly opened file would not be
    // enough to catch it.
    Prefs::DeleteAll();
    EXPECT_EQ(SaveData::Gems(), 5);
    EXPECT_FALSE(SaveData::CharacterSevenUnlocked());
    Prefs::SetInt(S("GemValue"), 9);
    Prefs::SetString("GemValue", S("9"));  // a consistent pair written straight into the store
    EXPECT_EQ(SaveData::Gems(), 9);
    // Moves the store off the file before the temporary directory goes away at the end of the
    // test.
    Prefs::UseMemory();
}

// AtLevel brings any level into the table's range: -3 reads as level 0 (10, 11, 250), and 1000
// reads the last entry (30, 33, 0). A saved level can thus be used as an index without a check by
// the caller.
TEST(SaveDataTest, UpgradeTablesByLevel) {
    // A new player, a fully upgraded one, and saved levels outside the tables.
    struct Case {
        int level;
        float magnet, coinSprint;
        int price;
    };
    // The lengths stay at 30 and 33 from level 5 on, while the price is still 50000 at level 5 and
    // is 0 at level 8.
    const Case cases[] = {
        {0, 10, 11, 250}, {4, 24, 27, 20000}, {5, 30, 33, 50000}, {8, 30, 33, 0},
        {9, 30, 33, 0},   {1000, 30, 33, 0},  {-3, 10, 11, 250},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SaveData::AtLevel(SaveData::MagnetLengths, c.level), c.magnet) << c.level;
        EXPECT_FLOAT_EQ(SaveData::AtLevel(SaveData::ScoreMultiplierLengths, c.level), c.magnet) << c.level;
        EXPECT_FLOAT_EQ(SaveData::AtLevel(SaveData::DoubleJumpLengths, c.level), c.magnet) << c.level;
        EXPECT_FLOAT_EQ(SaveData::AtLevel(SaveData::CoinBoostTimes, c.level), c.coinSprint) << c.level;
        EXPECT_EQ(SaveData::AtLevel(SaveData::MagnetPrices, c.level), c.price) << c.level;
    }
    EXPECT_FLOAT_EQ(SaveData::InvincibilityTime, 30.0f);
}

// A sum past the int range stops at the nearest end: the largest int less 1, plus 5, stays at the
// largest int. Plain int addition would overflow there, which is undefined.
TEST(SaveDataTest, CountersSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(SaveData::AddSaturated(kMax - 1, 5), kMax);
    EXPECT_EQ(SaveData::AddSaturated(kMin + 1, -5), kMin);
    EXPECT_EQ(SaveData::AddSaturated(20, -5), 15);
    // The argument is a double, so 3e9 arrives intact and is cut to 2147483647; in-range values
    // lose their fraction, 499.6 giving 499.
    EXPECT_EQ(SaveData::ClampToInt(3e9), kMax);
    EXPECT_EQ(SaveData::ClampToInt(-3e9), kMin);
    EXPECT_EQ(SaveData::ClampToInt(499.6), 499);
    EXPECT_EQ(SaveData::ClampToInt(std::numeric_limits<double>::infinity()), kMax);
}

}  // namespace
