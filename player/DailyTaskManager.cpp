/*
 * Runs a daily word task: letters are collected one by one during the run, and finished words pay
 * rewards that change over a five-day streak. Awake restores the word, letter count, streak day
 * and start date from Prefs, and Update watches for a new local date. SpawnLetter puts the next
 * letter in a cell; AwardLetter advances the word and pays out when it is complete. CurrentDay
 * counts the words finished in the streak, and CheckForStreakReset compares it with the days since
 * the start to tell whether today's word is open, done or missed.
 */
#include "player/DailyTaskManager.h"

#include <charconv>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/PoolingManager.h"
#include "run/stCell.h"

using engine::Prefs;

engine::Ref<DailyTaskManager> DailyTaskManager::Manager;
bool DailyTaskManager::SpawningLetters = true;
// The one letter now in the world. While this is set SpawnLetter does nothing, so KillLetter must
// clear it before another can appear.
std::shared_ptr<QVManagedGameObject> DailyTaskManager::LetterObject;
// Indexed by CurrentDay. The fifth entry is 0 because that day pays a mega box instead of coins.
const std::array<int, 5> DailyTaskManager::Rewards{500, 750, 1050, 1500, 0};
// A stored word must match an entry exactly, case included, so removing or respelling one makes a
// save that holds it start a new word.
const std::array<const char*, 30> DailyTaskManager::Words{
    "Tom",  "Fun",  "Cat",   "Fur",   "Paw",   "Pet",   "Pat",   "Pink",  "Claw",   "Fuzz",
    "Purr", "Meow", "Fast",  "Leap",  "Tail",  "Play",  "Yarn",  "Wool",  "Hiss",   "Town",
    "Tree", "Path", "Pride", "Agile", "Prowl", "Climb", "Black", "Kitty", "Pounce", "Silver"};

std::function<void(const std::string&, const std::string&)> DailyTaskManager::OnNotify;
std::function<void()> DailyTaskManager::OnLetterCollected;

namespace {

const char* kWordKey = "CurrentWord";
const char* kDayKey = "CurrentDay";
const char* kLettersKey = "NumLetters";
const char* kStartKey = "StartingDate";

std::tm LocalTime(DailyTaskManager::TimePoint t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&secs, &out);
    return out;
}

// Gives the local calendar date as a day count, so subtracting two dates yields whole days even
// where a clock change makes a day 23 or 25 hours long.
std::chrono::sys_days LocalDate(DailyTaskManager::TimePoint t) {
    std::tm tm = LocalTime(t);
    return std::chrono::sys_days(std::chrono::year(tm.tm_year + 1900) /
                                 std::chrono::month(unsigned(tm.tm_mon + 1)) /
                                 std::chrono::day(unsigned(tm.tm_mday)));
}

bool IsKnownWord(const std::string& word) {
    for (const char* w : DailyTaskManager::Words)
        if (word == w) return true;
    return false;
}

void Notify(const std::string& title, const std::string& message) {
    if (DailyTaskManager::OnNotify) DailyTaskManager::OnNotify(title, message);
}

void NotifyLetter() {
    if (DailyTaskManager::OnLetterCollected) DailyTaskManager::OnLetterCollected();
}

}  // namespace

