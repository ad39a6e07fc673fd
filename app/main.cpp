#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Bench.h"
#include "app/DataFolderLock.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/prefs/Prefs.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    if (options->bench) return app::RunBench();
    if (!options->headless) {
        // The software GL driver frees and takes back megabytes every frame; with glibc's default
        // thresholds each frame returns the heap to the system and maps the big blocks afresh.
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    }
    if (!app::Configure(*options, true)) return app::kExitDataFolderBusy;
    app::RegisterScenes();
    const int status = options->headless ? app::RunHeadless(*options) : app::RunWindowed(*options);
    // Closing the store folds its write-ahead log into prefs.db, so that the file alone holds the
    // save (and can still be read should its folder turn read-only).
    engine::Prefs::Close();
    return status;
}
