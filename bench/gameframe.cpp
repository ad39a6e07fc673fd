// One game-logic frame of the game scene "main" in the steady state of a headless autoplay run
// (60 frames per second, seeded), and the heap allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "bench/support/CountAllocations.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Store.h"
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UICamera.h"
#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "services/AdmoraAds.h"
#include "tools/bot/TrackView.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A minute of play before measuring: the track, pools and caches have reached their size by then.
constexpr int kWarmUpFrames = 3600;
// Then about two and a half minutes of play are timed.
constexpr int kTimedFrames = 9000;

void StepFrames(int frames, const app::Options& o, int& frame) {
    double realtime = engine::Time::realtimeSinceStartup();
    for (int i = 0; i < frames; ++i) {
        realtime += kStep;
        engine::Time::SetRealtime(realtime);
        engine::World::Step(kStep);
        app::AfterFrame(o, ++frame);
    }
}

// What is timed must be a run under way: the cat running and getting farther, not a stalled run
// waiting at the revival prompt.
bool RunnerIsRunning() {
    GamePlayer* runner = GamePlayer::m_GamePlayer.get();
    return runner && TempData::GameState == GameState::Playing &&
           runner->currentPlayerState == PlayerState::Running && !runner->m_IsInResurrectionMenu;
}

// What the frame carries besides the run: the HUD on top of the game scene's menus, and the
// adverts, rewarded videos and store started as the game scene starts them. Empty when all are up.
std::string MenusAndServicesMissing() {
    NMenuManager* menus = NMenuManager::Manager;
    if (!menus || !menus->GetPlayMenu() || menus->Top() != menus->GetPlayMenu() ||
        !menus->GetPlayMenu()->IsPanelShowing())
        return "the HUD is not on top of the game scene's menus";
    if (!PluginInterface::AdmoraAds::AdsCreated) return "the display adverts are not started";
    if (!engine::VideoAds::Get().isInitialized()) return "the rewarded videos are not started";
    if (!engine::Store::Get().isInitialized()) return "the store is not started";
    return {};
}

// Empty when the run is under way; otherwise what is wrong.
std::string StartRun(const std::string& dataDir) {
    // Every repetition starts from the same state as the first, whatever the last one left behind.
    engine::World::Reset();
    engine::Time::Reset();
    engine::Random::Seed(12345);
    engine::Input::Reset();
    engine::UISystem::Reset();
    TempData::ResetToProcessStart();
    SaveData::Reset();
    engine::Log::SetEcho(false);
    app::Options o;
    o.dataDir = dataDir;
    // The resources of this source tree, wherever the benchmark is started from.
    o.resourcesDir = GAME_RESOURCES_DIR;
    o.headless = true;
    o.autoplay = true;
    o.bot = true;
    app::Configure(o);
    app::RegisterScenes();
    // Past the tutorial, which waits for set swipes.
    SaveData::SetCompletedTutorial(true);
    engine::World::LoadSceneImmediate(o.scene);
    bot::Attach();
    engine::Time::SetRealtime(0.0);
    int frame = 0;
    StepFrames(kWarmUpFrames, o, frame);
    if (!RunnerIsRunning()) return "the runner is not running after the warm-up";
    const int distance = TempData::DistanceThisRun;
    StepFrames(60, o, frame);
    if (!RunnerIsRunning() || TempData::DistanceThisRun <= distance)
        return "the run's distance does not grow after the warm-up";
    return MenusAndServicesMissing();
}

void BM_GameLogicFrame(benchmark::State& state) {
    // A folder of its own, so the benchmark never touches a player's saved data.
    char dataDir[] = "/tmp/bench_gameframe_XXXXXX";
    if (!mkdtemp(dataDir)) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    if (std::string wrong = StartRun(dataDir); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        engine::World::Reset();
        engine::Prefs::Close();
        return;
    }
    double realtime = engine::Time::realtimeSinceStartup();
    long long allocations = 0;
    for (auto _ : state) {
        realtime += kStep;
        engine::Time::SetRealtime(realtime);
        long long before = bench::Allocations();
        engine::World::Step(kStep);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["live_objects"] = static_cast<double>(engine::World::LiveObjectCount());
    state.counters["distance"] = static_cast<double>(TempData::DistanceThisRun);
    state.counters["running"] = RunnerIsRunning() ? 1.0 : 0.0;
    engine::World::Reset();
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
// A set number of frames: a run gets harder as it goes (faster, more on the track), so timing
// for a set time would measure a later, costlier stretch of the run the faster the code is.
BENCHMARK(BM_GameLogicFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

}  // namespace

BENCHMARK_MAIN();
