// Ray casts against 300 colliders laid out like a stretch of track: obstacle
// boxes and spheres under tile objects, and a floor mesh per tile. Every query
// must run without a heap allocation; the benchmark fails if one does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/CountAllocations.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

using engine::Vector3;

void BuildTrack() {
    engine::World::Reset();
    int made = 0;
    // The collider count ends the loop, not the tile number. A full tile adds 41 (a floor and 40
    // obstacles), so seven tiles make 287 and the eighth gets a floor and 12 obstacles.
    for (int tile = 0; made < 300; ++tile) {
        auto* t = engine::SceneObject::Create("Tile" + std::to_string(tile));
        t->transform()->setPosition({0, 0, tile * 40.0f});
        auto* floor = engine::SceneObject::Create("Floor", t->transform());
        floor->setLayer(14);
        // Two triangles sharing the edge between vertices 1 and 2 form a 6 x 40 quad; both are
        // wound so that their normals point up.
        floor->AddComponent<engine::MeshCollider>()->SetTriangles(
            {{-3, 0, 0}, {-3, 0, 40}, {3, 0, 0}, {3, 0, 40}}, {0, 1, 2, 2, 1, 3});
        ++made;
        for (int i = 0; i < 40 && made < 300; ++i, ++made) {
            auto* o = engine::SceneObject::Create("Obstacle", t->transform());
            // Obstacles cycle through x = -1.5, 0 and 1.5, one per unit of z: i = 20 lands at x =
            // 1.5, z = 21 within its tile.
            o->transform()->setLocalPosition({(i % 3 - 1) * 1.5f, 0.5f, 1.0f + i});
            o->transform()->setLocalRotation(engine::math::Euler(0, i * 7.0f, 0));
            if (i % 4 == 0)
                o->AddComponent<engine::SphereCollider>()->setRadius(0.4f);
            else
                o->AddComponent<engine::BoxCollider>()->setSize({1, 1, 0.5f});
        }
    }
}

void CheckAllocations(benchmark::State& state, long before, long queries) {
    // Read before the counters are filled in, because adding a counter can itself allocate.
    long n = bench::Allocations() - before;
    state.counters["allocs_per_query"] =
        queries ? static_cast<double>(n) / static_cast<double>(queries) : 0.0;
    if (n != 0) state.SkipWithError("a physics query allocated on the heap");
}

void BM_RaycastForward(benchmark::State& state) {
    BuildTrack();
    engine::RaycastHit hit;
    long queries = 0;
    // Taken after BuildTrack, so the allocations of the setup do not count against the queries.
    long before = bench::Allocations();
    for (auto _ : state) {
        // The mask drops layers 13 and 14, and with 14 the floors, leaving the obstacles. The
        // first one in this lane is i = 2, a box at z = 3.
        bool any =
            engine::Physics::Raycast({1.5f, 0.6f, 0.2f}, {0, 0, 1}, 1000.0f, ~(1 << 14 | 1 << 13), hit);
        benchmark::DoNotOptimize(any);
        ++queries;
    }
    CheckAllocations(state, before, queries);
    engine::World::Reset();
}
BENCHMARK(BM_RaycastForward)->Unit(benchmark::kMicrosecond);

void BM_RaycastGround(benchmark::State& state) {
    BuildTrack();
    engine::RaycastHit hit;
    long queries = 0;
    long before = bench::Allocations();
    for (auto _ : state) {
        // Layer 14 stays in this mask. No obstacle covers x = 0.2, z = 12.3, so the ray falls 0.55
        // to the first tile's floor.
        bool any = engine::Physics::Raycast({0.2f, 0.55f, 12.3f}, {0, -1, 0}, 1000.0f, ~(1 << 13), hit);
        benchmark::DoNotOptimize(any);
        ++queries;
    }
    CheckAllocations(state, before, queries);
    engine::World::Reset();
}
BENCHMARK(BM_RaycastGround)->Unit(benchmark::kMicrosecond);

void BM_RaycastAllAndCheckSphere(benchmark::State& state) {
    BuildTrack();
    std::vector<engine::RaycastHit> hits;
    std::vector<engine::Ref<engine::Collider>> found;
    // Room for more than the 300 colliders, reserved before the count is read, since a vector
    // growing inside the loop would fail the benchmark.
    hits.reserve(400);
    found.reserve(400);
    long queries = 0;
    long before = bench::Allocations();
    for (auto _ : state) {
        int n = engine::Physics::RaycastAll({0, 0.5f, -1.0f}, {0, 0, 1}, hits, 1000.0f);
        // This point is the centre of obstacle i = 20, a sphere collider, so even a radius of
        // 0.001 touches.
        bool touch = engine::Physics::CheckSphere({1.5f, 0.5f, 21.0f}, 0.001f);
        int m = engine::Physics::OverlapSphere({0, 0.5f, 20.0f}, 3.0f, found);
        benchmark::DoNotOptimize(n + m + touch);
        queries += 3;
    }
    CheckAllocations(state, before, queries);
    engine::World::Reset();
}
BENCHMARK(BM_RaycastAllAndCheckSphere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
