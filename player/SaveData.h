#pragma once
// Everything the player keeps between launches, over the preferences store.
// Each value has a fixed key, storage form and default; a few hot values are
// read once and then served from memory. Three storage forms share the store:
//  - plain: the value under its key;
//  - scrambled-key flag: 1 or 0 under the scrambled key, only 1 reads true;
//  - guarded integer: the integer under the scrambled key plus the scrambled
//    decimal text under the plain key; a mismatch reads as the caller's default.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

class SaveData {
public:
    SaveData() = delete;

    // --- storage forms
    static bool GetBoolSecure(const std::string& val, bool defaultVal);
    static bool GetBoolSecure(const std::string& val) { return GetBoolSecure(val, false); }
    static void SetBoolSecure(const std::string& val, bool flag);
    static int GetIntSecure(const std::string& val, int def);
    static void SetIntSecure(const std::string& val, int num);

    // Commits a coin rise held in memory; only once the balance has been read.
    static void SaveCoins();
    // Flushes the preferences store to storage.
    static void SaveAll();

    // --- values (plain unless noted)
    static int Coins();  // cached; a rise stays in memory until SaveCoins, a fall is written at once
    static void SetCoins(int value);
    static int Gems();  // guarded, default 5
    static void SetGems(int value);
    static int TokenOne();  // guarded, flushing
    static void SetTokenOne(int value);
    static int TokenTwo();  // guarded, flushing
    static void SetTokenTwo(int value);
    static int TokenThree();  // guarded, flushing
    static void SetTokenThree(int value);
    static int Helmet();  // cached
    static void SetHelmet(int value);
    static int SuperBoost();  // cached
    static void SetSuperBoost(int value);
    static int DeathRocket();
    static void SetDeathRocket(int value);
    static int CurrentCharacter();  // cached
    static void SetCurrentCharacter(int value);
    static int DoubleJump();  // cached upgrade level
    static void SetDoubleJump(int value);
    static int DoubleScore();  // cached upgrade level
    static void SetDoubleScore(int value);
    static int CoinBoost();  // cached upgrade level
    static void SetCoinBoost(int value);
    static int Magnet();  // cached upgrade level
    static void SetMagnet(int value);
    static int CoinMultiplier();  // cached upgrade level
    static void SetCoinMultiplier(int value);
    static int TimeSlow();
    static void SetTimeSlow(int value);
    static int TripleValue();
    static void SetTripleValue(int value);
    static int UnopenedBoxes();
    static void SetUnopenedBoxes(int value);
    static int UnopenedMegaBoxes();
    static void SetUnopenedMegaBoxes(int value);
    static int FurthestDistance();
    static void SetFurthestDistance(int value);
    static int MostCoins();
    static void SetMostCoins(int value);
    static int TotalDistance();
    static void SetTotalDistance(int value);
    static int TotalCoins();
    static void SetTotalCoins(int value);
    static float BestScore();  // stored as a whole number, truncated toward zero
    static void SetBestScore(float value);
    static int TotalRuns();  // guarded, flushing
    static void SetTotalRuns(int value);
    static int CoinDoubler();  // guarded, flushing
    static void SetCoinDoubler(int value);
    static int EventDaysCompleted();  // guarded, flushing
    static void SetEventDaysCompleted(int value);
    static std::string PrevEventDate();  // flushing
    static void SetPrevEventDate(const std::string& value);
    static int NumTimesPlayed();
    static void SetNumTimesPlayed(int value);
    static int Tutorial();
    static void SetTutorial(int value);
    static int AskedToRate();
    static void SetAskedToRate(int value);
    static int FacebookLiked();
    static void SetFacebookLiked(int value);
    static int TwitterLiked();
    static void SetTwitterLiked(int value);
    static std::string LastVideoGem();
    static void SetLastVideoGem(const std::string& value);
    static float Sensitivity();
    static void SetSensitivity(float value);
    static float Music();
    static void SetMusic(float value);
    static float Sound();
    static void SetSound(float value);

    // --- scrambled-key flags
    static bool CharacterOneUnlocked();  // default true
    static void SetCharacterOneUnlocked(bool value);
    static bool CharacterTwoUnlocked();
    static void SetCharacterTwoUnlocked(bool value);
    static bool CharacterThreeUnlocked();
    static void SetCharacterThreeUnlocked(bool value);
    static bool CharacterFourUnlocked();
    static void SetCharacterFourUnlocked(bool value);
    static bool CharacterFiveUnlocked();
    static void SetCharacterFiveUnlocked(bool value);
    static bool CharacterSixUnlocked();
    static void SetCharacterSixUnlocked(bool value);
    static bool CharacterSevenUnlocked();
    static void SetCharacterSevenUnlocked(bool value);
    static bool CharacterEightUnlocked();
    static void SetCharacterEightUnlocked(bool value);
    static bool CharacterNineUnlocked();
    static void SetCharacterNineUnlocked(bool value);
    static bool CharacterTenUnlocked();
    static void SetCharacterTenUnlocked(bool value);
    static bool CharacterElevenUnlocked();
    static void SetCharacterElevenUnlocked(bool value);
    static bool CharacterTwelveUnlocked();
    static void SetCharacterTwelveUnlocked(bool value);
    static bool Tweeted();
    static void SetTweeted(bool value);
    static bool Facebooked();
    static void SetFacebooked(bool value);
    static bool BoughtResourcePack();
    static void SetBoughtResourcePack(bool value);
    static bool CompletedTutorial();  // cached
    static void SetCompletedTutorial(bool value);
    static bool CompletedResTutorial();  // cached
    static void SetCompletedResTutorial(bool value);
    static bool ShowingNewMissionTag();  // default true, flushing
    static void SetShowingNewMissionTag(bool value);
    static bool ShowingNewDailyMissionTag();  // default true, flushing
    static void SetShowingNewDailyMissionTag(bool value);
    static bool FirstOpen();
    static void SetFirstOpen(bool value);

