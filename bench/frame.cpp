// One frame of the driver with 1,000 behaviours and 200 running routines.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    void Update() override { transform()->Rotate(engine::Vector3(0.0f, 1.0f, 0.0f)); }
};

class Waiter : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Loop()); }
    // Never returns: each pass counts a tick, waits for the next frame, then sleeps 0.05 s, about
    // three steps of 1/60 s, so the routines exercise both kinds of wait.
    engine::Routine Loop() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
            co_await engine::Seconds(0.05f);
        }
    }
    long ticks = 0;
};

void BM_Frame(benchmark::State& state) {
    engine::World::Reset();
    engine::World::RegisterScene("bench", [](engine::Scene&) {
        for (int i = 0; i < 1000; ++i) {
            auto* o = engine::SceneObject::Create("o" + std::to_string(i));
            // Objects 0 to 199 wait in routines; the other 800 rotate in Update.
            if (i < 200)
                o->AddComponent<Waiter>();
            else
                o->AddComponent<Spinner>();
        }
    });
    engine::World::LoadSceneImmediate("bench");
    // Stepped once outside the timed loop, so work done only in the first step after loading is
    // not measured.
    engine::World::Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Step(1.0f / 60.0f);
    engine::World::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
