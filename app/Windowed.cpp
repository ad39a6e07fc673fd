#include "app/Game.h"
#include "engine/core/Log.h"

namespace app {

int RunWindowed(const Options& o) {
    engine::Log::Warning("Game: no window backend yet; running headless");
    Options h = o;
    h.headless = true;
    return RunHeadless(h);
}

}  // namespace app
