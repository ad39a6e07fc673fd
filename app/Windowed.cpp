#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Game.h"
#include "app/MainScene.h"
#include "app/Stats.h"
#include "app/Summary.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputScript.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/window/Window.h"
#include "tools/bot/TrackView.h"

namespace app {

namespace {
constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 960;

// A scene without a camera would show nothing: give it one, and when it has nothing to draw
// either, a stretch of track built from the tile and cat models.
void EnsurePicture() {
    if (engine::World::FindObjectOfType<engine::Camera>()) return;
    auto* camObj = engine::SceneObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.53f, 0.78f, 0.95f);
    cam->fieldOfView = 45.0f;
    camObj->transform()->setPosition({0.0f, 3.0f, -17.0f});
    camObj->transform()->setEulerAngles({12.0f, 0.0f, 0.0f});
    if (!engine::World::FindObjectsOfType<engine::MeshRenderer>().empty()) return;

    const char* tiles[] = {"Env/Start/StartTile",           "Env/City1/City_Var1_Straight",
                           "Env/City1/City_Var1_Crossroad", "Env/City1/City_Var1_to_Park1",
                           "Env/Park1/Park_Var1_Straight",  "Env/Park1/Park_Var1_Crossroad",
                           "Env/Park1/Park_Var1_Straight"};
    for (int i = 0; i < 7; ++i) {
        auto model = engine::Resources::Load<engine::ModelAsset>(tiles[i]);
        if (model && model->templateObject())
            engine::World::Instantiate(model->templateObject(), {0.0f, 0.0f, 39.99f * static_cast<float>(i)},
                                       engine::math::Identity());
    }
    if (auto cat = engine::Resources::Load<engine::ModelAsset>("Characters/Cat1");
        cat && cat->templateObject())
        engine::World::Instantiate(cat->templateObject(), {0.0f, 0.0f, -8.0f}, engine::math::Identity());
}
}  // namespace

int RunWindowed(const Options& o) {
    engine::InputScript script;
    if (!o.script.empty() && !engine::InputScript::LoadFile(o.script, script)) return 1;
    if (!engine::World::HasScene(o.scene)) {
        std::fprintf(stderr, "game: no scene named %s\n", o.scene.c_str());
        return 2;
    }
    // The game always sees the portrait logical screen; the window only letterboxes it.
    engine::Screen::SetSize(kLogicalWidth, kLogicalHeight);

    engine::WindowOptions wo;
    wo.title = engine::Application::productName();
    wo.width = o.width;
    wo.height = o.height;
    wo.logicalWidth = kLogicalWidth;
    wo.logicalHeight = kLogicalHeight;
    if (!engine::Window::Open(wo)) {
        std::fprintf(stderr, "game: cannot open a window (try --headless)\n");
        return 1;
    }
    auto gl = std::make_unique<engine::GLBackend>();
    if (!gl->ok()) {
        engine::Window::Close();
        return 1;
    }
    engine::GLBackend* backend = gl.get();
    engine::Renderer::Install(std::move(gl));
    // The 2D UI and the tool GUI draw over the scene as overlay passes.
    engine::UIRenderGL::Enable();
    engine::GUI::SetGLEnabled(true);
    // The placeholders of adverts, videos and purchase dialogs are drawn over everything and
    // tapped like the rest of the UI; a purchase waits for the player's answer, as on a phone.
    engine::ServiceOverlayView::Install();
    if (!engine::Settings::Has("services.store_dialog"))
        engine::Settings::Set("services.store_dialog", "viewer");

    std::string screenshot;
    if (!o.screenshot.empty()) {
        screenshot = std::filesystem::absolute(o.screenshot).string();
        std::error_code ec;
        std::filesystem::remove(screenshot, ec);  // so a failed run never leaves an old picture behind
    }
    // With a screenshot and no frame count, one frame is enough to have a picture.
    int frames = o.frames >= 0 ? o.frames : (screenshot.empty() ? -1 : 1);

    // The loading scene leads to the game scene, whose figures end the run.
    if (o.scene == kMainSceneName || o.scene == kLoadingSceneName) AddRunFigures();
    if (o.scene == "Editor") AddEditorFigures();
    engine::World::LoadSceneImmediate(o.scene);
    if (o.bot) bot::Attach();
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    int ran = 0;
    if (o.stats) Stats::Start();
    for (int f = 1; (frames < 0 || f <= frames) && !engine::Application::quitRequested(); ++f) {
        engine::Window::PumpEvents();
        // A tool scene may run at the window's own resolution instead of the letterbox.
        engine::Window::ApplySceneResolution();
        engine::Window::input().BeginFrame();
        script.Apply(f);
        backend->SetFramebuffer(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                                engine::Window::viewport());
        EnsurePicture();
        if (f == frames && !screenshot.empty()) engine::ScreenCapture::CaptureScreenshot(screenshot);

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Time::SetRealtime(std::chrono::duration<double>(now - start).count());
        engine::World::Step(dt);
        engine::Window::Swap();
        Stats::FrameDone();
        ++ran;
        AfterFrame(o, f);

        // The target frame rate caps the loop; vsync alone paces it otherwise.
        if (int fps = engine::Time::targetFrameRate(); fps > 0) {
            auto due =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    Stats::Stop();
    engine::World::SendApplicationQuit();
    engine::GUI::SetGLEnabled(false);
    engine::UIRenderGL::Disable();
    engine::Renderer::Uninstall();
    engine::Window::Close();
    std::printf("%s\n", Summary::Line(ran).c_str());
    std::fflush(stdout);
    if (!screenshot.empty() && !std::filesystem::exists(screenshot)) {
        std::fprintf(stderr, "game: no screenshot written to %s\n", screenshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
