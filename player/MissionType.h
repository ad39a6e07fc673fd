#pragma once
// What a mission counts; gameplay and menus report these events.
#include <string>

enum class MissionType : int {
    CollectCoins = 0,
    RunDistance = 1,
    GainPoints = 2,
    GainPointsWithMultiplier = 3,
    Jumps = 4,
    PlayGame = 5,
    PickupWithMagnet = 6,
    PickupWithCoinMultiplier = 7,
    DistanceWithoutPowerup = 8,
    DistanceWithoutCoins = 9,
    UseHelmet = 10,
    PurchaseAndUseSuperBoost = 11,
    PurchaseAnItem = 12,
    GainRank = 13,
    Revive = 14,
    DoubleJump = 15,
    PickUpPowerup = 16,
    ChangeLanes = 17,
    Slide = 18,
    DailyTask = 19,
    JumpSlide = 20,
    SpendCoins = 21,
    Crash = 22,
    CollectLetters = 23,
    UseSlides = 24,
    RunAsSweetie = 25,
    PickUpMagnet = 26,
    CollectMysteryBoxes = 27,
    PickupDoubleScore = 28,
    PickupDoubleJump = 29,
    BuyGiftBox = 30,
    DieBefore100 = 31,
    GiftBoxCoins = 32,
    JumpsRabbit = 33,
    MultPowerUps = 34,
    MagnetCoins = 35,
    BeatFriendsScore = 36,
    ShareOnFacebook = 37,
    NoMoreMissions = 38,
};

// The enumerator's name, or its number when the value has no name.
std::string MissionTypeName(MissionType type);
