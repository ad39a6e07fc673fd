/*
 * Draws gift box and mega rewards and pays them into the save data. CurrentTokenGroups tells which
 * token groups are complete, a roll turns that and a draw function into one reward, and
 * PayGiftReward credits it. The rolls change no saved state themselves, so the result can be shown
 * or tested apart from the payment.
 */
#include "menus/GiftBoxRewards.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "services/PluginInterface.h"
#include "services/QVHouseAdManager.h"

const char* GiftRewardName(GiftReward reward) {
    switch (reward) {
        case GiftReward::Jackpot:
            return "Jackpot";
        case GiftReward::SmallCoins:
            return "SmallCoins";
        case GiftReward::BigCoins:
            return "BigCoins";
        case GiftReward::Gem:
            return "Gem";
        case GiftReward::Shield:
            return "Shield";
        case GiftReward::HeadStart:
            return "HeadStart";
        case GiftReward::TokenOne:
            return "TokenOne";
        case GiftReward::TokenTwo:
            return "TokenTwo";
        case GiftReward::TokenThree:
            return "TokenThree";
    }
    // Reached only by a value without a case; leaving out a default lets the compiler warn when a
    // new enumerator is not handled.
    return "?";
}

TokenGroups CurrentTokenGroups(bool regional) {
    TokenGroups g;
    g.one = SaveData::CharacterSixUnlocked() && SaveData::CharacterSevenUnlocked();
    g.two = SaveData::CharacterEightUnlocked() && SaveData::CharacterNineUnlocked();
    // In the regional case character ten alone completes the third group; elsewhere ten, eleven
    // and twelve are all needed.
    g.three = SaveData::CharacterTenUnlocked() &&
              (regional || (SaveData::CharacterElevenUnlocked() && SaveData::CharacterTwelveUnlocked()));
    return g;
}

namespace {
constexpr int kRollRange = 1000000;

// Shield, head start or 500 coins, a third each.
GiftReward Consumable(const GiftDraw& draw) {
    switch (draw(3)) {
        case 1:
            return GiftReward::Shield;
        case 2:
            return GiftReward::HeadStart;
        default:
            return GiftReward::SmallCoins;
    }
}
// A gem or 5000 coins, half each.
GiftReward Big(const GiftDraw& draw) {
    return draw(2) == 1 ? GiftReward::Gem : GiftReward::BigCoins;
}
}  // namespace

GiftReward RollGiftBox(const TokenGroups& g, const GiftDraw& draw) {
    // The draw must return 0 to count - 1. Here 0 is the jackpot, one in a million; 1 to 499999
    // gives a token, 500000 to 849999 a consumable and the top 150000 a big reward. Once all
    // groups are complete, the token band goes to consumables.
    const int r = draw(kRollRange);
    if (r == 0) return GiftReward::Jackpot;
    if (g.all() || r >= 500000) return r <= 849999 ? Consumable(draw) : Big(draw);
    // With all groups open each token gets a third. A complete group passes its share on: with
    // only group one complete, d = 0 and d = 1 both give TokenTwo; with only group three complete,
    // d = 2 falls through to TokenOne. A token of a complete group is never returned.
    const int d = draw(3);
    if (!g.one && d == 0) return GiftReward::TokenOne;
    if (!g.two && d <= 1) return GiftReward::TokenTwo;
    if (!g.three) return GiftReward::TokenThree;
    if (g.one) return GiftReward::TokenTwo;
    return GiftReward::TokenOne;
}

GiftReward RollMegaReward(const TokenGroups& g, const GiftDraw& draw) {
    const int r = draw(kRollRange);
    if (r >= 850000) return Big(draw);
    if (r >= 500000 || g.all()) return Consumable(draw);
    // Shares pass on differently from the gift box: with only group one complete, b = 0 goes to
    // TokenThree, which then gets two thirds. The last two returns serve the case where group
    // three is complete.
    const int b = draw(3);
    if (b == 0 && !g.one) return GiftReward::TokenOne;
    if (b == 1 && !g.two) return GiftReward::TokenTwo;
    if (!g.three) return GiftReward::TokenThree;
    if (g.one) return GiftReward::TokenTwo;
    return GiftReward::TokenOne;
}

GiftDraw RandomDraw() {
    return [](int count) { return engine::Random::Range(0, count); };
}

int GiftRewardCoins(GiftReward reward) {
    switch (reward) {
        case GiftReward::Jackpot:
            return 100000;
        case GiftReward::SmallCoins:
            return 500;
        case GiftReward::BigCoins:
            return 5000;
        default:
            // Zero also tells PayGiftReward that the reward is not coins.
            return 0;
    }
}

void PayGiftReward(GiftReward reward) {
    // Coin rewards are finished in this branch, mission progress included: SmallCoins adds 500
    // coins and 500 progress. The switch below therefore handles just the single items.
    if (const int coins = GiftRewardCoins(reward)) {
        SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), coins));
        SaveData::SaveCoins();
        Mission::AddProgressToMissions(MissionType::GiftBoxCoins, static_cast<float>(coins));
        return;
    }
    switch (reward) {
        case GiftReward::Gem:
            SaveData::SetGems(SaveData::AddSaturated(SaveData::Gems(), 1));
            break;
        case GiftReward::Shield:
            SaveData::SetHelmet(SaveData::Helmet() + 1);
            break;
        case GiftReward::HeadStart:
            SaveData::SetSuperBoost(SaveData::SuperBoost() + 1);
            break;
        case GiftReward::TokenOne:
            SaveData::SetTokenOne(SaveData::TokenOne() + 1);
            break;
        case GiftReward::TokenTwo:
            SaveData::SetTokenTwo(SaveData::TokenTwo() + 1);
            break;
        case GiftReward::TokenThree:
            SaveData::SetTokenThree(SaveData::TokenThree() + 1);
            break;
        default:
            break;
    }
}

bool RefreshRegionalFlag() {
    if (auto* ads = PluginInterface::HouseAdInstance()) ads->RefreshGermanyFlag();
    // The answer is read from the stored preference after the refresh, so without an ad instance
    // the last stored value still counts, and an unset one gives false.
    return engine::Prefs::GetInt("isGermany", 0) == 1;
}
