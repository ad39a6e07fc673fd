#pragma once
// One copy of the game per data folder: two processes saving into one prefs.db would each
// overwrite what the other saved. The first copy holds an advisory lock on "game.lock" in the
// folder for the life of its process; the system drops it when the process ends, however it
// ends, so a crash never leaves the folder locked.
#include <string>

namespace app {

enum class FolderClaim {
    Held,           // this process has the folder
    HeldByAnother,  // another copy of the game runs on it
    Unlockable,     // no lock file can be made there (a missing or read-only folder)
};

// Claims the folder for this process; `detail` receives the other copy's process id or what failed.
FolderClaim ClaimDataFolder(const std::string& folder, std::string& detail);

// Tells the player why this copy does not start: on stderr, and in a window unless headless.
void TellFolderBusy(const std::string& message, bool window);

// The exit status of a copy refused because another one runs on its data folder.
inline constexpr int kExitDataFolderBusy = 3;

}  // namespace app
