#pragma once
// Connects the menus' hooks to the run, the sound player and the cues. The menus
// are built to work alone; the game wires them once at start-up.
namespace app {
void WireGame();
}
