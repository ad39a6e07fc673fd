/*
 * Reads and writes the player's saved values through engine::Prefs, in three forms. Plain values
 * go straight to the store, some of them behind read-once caches. Flags are integers under a
 * scrambled key. Guarded integers add a text under the plain key that must agree with the number,
 * or the default is returned. SecureCache keeps flags and guarded integers in memory, and a change
 * listener marks them stale when the store changes. Setters change the store, and SaveAll flushes
 * it; some setters do so themselves, for the others the caller has to.
 */
#include "player/SaveData.h"

#include <unordered_map>

#include "engine/prefs/Prefs.h"
#include "foundation/utility/QVUtility.h"

using engine::Prefs;

namespace {

// Read-once caches: a loaded flag and a value each, kept for the whole process;
// Reset forgets them all, as a new process would. A write fills the cache but
// leaves the flag, so the first read still fetches (the same value) from the store.
// integers
bool m_LoadedCurrentCharacter = false;
// The value counts as read once its flag is true. Until then it is the starting 0 or whatever a
// setter put there.
int m_CurrentCharacter = 0;
bool m_LoadedCoins = false;
int m_Coins = 0;
bool m_LoadedHelmet = false;
int m_Helmet = 0;
bool loadedDoubleJump = false;
int m_DoubleJump = 0;
bool loadedDoubleScore = false;
int m_DoubleScore = 0;
bool loadedCoinMultiplier = false;
int m_CoinMultiplier = 0;
bool loadedCoinBoost = false;
int m_CoinBoost = 0;
bool loadedMagnet = false;
int m_Magnet = 0;
bool loadedSuperBoost = false;
int m_SuperBoost = 0;
// scrambled-key flags
bool LoadedTutorial = false;
bool compTut = false;
bool LoadedResTutorial = false;
bool completedResTutorial = false;

// The flag is set on the first call, so a key missing from the store is looked up once and then
// stays 0. Later changes made directly in Prefs are not seen until Reset.
int CachedInt(bool& loaded, int& cache, const char* key) {
    if (!loaded) {
        loaded = true;
        cache = Prefs::GetInt(key, 0);
    }
    return cache;
}

// Cache and store are changed together, so a getter gives the new value whether or not it has read
// before.
void WriteCachedInt(int& cache, const char* key, int value) {
    cache = value;
    Prefs::SetInt(key, value);
}

// Same scheme as CachedInt, but the first read goes through GetBoolSecure, and a missing flag
// reads as false.
bool CachedFlag(bool& loaded, bool& cache, const char* key) {
    if (!loaded) {
        loaded = true;
        cache = SaveData::GetBoolSecure(key, false);
    }
    return cache;
}

void WriteCachedFlag(bool& cache, const char* key, bool value) {
    cache = value;
    SaveData::SetBoolSecure(key, value);
}

}  // namespace

// --- storage forms

