// The UI's per-frame work for a busy menu: 120 rows (a sprite, a button and a
// label each) in a scroll area: building the draw list, and routing a tap.
#include <benchmark/benchmark.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"

namespace {

using namespace engine;

// Both benchmarks start here; the resets drop the objects and UI state of the one before.
void BuildMenu() {
    World::Reset();
    UISystem::Reset();
    SceneObject::Create("UICamera")->AddComponent<UICamera>();
    SceneObject* view = SceneObject::Create("scroll");
    view->AddComponent<UIPanel>();
    view->AddComponent<UICollider>()->size = {600, 800};
    auto* area = view->AddComponent<UIScrollArea>();
    SceneObject* content = SceneObject::Create("content", view->transform());
    area->content = content;
    for (int i = 0; i < 120; ++i) {
        SceneObject* row = SceneObject::Create("row" + std::to_string(i), content->transform());
        // Rows are 70 apart and 60 high, leaving gaps of 10. Row 0 is at y = 350, row 10 at -350
        // and row 119 at -7980, so the content is far longer than the 800 high scroll area.
        row->transform()->setLocalPosition({0.0f, 350.0f - 70.0f * static_cast<float>(i), 0.0f});
        row->AddComponent<UISprite>()->size = {560, 60};
        row->AddComponent<UIButton>();
        SceneObject* text = SceneObject::Create("label", row->transform());
        text->AddComponent<UILabel>("Mission " + std::to_string(i) + ": collect 500 coins");
    }
    // Comes last, once the content is assigned and all the rows exist to be measured.
    area->MeasureContentLength();
}

void BM_UIDrawList(benchmark::State& state) {
    BuildMenu();
    // Builds the list without stepping the world, so no other frame work is timed; using its size
    // keeps the call from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(UISystem::BuildDrawList().quads.size());
    World::Reset();
}
BENCHMARK(BM_UIDrawList);

// A tap takes two iterations, a press frame and then a release frame at the same point, so the
// reported time is the average of the two.
void BM_UITapThroughAFrame(benchmark::State& state) {
    BuildMenu();
    bool down = true;
    for (auto _ : state) {
        if (down)
            Input::TouchDown(0, {320, 480});
        else
            Input::TouchUp(0, {320, 480});
        down = !down;
        World::Step(1.0f / 60.0f);
    }
    World::Reset();
}
BENCHMARK(BM_UITapThroughAFrame);

}  // namespace

BENCHMARK_MAIN();
