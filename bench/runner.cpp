// The runner's movement for one slow frame (three sub-steps of ground, ramp and shadow probes, each
// swept for coins and obstacles) over a floor among a few hundred colliders.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "run/TempData.h"
#include "run/runner/GameCamera.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerMovement.h"

namespace {

void BM_RunnerFrame(benchmark::State& state) {
    engine::World::Reset();
    auto* floor = engine::SceneObject::Create("Floor");
    floor->setLayer(GamePlayer::WALKABLE_LAYER);
    floor->transform()->setPosition({0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, which puts the walkable surface at y = 0.
    floor->AddComponent<engine::BoxCollider>()->setSize({20, 1, 400});
    for (int i = 0; i < 300; ++i) {
        auto* o = engine::SceneObject::Create("Obstacle");
        // Three lanes 1.5 apart, one obstacle per unit of z from 10 on; at y = 0.5 a box of height
        // 1 stands exactly on the floor.
        o->transform()->setPosition(
            {static_cast<float>(i % 3) * 1.5f - 1.5f, 0.5f, 10.0f + static_cast<float>(i)});
        o->AddComponent<engine::BoxCollider>()->setSize({1, 1, 0.5f});
    }
    auto* player = engine::SceneObject::Create("Player")->AddComponent<GamePlayer>();
    // The player's parts are wired by hand here, and all of them are set before the first
    // CalculateStep.
    player->playerMovement = std::make_unique<PlayerMovement>();
    player->gameCamera = std::make_unique<GameCamera>();
    auto* cat = engine::SceneObject::Create("Cat");
    player->PlayerTransform = cat->transform();
    player->gameCamera->CreateNewCameraTarget(cat->transform());
    player->currentPlayerState = PlayerState::Running;
    TempData::PlayerCurrentCell = nullptr;
    TempData::PlayerRunSpeed = 0.3f;
    for (auto _ : state) {
        // Set again before every call, so each iteration starts from the same timer value whatever
        // the previous step left there.
        TempData::PlayerTimer = 0.5f;
        // Called directly instead of through World::Step, so the timing covers the movement and
        // not the rest of a frame.
        player->CalculateStep(0.05f);
        benchmark::DoNotOptimize(player->Position);
    }
    engine::World::Reset();
}
BENCHMARK(BM_RunnerFrame);

}  // namespace

BENCHMARK_MAIN();