namespace {

// What the store holds for one flag or guarded integer, kept in memory so that reading it (the
// mission slots on every score tick) scrambles and allocates nothing. The store reports every
// change, so an entry is never stale: a value changed behind our back (tampering, another reader,
// a reopened file) is read again from the store. It lives as long as the process and Reset leaves
// it alone: a fresh store (another file, the memory store of a test) reports itself as a change.
struct SecureEntry {
    // Worked out once, when the entry is made, so later reads need no scrambling of the key.
    std::string scrambledKey;
    bool intFresh = false;  // hasInt and intValue match the store
    bool hasInt = false;
    int intValue = 0;
    // Separate from intFresh because flags never need the guard: IntOf refreshes the integer
    // alone, and GetIntSecure checks the guard when it is asked.
    bool guardFresh = false;    // guardMatches matches the store
    bool guardMatches = false;  // the text under the plain key guards the stored integer
};

// One set of entries with two ways in. byKey owns them and byScrambledKey points into it, so
// erasing an entry from byKey would leave a dangling pointer behind.
struct SecureCache {
    std::unordered_map<std::string, SecureEntry> byKey;
    std::unordered_map<std::string, SecureEntry*> byScrambledKey;
};

// Declared ahead because OnPrefsChanged uses the cache, while Cache registers OnPrefsChanged as
// its listener.
SecureCache& Cache();

// Marks entries stale instead of reading them again, so a change costs little and the next getter
// fetches what it needs.
void OnPrefsChanged(const std::string* key) {
    SecureCache& c = Cache();
    // No key means the store as a whole may have changed. The entries stay, with their scrambled
    // keys, and lose just their freshness.
    if (!key) {
        for (auto& [k, e] : c.byKey) e.intFresh = e.guardFresh = false;
        return;
    }
    // A change under the plain key touches the guard text, so the integer is still good.
    if (auto it = c.byKey.find(*key); it != c.byKey.end()) it->second.guardFresh = false;
    // A change under the scrambled key touches the integer. The guard verdict was reached against
    // the old number, so it goes stale too.
    if (auto it = c.byScrambledKey.find(*key); it != c.byScrambledKey.end())
        it->second->intFresh = it->second->guardFresh = false;
}

SecureCache& Cache() {
    // Runs once, on first use, so the listener is registered a single time and before any entry
    // exists.
    static SecureCache* cache = [] {
        Prefs::AddChangeListener(&OnPrefsChanged);
        return new SecureCache();  // never freed: the store may report changes while statics go
    }();
    return *cache;
}

SecureEntry& Entry(const std::string& key) {
    SecureCache& c = Cache();
    auto it = c.byKey.find(key);
    if (it == c.byKey.end()) {
        it = c.byKey.emplace(key, SecureEntry{}).first;  // node addresses stay put
        it->second.scrambledKey = QVUtility::ScrambleStringFlip(key);
        // The pointer stays valid while the map grows, because unordered_map does not move its
        // elements when it rehashes.
        c.byScrambledKey[it->second.scrambledKey] = &it->second;
    }
    return it->second;
}

// Makes sure the integer part matches the store; the guard part is left to GetIntSecure. An absent
// key is remembered as well, so asking for it again does not go back to the store.
SecureEntry& IntOf(const std::string& key) {
    SecureEntry& e = Entry(key);
    if (!e.intFresh) {
        e.hasInt = Prefs::TryGetInt(e.scrambledKey, e.intValue);
        // Keeps a number from an earlier read out of the guard comparison once the key is gone.
        if (!e.hasInt) e.intValue = 0;
        e.intFresh = true;
    }
    return e;
}

}  // namespace

bool SaveData::GetBoolSecure(const std::string& val, bool defaultVal) {
    const SecureEntry& e = IntOf(val);
    // The default applies when nothing is stored. A stored number other than 1, such as 2, reads
    // as false, and no guard text is consulted.
    return e.hasInt ? e.intValue == 1 : defaultVal;
}

void SaveData::SetBoolSecure(const std::string& val, bool flag) {
    SecureEntry& e = Entry(val);
    // The write comes before the fields are set: the store reports it to OnPrefsChanged, which
    // would otherwise mark the new values stale again.
    Prefs::SetInt(e.scrambledKey, flag ? 1 : 0);
    e.hasInt = true;
    e.intValue = flag ? 1 : 0;
    e.intFresh = true;
}

// Returns the number if the text under the plain key is the scrambled form of its digits. If 42
// was stored and the integer alone is later changed to 99, the text still stands for "42", the two
// disagree and def is returned.
int SaveData::GetIntSecure(const std::string& val, int def) {
    SecureEntry& e = IntOf(val);
    if (!e.guardFresh) {
        // The scrambling and the string read happen here, once per change, and the verdict is kept
        // for later calls.
        e.guardMatches =
            QVUtility::ScrambleStringFlip(std::to_string(e.intValue)) == Prefs::GetString(val, "");
        e.guardFresh = true;
    }
    return e.guardMatches ? e.intValue : def;
}

void SaveData::SetIntSecure(const std::string& val, int num) {
    SecureEntry& e = Entry(val);
    Prefs::SetInt(e.scrambledKey, num);
    // Number and guard text have to be written as a pair; with one of them alone GetIntSecure
    // falls back to its default.
    Prefs::SetString(val, QVUtility::ScrambleStringFlip(std::to_string(num)));
    // Leaves before the entry is marked fresh, so the next read asks the store what it really
    // holds.
    if (e.scrambledKey == val) return;  // a key with nothing to scramble: the text replaced the integer
    e.hasInt = true;
    e.intValue = num;
    // Set after both writes, since each is reported to OnPrefsChanged and clears these flags. The
    // guard was just made from num, so it is known to match.
    e.intFresh = e.guardFresh = e.guardMatches = true;
}