std::string DailyTaskManager::FormatDate(TimePoint t) {
    std::tm tm = LocalTime(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

bool DailyTaskManager::ParseDate(const std::string& text, TimePoint& out) {
    // Exactly YYYY-MM-DDTHH:MM:SS, local time.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return false;
    // The end pointer check rejects a field that is only partly digits, such as "1x".
    auto field = [&](size_t pos, size_t len, int& v) {
        const char* b = text.data() + pos;
        auto r = std::from_chars(b, b + len, v);
        return r.ec == std::errc() && r.ptr == b + len;
    };
    int y, mo, d, h, mi, s;
    if (!field(0, 4, y) || !field(5, 2, mo) || !field(8, 2, d) || !field(11, 2, h) || !field(14, 2, mi) ||
        !field(17, 2, s))
        return false;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                                    std::chrono::day(unsigned(d))};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t secs = std::mktime(&tm);
    if (secs == std::time_t(-1)) return false;
    out = std::chrono::system_clock::from_time_t(secs);
    return true;
}

// Counts midnights passed, not 24-hour spans: 23:59 to 00:01 the next day is 1.
int DailyTaskManager::CalendarDaysBetween(TimePoint from, TimePoint to) {
    return int((LocalDate(to) - LocalDate(from)).count());
}

void DailyTaskManager::Awake() {
    Manager = engine::Ref<DailyTaskManager>(this);
    TimePoint now = engine::Time::Now();
    TimeOfLastCheck = now;
    m_CurrentWord = Prefs::GetString(kWordKey, "");
    CurrentDay = Prefs::GetInt(kDayKey, 0);
    m_WordLetterIndex = Prefs::GetInt(kLettersKey, 0);
    // 5 is valid: it means all five words are finished and the next day has not yet begun a new
    // streak.
    if (CurrentDay < 0 || CurrentDay > 5) {
        engine::Log::Warning("DailyTaskManager: stored streak day " + std::to_string(CurrentDay) +
                             " out of range, streak restarts");
        CurrentDay = 0;
    }
    // The letter count must stay below the word's length, since a finished word is cleared rather
    // than kept at full count.
    if (!m_CurrentWord.empty() && (!IsKnownWord(m_CurrentWord) || m_WordLetterIndex < 0 ||
                                   m_WordLetterIndex >= int(m_CurrentWord.size()))) {
        engine::Log::Warning("DailyTaskManager: stored word \"" + m_CurrentWord + "\" with " +
                             std::to_string(m_WordLetterIndex) + " letters is not valid, new word");
        m_CurrentWord.clear();
        m_WordLetterIndex = 0;
    }
    DateOfStartingTaskStreak = now;
    if (Prefs::HasKey(kStartKey)) {
        std::string text = Prefs::GetString(kStartKey, "");
        if (!ParseDate(text, DateOfStartingTaskStreak)) {
            engine::Log::Warning("DailyTaskManager: stored start date \"" + text +
                                 "\" unreadable, using today");
            DateOfStartingTaskStreak = now;
        }
    }
    // Runs after the start date is loaded, because an empty word leads through ResetWord into the
    // streak check, which reads that date.
    CheckForWordReset();
    CheckForStreakReset();
}

void DailyTaskManager::Update() {
    CheckForWordReset();
}

void DailyTaskManager::OnDestroy() {
    // Leaves Manager alone if another instance has taken it over.
    if (Manager.get() == this) Manager.reset();
}

void DailyTaskManager::CheckForWordReset() {
    if (m_CurrentWord.empty()) {
        ResetWord();
        return;
    }
    TimePoint now = engine::Time::Now();
    // Checked at most every few seconds; the seconds part of the elapsed time decides.
    long long elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - TimeOfLastCheck).count();
    // With steady updates the check passes at 11 seconds and the count starts again. After a gap
    // of 65 seconds, 65 % 60 is 5, so it waits until 71.
    if (elapsed % 60 <= 10) return;
    if (LocalDate(now) != LocalDate(TimeOfLastCheck)) {
        ResetWord();
        CheckForStreakReset();
    }
    TimeOfLastCheck = now;
}

// With d as days since the start, d equal to CurrentDay means today's word is open, and a smaller
// d means it is done. For example, finishing the first word makes CurrentDay 1 while d is still 0;
// the next day both are 1 and letters may spawn. After five finished words, d reaches 5 the
// following day and a new streak begins.
void DailyTaskManager::CheckForStreakReset() {
    TimePoint now = engine::Time::Now();
    int d = CalendarDaysBetween(DateOfStartingTaskStreak, now);
    // The streak only looks back ten days; a start further back or in the future is stale.
    if (d < 0 || d > 9) {
        RestartStreak();
        return;
    }
    DaysSinceStarting = d;
    if (d > CurrentDay) {
        RestartStreak();  // a day was missed
        return;
    }
    if (d < CurrentDay) SpawningLetters = false;  // today's word is done
    if (d >= 5 && d == CurrentDay) RestartStreak();
}

// ResetWord calls back into CheckForStreakReset, so the day and the start date must be reset
// first. Both then give 0, which ends the recursion.
void DailyTaskManager::RestartStreak() {
    CurrentDay = 0;
    DaysSinceStarting = 0;
    DateOfStartingTaskStreak = engine::Time::Now();
    ResetWord();
    CheckForStreakReset();
}

void DailyTaskManager::ResetWord() {
    SaveData::SetShowingNewDailyMissionTag(true);
    m_CurrentWord = Words[size_t(engine::Random::Range(0, int(Words.size())))];
    m_WordLetterIndex = 0;
    // Must come before the streak check, which turns spawning off again if today's word is already
    // done. That happens on the update after a word is finished, when the empty word is replaced.
    SpawningLetters = true;
    CheckForStreakReset();
    Save();
}

void DailyTaskManager::Save() {
    Prefs::SetString(kWordKey, m_CurrentWord);
    Prefs::SetInt(kDayKey, CurrentDay);
    Prefs::SetInt(kLettersKey, m_WordLetterIndex);
    Prefs::SetString(kStartKey, FormatDate(DateOfStartingTaskStreak));
}

