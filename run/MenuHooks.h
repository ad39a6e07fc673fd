#pragma once
// The run's calls up into the menu manager, which sits above the run: the HUD's counters, the
// object that hosts the segment locks, and the more-games page whose pictures the run controller
// waits for. The menu manager sets these when it wakes and clears them when it goes; an unset
// hook does nothing, so the run works without the menus. The crash flow's menu calls are
// GamePlayer::RunEndMenus, set the same way.
#include <functional>
#include <type_traits>

class OstrelMoreGamesManager;
namespace engine {
class Behaviour;
}

struct MenuHooks {
    static std::function<void()> UpdateCoinDisplay;
    static std::function<void()> UpdateMultiplyerDisplay;
    static std::function<void()> OnHideStartingConsumables;
    // Segment locks outlive a run: they run on an object that stays for the whole game.
    static std::function<engine::Behaviour*()> SegmentLockHost;
    static std::function<OstrelMoreGamesManager*()> MoreGames;

    // Calls a hook when it is set.
    template <class... Args>
    static void Call(const std::function<void(Args...)>& hook, std::type_identity_t<Args>... args) {
        if (hook) hook(args...);
    }

    static void Reset();
};
