#pragma once
// The bot's eyes on a run: the cat's place, heading and lane, from the run's shared state.
#include <optional>

#include "tools/bot/RunBot.h"

namespace bot {

// Nothing while the cat is on no cell (no run on).
std::optional<View> TrackView();
// Puts a bot that watches the run into the world; it stays across scene loads.
RunBot* Attach();

}  // namespace bot