    // --- key texts other code uses directly
    static inline const std::string FacebookLikeKey = "liktK";
    static inline const std::string TwitterLikeKey = "likfK";
    static inline const std::string DoubleCoinsKey = "dblCoins";
    static inline const std::string TokenOneKey = "tokenOneKey";
    static inline const std::string TokenTwoKey = "tokenTwoKey";
    static inline const std::string TokenThreeKey = "tokenThreeKey";

    // --- shop prices (entry i: raising a level from i to i + 1) and power-up lengths (seconds)
    static constexpr std::array<int, 10> CoinBoostPrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 10> MagnetPrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 10> DoubleJumpPrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 10> DoubleScorePrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<float, 9> CoinBoostTimes{11, 13, 17, 22, 27, 33, 33, 33, 33};
    static constexpr std::array<float, 9> MagnetLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> ScoreMultiplierLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> DoubleJumpLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr float InvincibilityTime = 30;
    static constexpr int SuperBoostPrice = 2000;
    static constexpr int RainbowShieldPrice = 300;
    static constexpr int GiftBoxCost = 750;

    static constexpr std::array<int, 11> TimeSlowPrices{500,   1000, 2500, 5000, 10000, 30000,
                                                        60000, 0,    0,    0,    0};
    static constexpr std::array<int, 11> CoinMultiplierPrices{800,   1750, 5000, 9000, 17500, 35000,
                                                              90000, 0,    0,    0,    0};
    static constexpr std::array<int, 11> TripleValuePrices{750,   1500, 4000, 7500, 15000, 35000,
                                                           90000, 0,    0,    0,    0};
    static constexpr std::array<float, 11> TimeSlowLengths{5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 22};
    static constexpr std::array<int, 11> SprintDistances{100, 200, 300, 400,  500, 600,
                                                         700, 800, 900, 1000, 1100};
    static constexpr std::array<int, 11> TripleValueDistances{100, 200, 300, 400,  500, 600,
                                                              700, 800, 900, 1000, 1100};
    static constexpr std::array<float, 6> InvincibilityDistances{5, 6, 7, 8, 9, 10};
    static constexpr std::array<float, 12> SprintLengths{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static constexpr std::array<float, 12> CoinMultiplierLengths{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static constexpr int ResurrectionPrice = 2000;
    static constexpr int EnergyPrice = 500;
    static constexpr int BoostDistance = 1000;
    static constexpr int SuperBoostDistance = 2500;

    static constexpr int ResurrectionGemPrice = 5;
    static constexpr int CHARACTER_ONE_COST = 0;
    static constexpr int CHARACTER_TWO_COST = 10000;
    static constexpr int CHARACTER_THREE_COST = 25000;
    static constexpr int CHARACTER_FOUR_COST = 75000;
    static constexpr int CHARACTER_FIVE_COST = 150000;
    static constexpr int CHARACTER_SIX_COST = 15;
    static constexpr int CHARACTER_SEVEN_COST = 25;
    static constexpr int CHARACTER_EIGHT_COST = 50;
    static constexpr int CHARACTER_NINE_COST = 100;
    static constexpr int CHARACTER_TEN_COST = 100;
    static constexpr int CHARACTER_ELEVEN_COST = 250;
    static constexpr int CHARACTER_TWELVE_COST = 500;
    static constexpr float DefaultSensitivity = 0.5f;
    static constexpr float DefaultMusicLevel = 1.0f;
    static constexpr float DefaultSoundLevel = 1.0f;

    // The entry of a price or length table for an upgrade level. Levels are saved
    // values, so one outside the table reads its nearest end.
    template <class T, std::size_t N>
    static T AtLevel(const std::array<T, N>& table, int level) {
        return table[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(N) - 1))];
    }

    // Counted values never wrap: a float becomes the nearest int in range (NaN: 0)
    // after truncation, and stored counters add with saturation.
    static int ClampToInt(double value) {
        if (std::isnan(value)) return 0;
        constexpr double lo = std::numeric_limits<int>::min();
        constexpr double hi = std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp(std::trunc(value), lo, hi));
    }
    static int AddSaturated(int a, int b) {
        return static_cast<int>(std::clamp(static_cast<long long>(a) + b,
                                           static_cast<long long>(std::numeric_limits<int>::min()),
                                           static_cast<long long>(std::numeric_limits<int>::max())));
    }

    // Forgets every cached value, as at process start (tests).
    static void Reset();
};
