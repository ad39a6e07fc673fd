/*
 * Gives the five hooks their storage, empty at first, and lets Reset empty them all again, so Call
 * skips an unset one instead of reaching a stale target.
 */
#include "run/MenuHooks.h"

std::function<void()> MenuHooks::UpdateCoinDisplay;
std::function<void()> MenuHooks::UpdateMultiplyerDisplay;
std::function<void()> MenuHooks::OnHideStartingConsumables;
std::function<engine::Behaviour*()> MenuHooks::SegmentLockHost;
std::function<OstrelMoreGamesManager*()> MenuHooks::MoreGames;

void MenuHooks::Reset() {
    UpdateCoinDisplay = UpdateMultiplyerDisplay = OnHideStartingConsumables = nullptr;
    SegmentLockHost = nullptr;
    MoreGames = nullptr;
}
