// The gift-box rolls: a scripted draw per row pins every branch, and paying puts each reward
// where it belongs.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "menus/GiftBoxRewards.h"
#include "player/SaveData.h"
#include "tests/support/TestSupport.h"

namespace {
// Hands out the given draws in order and records the ranges asked for.
struct Script {
    std::deque<int> values;
    std::vector<int> asked;
    GiftDraw Draw() {
        return [this](int count) {
            asked.push_back(count);
            int v = values.empty() ? 0 : values.front();
            if (!values.empty()) values.pop_front();
            return v;
        };
    }
};
constexpr TokenGroups kNone{false, false, false};
constexpr TokenGroups kAll{true, true, true};
using R = GiftReward;

struct Row {
    TokenGroups groups;
    std::vector<int> draws;
    GiftReward expected;
};
}  // namespace

TEST(GiftBoxRoll, EachDrawGivesItsReward) {
    const Row rows[] = {
        {kNone, {0}, R::Jackpot},
        {kAll, {0}, R::Jackpot},  // the jackpot comes first, whatever the groups
        {kNone, {500000, 0}, R::SmallCoins},
        {kNone, {849999, 1}, R::Shield},
        {kNone, {600000, 2}, R::HeadStart},
        {kNone, {850000, 1}, R::Gem},
        {kNone, {999999, 0}, R::BigCoins},
        // Tokens while groups are open: a third each with nothing unlocked.
        {kNone, {1, 0}, R::TokenOne},
        {kNone, {499999, 1}, R::TokenTwo},
        {kNone, {250000, 2}, R::TokenThree},
        // Cats 6 and 7 unlocked: token two on 0 or 1, three on 2.
        {{true, false, false}, {7, 0}, R::TokenTwo},
        {{true, false, false}, {7, 1}, R::TokenTwo},
        {{true, false, false}, {7, 2}, R::TokenThree},
        // Groups one and three complete: always token two; two and three: token one.
        {{true, false, true}, {7, 2}, R::TokenTwo},
        {{false, true, true}, {7, 0}, R::TokenOne},
        {{false, true, true}, {7, 1}, R::TokenOne},
        {{false, true, true}, {7, 2}, R::TokenOne},
        // Every group complete: a low roll goes to the consumables, never a token.
        {kAll, {1, 0}, R::SmallCoins},
        {kAll, {499999, 1}, R::Shield},
        {kAll, {900000, 1}, R::Gem},
    };
    for (const Row& row : rows) {
        Script s{{row.draws.begin(), row.draws.end()}, {}};
        EXPECT_EQ(RollGiftBox(row.groups, s.Draw()), row.expected)
            << "draws " << row.draws[0] << ", groups " << row.groups.one << row.groups.two
            << row.groups.three;
        EXPECT_EQ(s.asked.front(), 1000000);
        EXPECT_TRUE(s.values.empty()) << "every scripted draw is used";
    }
}

TEST(GiftBoxRoll, TheMegaBoxHasNoJackpotAndItsTokenDrawMustMatchTheGroup) {
    const Row rows[] = {
        {kNone, {0, 0}, R::TokenOne},  // r = 0 is an ordinary token roll here
        {kNone, {499999, 1}, R::TokenTwo},
        {kNone, {10, 2}, R::TokenThree},
        // Group one complete: b = 0 falls through to group three, b = 1 gives two, b = 2 three.
        {{true, false, false}, {10, 0}, R::TokenThree},
        {{true, false, false}, {10, 1}, R::TokenTwo},
        {{true, false, false}, {10, 2}, R::TokenThree},
        // Only group three complete and b = 2: the fallback gives token one.
        {{false, false, true}, {10, 2}, R::TokenOne},
        {{true, false, true}, {10, 0}, R::TokenTwo},
        {kNone, {500000, 0}, R::SmallCoins},
        {kNone, {849999, 2}, R::HeadStart},
        {kNone, {850000, 0}, R::BigCoins},
        {kAll, {0, 1}, R::Shield},  // all complete: the consumable roll
        {kAll, {999999, 1}, R::Gem},
    };
    for (const Row& row : rows) {
        Script s{{row.draws.begin(), row.draws.end()}, {}};
        EXPECT_EQ(RollMegaReward(row.groups, s.Draw()), row.expected) << "draws " << row.draws[0];
        EXPECT_TRUE(s.values.empty());
    }
}

TEST(GiftBoxRoll, TheRegionalVariantCompletesGroupThreeWithCatTenAlone) {
    SaveData::SetCharacterTenUnlocked(true);
    EXPECT_FALSE(CurrentTokenGroups(false).three);
    EXPECT_TRUE(CurrentTokenGroups(true).three);
    SaveData::SetCharacterSixUnlocked(true);
    EXPECT_FALSE(CurrentTokenGroups(true).one) << "cat 7 is still missing";
    SaveData::SetCharacterSevenUnlocked(true);
    EXPECT_TRUE(CurrentTokenGroups(true).one);
}

TEST(GiftBoxRoll, PayingPutsEachRewardWhereItBelongs) {
    SaveData::Coins();
    SaveData::SetCoins(0);
    SaveData::SetGems(0);
    for (GiftReward r : {R::Jackpot, R::SmallCoins, R::BigCoins, R::Gem, R::Shield, R::HeadStart, R::TokenOne,
                         R::TokenTwo, R::TokenTwo, R::TokenThree})
        PayGiftReward(r);
    EXPECT_EQ(SaveData::Coins(), 105500);
    EXPECT_EQ(SaveData::Gems(), 1);
    EXPECT_EQ(SaveData::Helmet(), 1);
    EXPECT_EQ(SaveData::SuperBoost(), 1);
    EXPECT_EQ(SaveData::TokenOne(), 1);
    EXPECT_EQ(SaveData::TokenTwo(), 2);
    EXPECT_EQ(SaveData::TokenThree(), 1);
}
