/*
 * Gives each reward kind a fixed number and a text name spelled exactly like its enumerator.
 */
#pragma once
// What a rewarded video pays.
enum class RewardType { Resurrection = 0, Coins = 1, Gems = 2, MultpilyCoins = 3, Boost = 4 };

inline const char* RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Resurrection:
            return "Resurrection";
        case RewardType::Coins:
            return "Coins";
        case RewardType::Gems:
            return "Gems";
        case RewardType::MultpilyCoins:
            return "MultpilyCoins";
        case RewardType::Boost:
            return "Boost";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "Coins";
}
