#pragma once
// What a gift box or a mega gift box pays: the rolls are pure functions of the token groups and
// the draws they are handed, so a table of draws pins every branch; paying is separate.
#include <functional>

enum class GiftReward {
    Jackpot,
    SmallCoins,
    BigCoins,
    Gem,
    Shield,
    HeadStart,
    TokenOne,
    TokenTwo,
    TokenThree
};
const char* GiftRewardName(GiftReward reward);

// A token group is complete when every cat it buys is unlocked: one = cats 6 and 7,
// two = cats 8 and 9, three = cats 10 to 12 (cat 10 alone in the regional variant).
struct TokenGroups {
    bool one = false, two = false, three = false;
    bool all() const { return one && two && three; }
};
TokenGroups CurrentTokenGroups(bool regional);

// A whole number in [0, count): the game passes engine::Random, tests a script.
using GiftDraw = std::function<int(int count)>;

// One gift box: r in [0, 999999], then a second draw where the branch needs one.
GiftReward RollGiftBox(const TokenGroups& groups, const GiftDraw& draw);
// One of the mega box's three rewards. It has no jackpot, and its token draw must match the group.
GiftReward RollMegaReward(const TokenGroups& groups, const GiftDraw& draw);
// engine::Random as a draw.
GiftDraw RandomDraw();

// Pays a reward into the saved data and reports coin rewards to the gift-box-coins missions.
void PayGiftReward(GiftReward reward);
// The coins a reward pays (0 for the others).
int GiftRewardCoins(GiftReward reward);

// The regional flag, refreshed from the house-advert list's country code when one is known.
bool RefreshRegionalFlag();
