/*
 * Runs the daily word against a clock and random picks that the tests control. The fixture's clock
 * returns `now`, and Launch replaces the manager and clears the state held in memory while Prefs
 * stay, so a second Launch acts as a restart from stored values. A test scripts the random picks
 * before Launch, since that is where a word may be drawn, then awards letters or moves `now`.
 * Results are read from the manager, from Prefs and from the notices the fixture collects. A date
 * change takes effect only at the next Launch or stepped frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/PoolingManager.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::Prefs;
using engine::Time;
using TimePoint = DailyTaskManager::TimePoint;

namespace {

using test::LocalTime;

// Holds what outlives one manager: the clock value, the letter template and the collected notices.
// The callbacks capture this fixture, so they write into the test that is running.
class DailyWordTest : public testing::Test {
protected:
    void SetUp() override {
        previousResources = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        now = LocalTime(2026, 12, 30, 12, 0, 0);
        // The clock reads the member each time it is asked, so assigning to `now` moves time at
        // once with no further call.
        Time::SetClock([this] { return now; });
        engine::SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        letterTemplate = engine::SceneObject::CreateTemplate("Letter");
        // Title and text are joined with "|", so one string comparison checks both.
        DailyTaskManager::OnNotify = [this](const std::string& t, const std::string& m) {
            notes.push_back(t + "|" + m);
        };
        DailyTaskManager::OnLetterCollected = [this] { ++letterNotes; };
    }
    void TearDown() override { engine::Application::setResourcesPath(previousResources); }
    // A fresh manager, as at the start of a process.
    DailyTaskManager* Launch() {
        // The first call has no manager to remove. Later, the stepped frame lets the deferred
        // Destroy finish, so the old manager is gone before the static state is put back and a new
        // one is created.
        if (manager) {
            engine::World::Destroy(manager->sceneObject());
            test::StepFrames(1);
        }
        // These statics do not end with the component, so a restart has to put them back by hand.
        // SaveData::Reset drops the cached values, and later reads come from Prefs, which are kept
        // on purpose.
        DailyTaskManager::SpawningLetters = true;
        DailyTaskManager::LetterObject.reset();
        SaveData::Reset();
        manager = engine::SceneObject::Create("Daily")->AddComponent<DailyTaskManager>();
        manager->LetterPrefab = engine::Ref<engine::SceneObject>(letterTemplate);
        return manager;
    }
    void CompleteWord() {
        // The length is read once, before the awards, because finishing the word changes the
        // manager's state while the loop runs.
        int n = int(manager->GetCurrentWord().size());
        // A failed ASSERT returns from this helper only; the calling test is marked failed but
        // goes on.
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i) manager->AwardLetter();
    }
    // Moves the clock on and lets the per-frame check see it.
    void Advance(std::chrono::seconds by) {
        // Moving the clock alone changes nothing in the manager; the stepped frame is what makes
        // it look at the date.
        now += by;
        test::StepFrames(1);
    }

    std::string previousResources;
    TimePoint now;
    engine::SceneObject* letterTemplate = nullptr;
    DailyTaskManager* manager = nullptr;
    std::vector<std::string> notes;
    int letterNotes = 0;
};

constexpr std::chrono::seconds kDay{24 * 3600};
// Added to a whole day, because a day alone leaves the seconds part of the wait at 0, which the
// per-frame check takes as too soon. The midnight test below shows 8 seconds being too few and 20
// enough.
constexpr std::chrono::seconds kPastThrottle{15};

TEST_F(DailyWordTest, FirstLaunchPicksAWordAndStoresIt) {
    // Cleared first, so that finding the tag set afterwards can only come from the pick.
    SaveData::SetShowingNewDailyMissionTag(false);
    engine::Random::ScriptInts({7});
    Launch();
    EXPECT_EQ(manager->GetCurrentWord(), "Pink");
    EXPECT_EQ(manager->GetNumLettersCollected(), 0);
    EXPECT_EQ(manager->GetDaysCompleted(), 0);
    EXPECT_EQ(manager->GetCurrentDayIntoStreak(), 0);
    EXPECT_TRUE(DailyTaskManager::WordAvailable());
    EXPECT_TRUE(SaveData::ShowingNewDailyMissionTag());
    EXPECT_EQ(Prefs::GetString("CurrentWord"), "Pink");
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Prefs::GetInt("CurrentDay", -1), 0);
    EXPECT_EQ(Prefs::GetInt("NumLetters", -1), 0);
    EXPECT_EQ(Prefs::GetString("StartingDate"), "2026-12-30T12:00:00");
}

TEST_F(DailyWordTest, StoredDateReadsBackWhatWasWritten) {
    TimePoint t = LocalTime(2027, 1, 2, 23, 59, 58);
    TimePoint back;
    ASSERT_TRUE(DailyTaskManager::ParseDate(DailyTaskManager::FormatDate(t), back));
    // The format holds whole seconds, and so does this time, so the round trip can be compared
    // exactly.
    EXPECT_EQ(back, t);
    // Each text fails for its own reason: nothing to read, another format, a day February does not
    // have, an hour past 23, and a letter where a digit belongs.
    for (const char* bad :
         {"", "12/30/2026 12:00:00", "2026-02-30T10:00:00", "2026-12-30T25:00:00", "2026-12-30T12:00:0x"})
        EXPECT_FALSE(DailyTaskManager::ParseDate(bad, back)) << bad;
}

TEST_F(DailyWordTest, LettersAreCollectedAndTheStreakPaysOverFiveDays) {
    SaveData::SetCoins(0);
    Launch();
    // Coins for the first four days in a row; the fifth day pays a mega box instead. The balance
    // therefore climbs 500, 1250, 2300, 3800 and stays at 3800 on day five.
    const int rewards[] = {500, 750, 1050, 1500};
    int coins = 0;
    for (int day = 0; day < 5; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(DailyTaskManager::WordAvailable());
        std::string word = manager->GetCurrentWord();
        // Both records are emptied each day, so the counts below belong to this day's word alone.
        letterNotes = 0;
        notes.clear();
        manager->AwardLetter();
        EXPECT_EQ(manager->GetCurrentProgress(), word.substr(0, 1));
        EXPECT_EQ(letterNotes, 1);
        EXPECT_EQ(Prefs::GetInt("NumLetters", 0), 0) << "letters are stored with the next save";
        // Starts at 1 because the first letter was awarded above.
        for (size_t i = 1; i < word.size(); ++i) manager->AwardLetter();
        // The letter that finishes the word sends the completion notice and no letter notice: a
        // word of four letters gives three letter notices and one completion.
        EXPECT_EQ(letterNotes, int(word.size()) - 1);
        EXPECT_EQ(manager->GetDaysCompleted(), day + 1);
        EXPECT_FALSE(DailyTaskManager::WordAvailable());
        ASSERT_EQ(notes.size(), 1u);
        if (day < 4) {
            coins += rewards[day];
            EXPECT_EQ(notes[0], "Daily Task Complete|" + std::to_string(rewards[day]) + " coin reward!");
        } else {
            EXPECT_EQ(notes[0], "Daily Task Complete|Mega gift box reward!");
            EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 1);
        }
        // The reward is on disk at once, not only in the cache.
        SaveData::Reset();
        EXPECT_EQ(SaveData::Coins(), coins);

        // The next frame picks tomorrow's word, but no letter appears today.
        test::StepFrames(1);
        EXPECT_FALSE(manager->GetCurrentWord().empty());
        EXPECT_FALSE(DailyTaskManager::WordAvailable());
        // Five rounds move the clock five days and 75 seconds from noon, so each round lands on
        // the next date and never near midnight.
        Advance(kDay + kPastThrottle);
    }
    // Day six: the streak starts again at the first reward.
    EXPECT_EQ(manager->GetDaysCompleted(), 0);
    EXPECT_TRUE(DailyTaskManager::WordAvailable());
    notes.clear();
    CompleteWord();
    EXPECT_EQ(notes.at(0), "Daily Task Complete|500 coin reward!");
}

TEST_F(DailyWordTest, RelaunchKeepsTodaysWordAndRestartsAfterAMissedDay) {
    Launch();
    CompleteWord();
    // This frame picks the next word. It has to happen before the restart below, which can find
    // the word only in Prefs.
    test::StepFrames(1);
    std::string tomorrow = manager->GetCurrentWord();

    // Same day: the word is done.
    now += std::chrono::hours(1);
    Launch();
    EXPECT_FALSE(DailyTaskManager::WordAvailable());
    EXPECT_EQ(manager->GetDaysCompleted(), 1);

    // The next day: the word picked after the completion is today's, letters appear.
    now += kDay;
    Launch();
    EXPECT_EQ(manager->GetCurrentWord(), tomorrow);
    EXPECT_TRUE(DailyTaskManager::WordAvailable());
    EXPECT_EQ(manager->GetDaysCompleted(), 1);
    EXPECT_EQ(manager->GetCurrentDayIntoStreak(), 1);

    // Two days after the last completion: the streak restarts from today.
    CompleteWord();
    // The streak began on 30 December and has two words done. This moves the clock from 31
    // December 13:00 to 2 January 13:00, three days into the streak, so one day was missed and
    // counting restarts on 2 January.
    now += 2 * kDay;
    Launch();
    EXPECT_EQ(manager->GetDaysCompleted(), 0);
    EXPECT_EQ(manager->GetCurrentDayIntoStreak(), 0);
    EXPECT_TRUE(DailyTaskManager::WordAvailable());
    EXPECT_EQ(Prefs::GetString("StartingDate"), DailyTaskManager::FormatDate(now));
}

TEST_F(DailyWordTest, DaysCountAcrossMonthAndYearEnds) {
    // A streak started on 31 December, a word done, seen again on 1 January.
    now = LocalTime(2026, 12, 31, 20, 0, 0);
    Launch();
    CompleteWord();
    // Only 13 hours lie between 20:00 and 09:00, yet this is day 1 of the streak: calendar dates
    // are counted, not spans of 24 hours.
    now = LocalTime(2027, 1, 1, 9, 0, 0);
    Launch();
    EXPECT_EQ(manager->GetCurrentDayIntoStreak(), 1);
    EXPECT_EQ(manager->GetDaysCompleted(), 1);
    EXPECT_TRUE(DailyTaskManager::WordAvailable());

    // The same day and month a year on is not "today".
    now = LocalTime(2027, 12, 31, 9, 0, 0);
    Launch();
    EXPECT_EQ(manager->GetDaysCompleted(), 0);
    EXPECT_EQ(Prefs::GetString("StartingDate"), "2027-12-31T09:00:00");
}

TEST_F(DailyWordTest, BadStoredStateStartsAFreshWordOrStreak) {
    // The word, letters, day and start are written to Prefs before the launch; wordKept and
    // dayAfter are what the manager must report after it.
    struct Case {
        const char* name;
        std::string word;
        int letters;
        int day;
        std::string start;
        bool wordKept;
        int dayAfter;
    };
    // The clock stands at 30 December 12:00, so a start on 29 December is one day ago and fits one
    // completed day. Four letters of "Tail" are refused because a word with all its letters would
    // already be finished. An unreadable date keeps the word and its letters, while a future or
    // distant date costs both the word and the streak.
    const Case cases[] = {
        {"valid", "Tail", 2, 1, "2026-12-29T08:00:00", true, 1},
        {"unknown word", "Dog", 1, 1, "2026-12-29T08:00:00", false, 1},
        {"letters past the word", "Tail", 4, 1, "2026-12-29T08:00:00", false, 1},
        {"negative letters", "Tail", -1, 1, "2026-12-29T08:00:00", false, 1},
        {"unreadable start date", "Tail", 2, 0, "yesterday", true, 0},
        {"start date in the future", "Tail", 2, 1, "2027-01-05T08:00:00", false, 0},
        {"start date long ago", "Tail", 2, 3, "2026-10-01T08:00:00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to Prefs, past SaveData. Launch clears the SaveData cache before it
        // creates the manager, so these values are what the new manager finds.
        Prefs::SetString("CurrentWord", c.word);
        Prefs::SetInt("NumLetters", c.letters);
        Prefs::SetInt("CurrentDay", c.day);
        Prefs::SetString("StartingDate", c.start);
        engine::Random::ScriptInts({0});  // "Tom"
        engine::LogCapture log;
        Launch();
        EXPECT_EQ(manager->GetCurrentWord(), c.wordKept ? c.word : std::string("Tom"));
        EXPECT_EQ(manager->GetNumLettersCollected(), c.wordKept ? c.letters : 0);
        EXPECT_EQ(manager->GetDaysCompleted(), c.dayAfter);
        EXPECT_TRUE(DailyTaskManager::WordAvailable());
        TimePoint stored;
        // Whichever reason led to a new word, the start date left in Prefs must be readable, or
        // the next launch could not count days from it.
        if (!c.wordKept) {
            EXPECT_TRUE(DailyTaskManager::ParseDate(Prefs::GetString("StartingDate"), stored));
        }
        // A case that keeps its word may leave the scripted 0 undrawn; clearing it keeps it from
        // reaching the next case.
        engine::Random::ClearScript();
    }
}

TEST_F(DailyWordTest, RunningAcrossMidnightPicksANewWordWithinAMinute) {
    now = LocalTime(2026, 12, 30, 23, 59, 50);
    engine::Random::ScriptInts({0});
    Launch();
    ASSERT_EQ(manager->GetCurrentWord(), "Tom");
    manager->AwardLetter();
    // A day passed without the word: the streak restarts too, drawing a second word.
    engine::Random::ScriptInts({29, 29});
    // 20 s later it is the next day, but the seconds part of the wait is still too small.
    now += std::chrono::seconds(8);
    test::StepFrames(1);
    EXPECT_EQ(manager->GetCurrentWord(), "Tom");
    // Now it is 00:00:10 on 31 December, 20 seconds after the launch. The new word replaces "Tom",
    // and the one letter collected for it is lost.
    now += std::chrono::seconds(12);
    test::StepFrames(1);
    EXPECT_EQ(manager->GetCurrentWord(), "Silver");
    EXPECT_EQ(manager->GetNumLettersCollected(), 0);
    EXPECT_EQ(manager->GetDaysCompleted(), 0);
    EXPECT_TRUE(DailyTaskManager::WordAvailable());
}

TEST_F(DailyWordTest, OneLetterAtATimeWithItsTexture) {
    engine::Random::ScriptInts({0});  // "Tom"
    Launch();
    auto mat = std::make_shared<engine::Material>();
    // The template's material is shared with the test, so the texture a spawned letter sets can be
    // read back through `mat`.
    letterTemplate->AddComponent<LetterMaterial>()->letterMat = mat;
    auto cell =
        std::make_shared<stCell>(engine::Vector3(0, 0, 40), enCellDir::East, enCellType::Run, nullptr);
    auto other =
        std::make_shared<stCell>(engine::Vector3(0, 0, 80), enCellDir::North, enCellType::Run, nullptr);

    // The second call comes while the first letter is still out, so it must do nothing: the first
    // cell holds one power-up and the other none.
    manager->SpawnLetter(cell, engine::Vector3(1, 0, 45));
    manager->SpawnLetter(other, engine::Vector3(0, 0, 85));
    ASSERT_TRUE(DailyTaskManager::LetterObject);
    ASSERT_EQ(cell->PowerUps.size(), 1u);
    EXPECT_TRUE(other->PowerUps.empty());
    engine::Transform* t = DailyTaskManager::LetterObject->transform();
    // The spawn point has y = 0, so the height of 1 comes from SpawnLetter, as do the scale and
    // the turn for an East cell.
    EXPECT_NEAR(t->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t->localScale().x, 0.7f, 1e-5f);
    EXPECT_NEAR(t->eulerAngles().y, 270.0f, 1e-3f);
    ASSERT_TRUE(mat->GetTexture("_MainTex"));
    auto first = mat->GetTexture("_MainTex");

    // Released with its cell: back to the pool, and the same letter may come again.
    manager->KillLetter();
    EXPECT_FALSE(DailyTaskManager::LetterObject);
    manager->SpawnLetter(other, engine::Vector3(0, 0, 85));
    ASSERT_TRUE(DailyTaskManager::LetterObject);
    // One object in the pool after two spawns shows that the released letter was used again
    // instead of a new one being made.
    EXPECT_EQ(PoolingManager::PoolSize(letterTemplate), 1u);

    // Collecting a letter also frees the slot for the next one, without KillLetter. The next spawn
    // then shows the "o" of "Tom", whose texture differs from that of the "T".
    manager->AwardLetter();
    EXPECT_FALSE(DailyTaskManager::LetterObject);
    manager->SpawnLetter(cell, engine::Vector3(0, 0, 45));
    EXPECT_NE(mat->GetTexture("_MainTex"), first) << "the second letter shows its own texture";
}

// Letters count for the letter missions and the finished word for the daily-word mission.
TEST_F(DailyWordTest, LettersAndTheFinishedWordCountForTheirMissions) {
    // An empty handler stands in for the notices, since this test looks only at progress.
    Mission::OnNotify = [](const std::string&, const std::string&) {};
    Mission::LoadAll();
    constexpr int kWordMission = 2, kLettersMission = 11, kOther = 5;  // "Mission 3", "Mission 13"
    // The indices are positions in the mission table, so their types are checked first; a
    // reordered table then fails here and not in the counts below.
    ASSERT_EQ(Mission::MissionList[kWordMission].Type(), MissionType::DailyTask);
    ASSERT_EQ(Mission::MissionList[kLettersMission].Type(), MissionType::CollectLetters);
    engine::Random::ScriptInts({0});  // "Tom"
    Launch();
    // The slots are written as stored values, and UpdateCurrentMissionSet then takes them over, so
    // the missions are in place before the first letter counts.
    SaveData::SetIntSecure("CurrentMissionA", kWordMission);
    SaveData::SetIntSecure("CurrentMissionB", kLettersMission);
    SaveData::SetIntSecure("CurrentMissionC", kOther);
    Mission::UpdateCurrentMissionSet();
    manager->AwardLetter();
    manager->AwardLetter();
    EXPECT_FLOAT_EQ(Mission::MissionList[kLettersMission].Progress(), 2.0f);
    EXPECT_FLOAT_EQ(Mission::MissionList[kWordMission].Progress(), 0.0f) << "the word is not done yet";
    // The third letter ends "Tom", so this one call moves both missions: the letters go from 2 to
    // 3 and the word from 0 to 1.
    manager->AwardLetter();
    EXPECT_TRUE(Mission::MissionList[kLettersMission].IsComplete());
    EXPECT_TRUE(Mission::MissionList[kWordMission].IsComplete());
}

// A letter turns to face the runner by its cell's direction.
TEST_F(DailyWordTest, ALetterFacesTheWayItsCellRuns) {
    struct Case {
        enCellDir dir;
        float yaw;
    };
    const Case cases[] = {{enCellDir::North, 180.0f},
                          {enCellDir::East, 270.0f},
                          {enCellDir::West, 90.0f},
                          {enCellDir::South, 0.0f}};
    engine::Random::ScriptInts({0});
    Launch();
    for (const Case& c : cases) {
        auto cell = std::make_shared<stCell>(engine::Vector3(0, 0, 40), c.dir, enCellType::Run, nullptr);
        manager->SpawnLetter(cell, engine::Vector3(0, 0, 45));
        ASSERT_TRUE(DailyTaskManager::LetterObject) << int(c.dir);
        const float yaw = DailyTaskManager::LetterObject->transform()->eulerAngles().y;
        // Adding 360 before the remainder brings a negative angle into range: -90 becomes 270 and
        // compares equal to the East entry.
        EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), c.yaw, 1e-3f) << int(c.dir);
        // Only one letter may be out at a time. Without this release the next SpawnLetter would do
        // nothing and the old letter's angle would be read again.
        manager->KillLetter();
    }
}

}  // namespace
