// The run controller in the game scene: one frame of a run, and the point test
// the runner asks several times a frame, on empty track and inside an obstacle.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/KDObstacle.h"
#include "run/csPellow.h"
#include "run/stCell.h"

namespace {

// The game scene, a run started and a second run, so obstacles have their models.
csPellow* RunningScene() {
    engine::World::Reset();
    engine::Application::setResourcesPath(GAME_RESOURCES_DIR);
    engine::Settings::Set("net.offline", "true");
    engine::Settings::Set("audio.backend", "silent");
    SaveData::SetCompletedTutorial(true);
    app::RegisterScenes();
    engine::World::LoadSceneImmediate("main");
    engine::World::Step(1.0f / 60.0f);
    NMenuManager::Manager->PlayGame();
    for (int i = 0; i < 90; ++i) engine::World::Step(1.0f / 60.0f);
    return csPellow::Instance.get();
}

void BM_RunFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    RunningScene();
    for (auto _ : state) {
        engine::World::Step(1.0f / 60.0f);
        quiet.Clear();
    }
}
BENCHMARK(BM_RunFrame);

void BM_CheckIfCollides(benchmark::State& state) {
    engine::LogCapture quiet;
    csPellow* pellow = RunningScene();
    engine::Vector3 point(0.0f, 500.0f, 0.0f);  // empty sky: the overlap test answers alone
    if (state.range(0) == 1)
        for (auto& cell : pellow->m_cells)
            for (auto& o : cell->m_ObstacleList)
                if (o->ObjectMesh && o->ObjectMesh->gameObject())
                    for (auto* c : o->ObjectMesh->gameObject()->GetComponentsInChildren<engine::Collider>())
                        if (c->sceneObject()->layer() == 0) point = c->bounds().center;
    for (auto _ : state) benchmark::DoNotOptimize(pellow->CheckIfCollides(point));
}
BENCHMARK(BM_CheckIfCollides)->Arg(0)->Arg(1)->ArgName("inObstacle");

}  // namespace

BENCHMARK_MAIN();
