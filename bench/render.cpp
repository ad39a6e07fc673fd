// One rendered frame at 640 x 960 through OpenGL: a camera, a ground and 7 tile-sized boxes.
// Needs a display (run it under xvfb-run); without one it says so and measures nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace {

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

void BM_RenderFrame(benchmark::State& state) {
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::Log::SetEcho(false);
    engine::WindowOptions options;
    options.title = "render benchmark";
    options.vsync = false;
    if (!std::getenv("DISPLAY") || !engine::Window::Open(options)) {
        std::printf("bench_render: no display; skipped (run it under xvfb-run)\n");
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Window::Close();
    return 0;
}
