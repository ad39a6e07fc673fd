#pragma once
// Starting the game: settings, folders, scenes, and the frame loop (headless or windowed).
#include "app/Options.h"

namespace app {

// Registers every scene of the game with the world.
void RegisterScenes();
// Applies options to the engine (folders, settings, seed, screen). With `exclusive` (the game's
// own start) the data folder is first claimed for this process: false, with the player told,
// when another copy of the game runs on it.
bool Configure(const Options& options, bool exclusive = false);
// Adds the run's figures (state, distance, score, coins, cells) to the summary line.
void AddRunFigures();
void AddEditorFigures();
// What the driver does after a frame for the options: --autoplay starts a run after the first frame
// of the game scene. Frame 1 is a driver's first frame.
void AfterFrame(const Options& options, int frame);
// Runs the headless driver; returns the exit status.
int RunHeadless(const Options& options);
// Runs in a window; returns the exit status.
int RunWindowed(const Options& options);

}  // namespace app