void SaveData::SaveCoins() {
    // Without a first read m_Coins is not the player's balance, and writing it would replace the
    // stored one.
    if (m_LoadedCoins) Prefs::SetInt("Coins", m_Coins);
}

// Flushes the whole store, not just the values set through this class.
void SaveData::SaveAll() {
    Prefs::Save();
}

// Clears the read-once caches and writes nothing, so earnings not yet passed to SaveCoins are
// dropped.
void SaveData::Reset() {
    m_LoadedCurrentCharacter = m_LoadedCoins = m_LoadedHelmet = false;
    loadedDoubleJump = loadedDoubleScore = loadedCoinMultiplier = false;
    loadedCoinBoost = loadedMagnet = loadedSuperBoost = false;
    LoadedTutorial = LoadedResTutorial = false;
    m_CurrentCharacter = m_Coins = m_Helmet = m_DoubleJump = m_DoubleScore = 0;
    m_CoinMultiplier = m_CoinBoost = m_Magnet = m_SuperBoost = 0;
    compTut = completedResTutorial = false;
}

// --- coins

int SaveData::Coins() {
    return CachedInt(m_LoadedCoins, m_Coins, "Coins");
}

// Compares with the cached balance, so Coins has to be called first; callers that add to Coins()
// do this by themselves. From 300, a new value of 250 is written here, while 350 stays in memory
// until SaveCoins.
void SaveData::SetCoins(int value) {
    // Spending is written at once; earnings wait for SaveCoins.
    if (value < m_Coins) Prefs::SetInt("Coins", value);
    m_Coins = value;
}

// --- guarded integers

int SaveData::Gems() {
    // 5 is what a new save starts with, and also what is returned when number and guard text
    // disagree.
    return GetIntSecure("GemValue", 5);
}
void SaveData::SetGems(int value) {
    // Does not flush, unlike the token setters below.
    SetIntSecure("GemValue", value);
}

int SaveData::TokenOne() {
    return GetIntSecure(TokenOneKey, 0);
}
void SaveData::SetTokenOne(int value) {
    SetIntSecure(TokenOneKey, value);
    // Flushes at once, so the new count does not wait for a later SaveAll.
    SaveAll();
}
int SaveData::TokenTwo() {
    return GetIntSecure(TokenTwoKey, 0);
}
void SaveData::SetTokenTwo(int value) {
    SetIntSecure(TokenTwoKey, value);
    SaveAll();
}
int SaveData::TokenThree() {
    return GetIntSecure(TokenThreeKey, 0);
}
void SaveData::SetTokenThree(int value) {
    SetIntSecure(TokenThreeKey, value);
    SaveAll();
}
int SaveData::TotalRuns() {
    return GetIntSecure("TotalRuns", 0);
}
void SaveData::SetTotalRuns(int value) {
    SetIntSecure("TotalRuns", value);
    SaveAll();
}
int SaveData::CoinDoubler() {
    return GetIntSecure(DoubleCoinsKey, 0);
}
void SaveData::SetCoinDoubler(int value) {
    SetIntSecure(DoubleCoinsKey, value);
    SaveAll();
}
int SaveData::EventDaysCompleted() {
    // The key names one event. Using it for another would carry this event's count over.
    return GetIntSecure("EventDaysCompletedChristmas2016", 0);
}
void SaveData::SetEventDaysCompleted(int value) {
    SetIntSecure("EventDaysCompletedChristmas2016", value);
    SaveAll();
}

// --- cached plain integers

