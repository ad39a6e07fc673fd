#include "app/Game.h"
#include "engine/core/World.h"

namespace app {

void RegisterScenes() {
    // The game scene is filled in by the run's scene builder once it exists.
    if (!engine::World::HasScene("main")) engine::World::RegisterScene("main", [](engine::Scene&) {});
}

}  // namespace app
