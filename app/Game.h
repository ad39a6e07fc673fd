#pragma once
// Starting the game: settings, folders, scenes, and the frame loop (headless or windowed).
#include "app/Options.h"

namespace app {

// Registers every scene of the game with the world.
void RegisterScenes();
// Applies options to the engine (folders, settings, seed, screen).
void Configure(const Options& options);
// Runs the headless driver; returns the exit status.
int RunHeadless(const Options& options);
// Runs in a window; returns the exit status.
int RunWindowed(const Options& options);

}  // namespace app