int SaveData::Helmet() {
    // Served from memory after the first call, as are the other getters of this section.
    return CachedInt(m_LoadedHelmet, m_Helmet, "Helmet");
}
void SaveData::SetHelmet(int value) {
    WriteCachedInt(m_Helmet, "Helmet", value);
}
int SaveData::SuperBoost() {
    return CachedInt(loadedSuperBoost, m_SuperBoost, "SuperBoost");
}
void SaveData::SetSuperBoost(int value) {
    WriteCachedInt(m_SuperBoost, "SuperBoost", value);
}
int SaveData::CurrentCharacter() {
    return CachedInt(m_LoadedCurrentCharacter, m_CurrentCharacter, "CurrentCharacter");
}
void SaveData::SetCurrentCharacter(int value) {
    // Changes cache and store but does not flush; the same goes for the other setters of this
    // section.
    WriteCachedInt(m_CurrentCharacter, "CurrentCharacter", value);
}
int SaveData::DoubleJump() {
    return CachedInt(loadedDoubleJump, m_DoubleJump, "DoubleJump");
}
void SaveData::SetDoubleJump(int value) {
    WriteCachedInt(m_DoubleJump, "DoubleJump", value);
}
int SaveData::DoubleScore() {
    return CachedInt(loadedDoubleScore, m_DoubleScore, "DoubleScore");
}
void SaveData::SetDoubleScore(int value) {
    WriteCachedInt(m_DoubleScore, "DoubleScore", value);
}
int SaveData::CoinBoost() {
    return CachedInt(loadedCoinBoost, m_CoinBoost, "CoinBoost");
}
void SaveData::SetCoinBoost(int value) {
    WriteCachedInt(m_CoinBoost, "CoinBoost", value);
}
int SaveData::Magnet() {
    return CachedInt(loadedMagnet, m_Magnet, "Magnet");
}
void SaveData::SetMagnet(int value) {
    WriteCachedInt(m_Magnet, "Magnet", value);
}
int SaveData::CoinMultiplier() {
    return CachedInt(loadedCoinMultiplier, m_CoinMultiplier, "CoinMultiplier");
}
void SaveData::SetCoinMultiplier(int value) {
    WriteCachedInt(m_CoinMultiplier, "CoinMultiplier", value);
}

// --- plain integers

int SaveData::DeathRocket() {
    // No cache and no guard from here on: each call asks Prefs, so a change made elsewhere is seen
    // at once, and a missing key reads as 0.
    return Prefs::GetInt("DeathRocket", 0);
}
void SaveData::SetDeathRocket(int value) {
    Prefs::SetInt("DeathRocket", value);
}
int SaveData::TimeSlow() {
    return Prefs::GetInt("TimeSlow", 0);
}
void SaveData::SetTimeSlow(int value) {
    Prefs::SetInt("TimeSlow", value);
}
int SaveData::TripleValue() {
    return Prefs::GetInt("TripleValue", 0);
}
void SaveData::SetTripleValue(int value) {
    Prefs::SetInt("TripleValue", value);
}
int SaveData::UnopenedBoxes() {
    return Prefs::GetInt("UnopenedBoxes", 0);
}
void SaveData::SetUnopenedBoxes(int value) {
    Prefs::SetInt("UnopenedBoxes", value);
}
int SaveData::UnopenedMegaBoxes() {
    return Prefs::GetInt("UnopenedMegaBoxes", 0);
}
void SaveData::SetUnopenedMegaBoxes(int value) {
    Prefs::SetInt("UnopenedMegaBoxes", value);
}
int SaveData::FurthestDistance() {
    return Prefs::GetInt("FurthestDistance", 0);
}
void SaveData::SetFurthestDistance(int value) {
    Prefs::SetInt("FurthestDistance", value);
}
int SaveData::MostCoins() {
    return Prefs::GetInt("MostCoins", 0);
}
void SaveData::SetMostCoins(int value) {
    Prefs::SetInt("MostCoins", value);
}
int SaveData::TotalDistance() {
    return Prefs::GetInt("TotalDistance", 0);
}
void SaveData::SetTotalDistance(int value) {
    Prefs::SetInt("TotalDistance", value);
}
int SaveData::TotalCoins() {
    return Prefs::GetInt("TotalCoins", 0);
}
void SaveData::SetTotalCoins(int value) {
    Prefs::SetInt("TotalCoins", value);
}
float SaveData::BestScore() {
    // Kept as an integer, so fractions are not stored. A float holds whole numbers exactly up to
    // 16,777,216; a stored 16,777,217 reads back as 16,777,216.
    return static_cast<float>(Prefs::GetInt("BestScore", 0));
}
void SaveData::SetBestScore(float value) {
    // A plain cast of a float outside the range of int is undefined, hence the clamp.
    Prefs::SetInt("BestScore", ClampToInt(value));
}
int SaveData::NumTimesPlayed() {
    // The key is "TimesPlayed", not the method's name. Changing it would lose the stored count.
    return Prefs::GetInt("TimesPlayed", 0);
}
void SaveData::SetNumTimesPlayed(int value) {
    Prefs::SetInt("TimesPlayed", value);
}
int SaveData::Tutorial() {
    return Prefs::GetInt("Tutorial", 0);
}
void SaveData::SetTutorial(int value) {
    Prefs::SetInt("Tutorial", value);
}
int SaveData::AskedToRate() {
    // Stored under "Rated", so look for that key in the store.
    return Prefs::GetInt("Rated", 0);
}
void SaveData::SetAskedToRate(int value) {
    Prefs::SetInt("Rated", value);
}
int SaveData::FacebookLiked() {
    return Prefs::GetInt(FacebookLikeKey, 0);
}
void SaveData::SetFacebookLiked(int value) {
    Prefs::SetInt(FacebookLikeKey, value);
}
int SaveData::TwitterLiked() {
    return Prefs::GetInt(TwitterLikeKey, 0);
}
void SaveData::SetTwitterLiked(int value) {
    Prefs::SetInt(TwitterLikeKey, value);
}

