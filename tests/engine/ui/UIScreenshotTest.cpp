// Renders the 2D UI and the tool GUI through the renderer's overlay passes into
// a real window (under Xvfb in the test suite) and checks the picture. The window
// is wider than the logical screen, so both passes must land in the letterbox.
// Skipped without a display, unless GAME_REQUIRE_GL asks for it to fail instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/window/Window.h"
#include "tests/engine/ui/UITestFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/WindowRenderer.h"

using namespace engine;

namespace {

const Color kClear(0.2f, 0.4f, 0.8f, 1.0f);

class UIScreenshotTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 800;  // 80 pixels of bars each side of the 640 x 960 screen
        options.height = 960;
        if (!test::OpenWindow(options)) return;
        open_ = true;
        Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(UIRenderGL::Enable());
        // The 3D view: a camera that only clears.
        auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kClear;
        UIFixture::SetUp();
    }
    void TearDown() override {
        if (!open_) return;
        GUI::Reset();
        UIRenderGL::Disable();
        Renderer::Uninstall();
        Window::Close();
    }

    void Capture() { ASSERT_TRUE(Renderer::ReadPixels(shot_)); }
    // Logical pixel, origin bottom-left.
    Color At(int x, int y) const { return shot_.GetPixel(x, y); }
    int CountIn(Rect r, const std::function<bool(Color)>& pred) const {
        return test::CountPixels(shot_, r, pred, 0);
    }
    static void ExpectColor(Color got, Color want) {
        EXPECT_NEAR(got.r, want.r, 0.02f);
        EXPECT_NEAR(got.g, want.g, 0.02f);
        EXPECT_NEAR(got.b, want.b, 0.02f);
    }

    bool open_ = false;
    Texture2D shot_;
};

TEST_F(UIScreenshotTest, PanelWithLabelAndButtonOverTheClearedView) {
    SceneObject* panel = SceneObject::Create("PausePanel", root->transform());
    panel->AddComponent<UIPanel>();
    auto* back = panel->AddComponent<UISprite>();
    back->size = {400, 300};
    back->color = Color(0, 0, 0, 0.5f);
    SceneObject* title = SceneObject::Create("Title", panel->transform());
    title->transform()->setLocalPosition({0, 80, 0});
    auto* label = title->AddComponent<UILabel>("Paused");
    label->fontSize = 56;
    UIButton* resume = MakeButton("Resume", {0, -60}, {200, 80}, panel->transform());
    resume->GetComponent<UISprite>()->color = Color(1.0f, 0.5f, 0.0f, 1.0f);

    test::StepFrames(1);
    Capture();

    ExpectColor(At(20, 20), kClear);                           // outside the panel
    ExpectColor(At(320 - 180, 480), Color(0.1f, 0.2f, 0.4f));  // the half-black panel over it
    ExpectColor(At(515, 480), Color(0.1f, 0.2f, 0.4f));        // its right edge, in the letterbox
    ExpectColor(At(525, 480), kClear);
    ExpectColor(At(320 - 90, 480 - 60), Color(1.0f, 0.5f, 0.0f));  // the button
    Rect titleBox(320 - 120, 480 + 80 - 30, 240, 60);
    int white = CountIn(titleBox, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
    EXPECT_GT(white, 300);  // the label's letters
    EXPECT_EQ(CountIn(Rect(320 - 190, 480 - 140, 20, 40), [](Color c) { return c.r > 0.9f; }), 0);
}

TEST_F(UIScreenshotTest, ToolWindowIsDrawnOverTheView) {
    struct Drawer : Behaviour {
        void OnGUI() override {
            GUI::Window(
                1, Rect(100, 100, 300, 200), [](int) { GUI::Label("Segment Explorer"); }, "Logs");
        }
    };
    SceneObject::Create("Editor")->AddComponent<Drawer>();
    GUI::SetGLEnabled(true);
    GUI::InstallHook();
    test::StepFrames(2);
    Capture();
    // The window's background covers its rectangle (GUI rows run top-down, GL's bottom-up).
    int covered = CountIn(Rect(110, 960 - 290, 280, 170), [](Color c) {
        return std::fabs(c.r - kClear.r) > 0.05f || std::fabs(c.b - kClear.b) > 0.05f;
    });
    EXPECT_GT(covered, 280 * 170 * 9 / 10);
    ExpectColor(At(20, 20), kClear);
    ExpectColor(At(95, 760), kClear);  // just left of the window, inside the letterbox
}

}  // namespace
