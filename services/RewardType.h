#pragma once
// What a rewarded video pays.
enum class RewardType { Resurrection = 0, Coins = 1, Gems = 2, MultpilyCoins = 3, Boost = 4 };