// --- plain texts and floats

std::string SaveData::PrevEventDate() {
    return Prefs::GetString("PrevEventDate", "");
}
void SaveData::SetPrevEventDate(const std::string& value) {
    Prefs::SetString("PrevEventDate", value);
    // Flushed at once, while LastVideoGem below waits for a later SaveAll.
    SaveAll();
}
std::string SaveData::LastVideoGem() {
    return Prefs::GetString("LastVideoGem", "");
}
void SaveData::SetLastVideoGem(const std::string& value) {
    Prefs::SetString("LastVideoGem", value);
}
float SaveData::Sensitivity() {
    // The default is used while the key is missing; a stored 0 is kept as 0. Music and Sound work
    // the same way.
    return Prefs::GetFloat("Sensitivity", DefaultSensitivity);
}
void SaveData::SetSensitivity(float value) {
    Prefs::SetFloat("Sensitivity", value);
}
float SaveData::Music() {
    return Prefs::GetFloat("Music", DefaultMusicLevel);
}
void SaveData::SetMusic(float value) {
    Prefs::SetFloat("Music", value);
}
float SaveData::Sound() {
    return Prefs::GetFloat("Sound", DefaultSoundLevel);
}
void SaveData::SetSound(float value) {
    Prefs::SetFloat("Sound", value);
}

// --- scrambled-key flags

