// One rendered frame through OpenGL: a synthetic scene (a camera, a ground and 7 tile-sized boxes)
// at 640 x 960, and the game scene itself during a bot-steered run with its menus and UI, in a
// 640 x 960 and a 1920 x 1080 window, with the heap allocations a rendered frame makes, the CPU time
// it costs over all the process's threads (a software renderer does most of its work on threads of
// its own) and the fragments its draws pass.
// Needs a display (run it under xvfb-run with a screen of at least 1920 x 1080); without one it
// says so and measures nothing. GAME_RESOURCES points it at another resources folder.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Options.h"
#include "bench/support/CountAllocations.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GLBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/window/Window.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "tools/bot/TrackView.h"

namespace {

// Allocations made inside each part of the frame (the render step, the UI inside it), found by the
// world's timing marks: what happens between two marks goes to the innermost open part.
struct PartAllocations {
    std::array<long long, static_cast<size_t>(engine::World::Subsystem::Count)> counts{};
    std::array<engine::World::Subsystem, 16> open{};
    size_t depth = 0;
    long long last = 0;
};
PartAllocations g_parts;

void CountByPart(engine::World::Subsystem part, bool begin) {
    long long now = bench::Allocations();
    if (g_parts.depth > 0 && g_parts.depth <= g_parts.open.size())
        g_parts.counts[static_cast<size_t>(g_parts.open[g_parts.depth - 1])] += now - g_parts.last;
    g_parts.last = now;
    if (begin) {
        if (g_parts.depth < g_parts.open.size()) g_parts.open[g_parts.depth] = part;
        ++g_parts.depth;
    } else if (g_parts.depth > 0) {
        --g_parts.depth;
    }
}

void BuildScene() {
    auto* camObj = engine::SceneObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform()->setPosition({0.0f, 5.0f, -9.0f});
    camObj->transform()->setEulerAngles({18.0f, 0.0f, 0.0f});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->fieldOfView = 45.0f;
    auto* ground = engine::CreatePrimitive(engine::PrimitiveType::Plane);
    ground->transform()->setLocalScale({4.0f, 1.0f, 28.0f});
    ground->transform()->setPosition({0.0f, 0.0f, 140.0f});
    // Tiles are 39.99 units long; each box stands for one.
    for (int i = 0; i < 7; ++i) {
        auto* box = engine::CreatePrimitive(engine::PrimitiveType::Cube);
        box->transform()->setPosition({0.0f, -0.5f, 20.0f + 39.99f * static_cast<float>(i)});
        box->transform()->setLocalScale({12.0f, 1.0f, 39.99f});
        box->GetComponent<engine::MeshRenderer>()->sharedMaterial()->setColor(
            engine::Color(0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.4f));
    }
}

// The window at this size (reopened when it has another), with vsync off.
bool UseWindow(int width, int height) {
    if (engine::Window::isOpen() && engine::Window::drawableWidth() == width &&
        engine::Window::drawableHeight() == height)
        return true;
    engine::Window::Close();
    engine::WindowOptions options;
    options.title = "render benchmark";
    options.vsync = false;
    options.width = width;
    options.height = height;
    return engine::Window::Open(options);
}

// User and system time of every thread of the process so far, in milliseconds.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void BM_RenderFrame(benchmark::State& state) {
    if (!UseWindow(640, 960)) {
        state.SkipWithError("no 640 x 960 window");
        return;
    }
    engine::World::Reset();
    engine::Screen::SetSize(640, 960);
    auto gl = std::make_unique<engine::GLBackend>();
    gl->SetFramebuffer(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                       engine::Window::viewport());
    engine::Renderer::Install(std::move(gl));
    BuildScene();
    engine::World::Step(1.0f / 60.0f);
    for (auto _ : state) {
        engine::World::Step(1.0f / 60.0f);
        engine::Window::Swap();
    }
    state.counters["draws"] = engine::Renderer::stats().drawCalls;
    engine::Renderer::Uninstall();
    engine::World::Reset();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

constexpr float kStep = 1.0f / 60.0f;

void StepGame(int frames, const app::Options& o, int& frame) {
    for (int i = 0; i < frames; ++i) {
        engine::Time::SetRealtime(engine::Time::realtimeSinceStartup() + kStep);
        engine::World::Step(kStep);
        engine::Window::Swap();
        app::AfterFrame(o, ++frame);
    }
}

// A frame of the game scene as a player sees it: the track, the cat, the HUD over them, the portrait
// screen letterboxed into a window of the benchmark's size.
void GameSceneRenderFrame(benchmark::State& state, int width, int height) {
    if (!UseWindow(width, height)) {
        state.SkipWithError("no window of that size");
        return;
    }
    char dataDir[] = "/tmp/bench_render_XXXXXX";
    if (!mkdtemp(dataDir)) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    engine::World::Reset();
    engine::Time::Reset();
    engine::Random::Seed(12345);
    engine::Input::Reset();
    engine::UISystem::Reset();
    TempData::ResetToProcessStart();
    SaveData::Reset();
    app::Options o;
    o.dataDir = dataDir;
    const char* resources = std::getenv("GAME_RESOURCES");
    o.resourcesDir = resources && *resources ? resources : GAME_RESOURCES_DIR;
    o.autoplay = true;
    o.bot = true;
    app::Configure(o);
    // Nothing but the picture: no sound device, no network.
    engine::Settings::Set("audio.backend", "silent");
    engine::Settings::Set("net.offline", "true");
    engine::Screen::SetSize(640, 960);
    auto gl = std::make_unique<engine::GLBackend>();
    gl->SetFramebuffer(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                       engine::Window::viewport());
    engine::Renderer::Install(std::move(gl));
    engine::UIRenderGL::Enable();
    app::RegisterScenes();
    SaveData::SetCompletedTutorial(true);
    engine::World::LoadSceneImmediate(app::kMainSceneName);
    bot::Attach();
    engine::Time::SetRealtime(0.0);
    int frame = 0;
    StepGame(300, o, frame);
    GamePlayer* runner = GamePlayer::m_GamePlayer.get();
    const bool running = runner && TempData::GameState == GameState::Playing &&
                         runner->currentPlayerState == PlayerState::Running;
    if (!running) {
        state.SkipWithError("the runner is not running after the warm-up");
    } else {
        long long draws = 0, triangles = 0, culled = 0, allocations = 0;
        g_parts = {};
        engine::World::SetTimingProbe(&CountByPart);
        const double cpuBefore = ProcessCpuMs();
        for (auto _ : state) {
            engine::Time::SetRealtime(engine::Time::realtimeSinceStartup() + kStep);
            long long before = bench::Allocations();
            engine::World::Step(kStep);
            engine::Window::Swap();
            allocations += bench::Allocations() - before;
            app::AfterFrame(o, ++frame);
            draws += engine::Renderer::stats().drawCalls;
            triangles += engine::Renderer::stats().triangles;
            culled += engine::Renderer::stats().culled;
        }
        const double cpuMs = ProcessCpuMs() - cpuBefore;
        engine::World::SetTimingProbe(nullptr);
        // The fragments that pass, counted on frames after the timed ones: waiting for a query's
        // result stalls the driver, which the timed frames must not pay for.
        constexpr int kCountedFrames = 30;
        GLuint query = 0;
        glGenQueries(1, &query);
        double fragments = 0.0;
        for (int i = 0; i < kCountedFrames; ++i) {
            engine::Time::SetRealtime(engine::Time::realtimeSinceStartup() + kStep);
            glBeginQuery(GL_SAMPLES_PASSED, query);
            engine::World::Step(kStep);
            glEndQuery(GL_SAMPLES_PASSED);
            engine::Window::Swap();
            app::AfterFrame(o, ++frame);
            GLuint passed = 0;
            glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
            fragments += passed;
        }
        glDeleteQueries(1, &query);
        auto perFrame = [](long long total) {
            return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
        };
        using Part = engine::World::Subsystem;
        state.counters["draws"] = perFrame(draws);
        state.counters["triangles"] = perFrame(triangles);
        state.counters["culled"] = perFrame(culled);
        state.counters["cameras"] = static_cast<double>(engine::Renderer::stats().cameras);
        state.counters["cpu_ms_per_frame"] =
            state.iterations() > 0 ? cpuMs / static_cast<double>(state.iterations()) : 0.0;
        state.counters["fragments"] = fragments / kCountedFrames;
        // The whole frame (logic, render, UI, swap), and the render step without the UI inside it.
        state.counters["allocs_per_frame"] = perFrame(allocations);
        state.counters["render_allocs"] = perFrame(g_parts.counts[static_cast<size_t>(Part::Render)]);
        state.counters["ui_allocs"] = perFrame(g_parts.counts[static_cast<size_t>(Part::UI)]);
        state.counters["ui_quads"] = static_cast<double>(engine::UISystem::drawList().quads.size());
    }
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::World::Reset();
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
void BM_GameSceneRenderFrame(benchmark::State& state) {
    GameSceneRenderFrame(state, 640, 960);
}
// A fixed number of frames, so every measurement covers the same stretch of the same run.
constexpr int kTimedFrames = 480;
BENCHMARK(BM_GameSceneRenderFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

void BM_GameSceneRenderFrame1080(benchmark::State& state) {
    GameSceneRenderFrame(state, 1920, 1080);
}
BENCHMARK(BM_GameSceneRenderFrame1080)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::Log::SetEcho(false);
    if (!std::getenv("DISPLAY") || !UseWindow(640, 960)) {
        std::printf("bench_render: no display; skipped (run it under xvfb-run)\n");
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Window::Close();
    return 0;
}