std::string DailyTaskManager::GetCurrentProgress() const {
    return m_CurrentWord.substr(0, size_t(std::max(0, m_WordLetterIndex)));
}

// Reading clears the flag, so a second caller would miss the change the first one saw.
bool DailyTaskManager::LettersCollectedSinceLastCheck() {
    bool dirty = m_WordDirty;
    m_WordDirty = false;
    return dirty;
}

void DailyTaskManager::SpawnLetter(const std::shared_ptr<stCell>& cell, const engine::Vector3& pos) {
    if (!SpawningLetters || LetterObject || !cell) return;
    // Keeps the index into the word valid below, also when the word is empty after completion.
    if (m_WordLetterIndex < 0 || m_WordLetterIndex >= int(m_CurrentWord.size())) return;
    LetterObject = PoolingManager::Create(LetterPrefab.get());
    if (!LetterObject || !LetterObject->transform()) {
        LetterObject.reset();
        return;
    }
    engine::Transform* t = LetterObject->transform();
    t->setPosition(pos + engine::Vector3(0.0f, 1.0f, 0.0f));
    t->setLocalScale(engine::Vector3(0.7f));

    if (m_CurrentTexture) {
        // Our reference is dropped before the unload, which still needs the old path; the path is
        // replaced only afterwards.
        m_CurrentTexture.reset();
        engine::Resources::Unload(m_CurrentTexturePath);
    }
    // The word "Tom" loads "Letters/T" first and then "Letters/o", so the case of each letter
    // matters. If the load fails, the letter still spawns, without a new texture.
    m_CurrentTexturePath = std::string("Letters/") + m_CurrentWord[size_t(m_WordLetterIndex)];
    m_CurrentTexture = engine::Resources::Load<engine::Texture2D>(m_CurrentTexturePath);
    if (m_CurrentTexture) {
        if (auto* lm = LetterObject->gameObject()->GetComponentInChildren<LetterMaterial>(true))
            if (lm->letterMat) lm->letterMat->SetTexture("_MainTex", m_CurrentTexture);
    }

    cell->PowerUps.push_back(std::make_shared<PowerUpObject>(LetterObject, PowerUpType::DailyTaskLetter));
    switch (cell->CellDirection) {
        case enCellDir::North:
            t->setRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
            break;
        case enCellDir::East:
            t->setRotation(engine::math::Euler(0.0f, 270.0f, 0.0f));
            break;
        case enCellDir::West:
            t->setRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
            break;
        case enCellDir::South:
            t->setRotation(engine::math::Euler(0.0f, 0.0f, 0.0f));
            break;
        default:
            break;
    }
}

void DailyTaskManager::KillLetter() {
    if (!LetterObject) return;
    PoolingManager::Recycle(LetterObject);
    LetterObject.reset();
}

// Each letter marks the word dirty and frees the letter object. OnLetterCollected fires for
// letters before the last one; the last goes through OnNotify instead.
void DailyTaskManager::AwardLetter() {
    Mission::AddProgressToMissions(MissionType::CollectLetters, 1);
    m_WordDirty = true;
    KillLetter();
    m_WordLetterIndex += 1;
    if (m_WordLetterIndex < int(m_CurrentWord.size())) {
        NotifyLetter();
        return;
    }
    Mission::AddProgressToMissions(MissionType::DailyTask, 1);
    m_CurrentWord.clear();
    SpawningLetters = false;
    DateOfMostRecentTaskComplete = engine::Time::Now();
    // Day 0 pays 500 coins and day 3 pays 1500. On day 4 the entry is 0, so the coins stay the
    // same and the box is added below.
    int day = std::clamp(CurrentDay, 0, int(Rewards.size()) - 1);
    SaveData::SetCoins(SaveData::Coins() + Rewards[size_t(day)]);
    // A reward must survive a crash of the process right after it was shown.
    SaveData::SaveCoins();
    engine::Log::Info("Current Day = " + std::to_string(CurrentDay));
    std::string message;
    if (CurrentDay < 4) {
        message = std::to_string(Rewards[size_t(day)]) + " coin reward!";
    } else {
        SaveData::SetUnopenedMegaBoxes(SaveData::UnopenedMegaBoxes() + 1);
        message = "Mega gift box reward!";
    }
    Notify("Daily Task Complete", message);
    // Raised after the reward and message, which depend on the finished day, and before Save, so
    // that the stored streak includes this word.
    CurrentDay += 1;
    Save();
}

// Puts the changeable statics back to their starting values. The letter is released here without
// being recycled to the pool, unlike in KillLetter.
void DailyTaskManager::ResetStatics() {
    Manager.reset();
    SpawningLetters = true;
    LetterObject.reset();
    OnNotify = nullptr;
    OnLetterCollected = nullptr;
}