bool SaveData::CharacterOneUnlocked() {
    // Defaults to true, so a new save has one character to play with nothing stored. The other
    // eleven default to false.
    return GetBoolSecure("CharacterOneUnlocked", true);
}
void SaveData::SetCharacterOneUnlocked(bool value) {
    SetBoolSecure("CharacterOneUnlocked", value);
}
bool SaveData::CharacterTwoUnlocked() {
    return GetBoolSecure("CharacterTwoUnlocked", false);
}
void SaveData::SetCharacterTwoUnlocked(bool value) {
    SetBoolSecure("CharacterTwoUnlocked", value);
}
bool SaveData::CharacterThreeUnlocked() {
    return GetBoolSecure("CharacterThreeUnlocked", false);
}
void SaveData::SetCharacterThreeUnlocked(bool value) {
    SetBoolSecure("CharacterThreeUnlocked", value);
}
bool SaveData::CharacterFourUnlocked() {
    return GetBoolSecure("CharacterFourUnlocked", false);
}
void SaveData::SetCharacterFourUnlocked(bool value) {
    SetBoolSecure("CharacterFourUnlocked", value);
}
bool SaveData::CharacterFiveUnlocked() {
    return GetBoolSecure("CharacterFiveUnlocked", false);
}
void SaveData::SetCharacterFiveUnlocked(bool value) {
    SetBoolSecure("CharacterFiveUnlocked", value);
}
bool SaveData::CharacterSixUnlocked() {
    return GetBoolSecure("CharacterSixUnlocked", false);
}
void SaveData::SetCharacterSixUnlocked(bool value) {
    SetBoolSecure("CharacterSixUnlocked", value);
}
bool SaveData::CharacterSevenUnlocked() {
    return GetBoolSecure("CharacterSevenUnlocked", false);
}
void SaveData::SetCharacterSevenUnlocked(bool value) {
    SetBoolSecure("CharacterSevenUnlocked", value);
}
bool SaveData::CharacterEightUnlocked() {
    return GetBoolSecure("CharacterEightUnlocked", false);
}
void SaveData::SetCharacterEightUnlocked(bool value) {
    SetBoolSecure("CharacterEightUnlocked", value);
}
bool SaveData::CharacterNineUnlocked() {
    return GetBoolSecure("CharacterNineUnlocked", false);
}
void SaveData::SetCharacterNineUnlocked(bool value) {
    SetBoolSecure("CharacterNineUnlocked", value);
}
bool SaveData::CharacterTenUnlocked() {
    return GetBoolSecure("CharacterTenUnlocked", false);
}
void SaveData::SetCharacterTenUnlocked(bool value) {
    SetBoolSecure("CharacterTenUnlocked", value);
}
bool SaveData::CharacterElevenUnlocked() {
    return GetBoolSecure("CharacterElevenUnlocked", false);
}
void SaveData::SetCharacterElevenUnlocked(bool value) {
    SetBoolSecure("CharacterElevenUnlocked", value);
}
bool SaveData::CharacterTwelveUnlocked() {
    return GetBoolSecure("CharacterTwelveUnlocked", false);
}
void SaveData::SetCharacterTwelveUnlocked(bool value) {
    SetBoolSecure("CharacterTwelveUnlocked", value);
}
bool SaveData::Tweeted() {
    return GetBoolSecure("Tweeted", false);
}
void SaveData::SetTweeted(bool value) {
    SetBoolSecure("Tweeted", value);
}
bool SaveData::Facebooked() {
    return GetBoolSecure("Facebooked", false);
}
void SaveData::SetFacebooked(bool value) {
    SetBoolSecure("Facebooked", value);
}
bool SaveData::BoughtResourcePack() {
    return GetBoolSecure("BoughtResourcePack", false);
}
void SaveData::SetBoughtResourcePack(bool value) {
    SetBoolSecure("BoughtResourcePack", value);
}
bool SaveData::CompletedTutorial() {
    // Read through the cache, so after the first call a change made directly in the store is not
    // noticed, unlike with the other flags here.
    return CachedFlag(LoadedTutorial, compTut, "CompTut");
}
void SaveData::SetCompletedTutorial(bool value) {
    WriteCachedFlag(compTut, "CompTut", value);
}
bool SaveData::CompletedResTutorial() {
    return CachedFlag(LoadedResTutorial, completedResTutorial, "CompletedResTutorial");
}
void SaveData::SetCompletedResTutorial(bool value) {
    WriteCachedFlag(completedResTutorial, "CompletedResTutorial", value);
}
bool SaveData::ShowingNewMissionTag() {
    // True when nothing is stored, so the tag shows on a new save until it is cleared.
    return GetBoolSecure("ShowingNewMissionTag", true);
}
void SaveData::SetShowingNewMissionTag(bool value) {
    SetBoolSecure("ShowingNewMissionTag", value);
    // Flushes on each call, including the one ReplaceMission makes while it fills a slot.
    SaveAll();
}
bool SaveData::ShowingNewDailyMissionTag() {
    return GetBoolSecure("ShowingNewDailyMissionTag", true);
}
void SaveData::SetShowingNewDailyMissionTag(bool value) {
    SetBoolSecure("ShowingNewDailyMissionTag", value);
    SaveAll();
}
bool SaveData::FirstOpen() {
    // False until a true has been stored through SetFirstOpen.
    return GetBoolSecure("FirstOpen", false);
}
void SaveData::SetFirstOpen(bool value) {
    SetBoolSecure("FirstOpen", value);
}
