// Renders the UI (and the tool GUI) with the real GL passes into an offscreen
// framebuffer under Xvfb and checks pixels. Runs only when the screenshot
// registration asks for it (tests.cmake); elsewhere it is skipped.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/ui/UIRenderGL.h"
#include "tests/engine/ui/UITestFixture.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 960;
const Color kClear(0.2f, 0.4f, 0.8f, 1.0f);

class UIScreenshotTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_SCREENSHOT_TESTS")) GTEST_SKIP() << "screenshot tests run under xvfb-run only";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        ASSERT_TRUE(UIRenderGL::Enable());
        // Draw offscreen: a hidden window's own framebuffer holds no defined pixels.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        Screen::SetSize(kW, kH);
        // The cleared 3D view, as the scene renderer leaves it before the overlays
        // (its hook comes first, as the renderer's is made with the window).
        World::AddFrameHook(World::Phase::Render, [] {
            glViewport(0, 0, kW, kH);
            glClearColor(kClear.r, kClear.g, kClear.b, kClear.a);
            glClear(GL_COLOR_BUFFER_BIT);
        });
        UIFixture::SetUp();
    }
    void TearDown() override {
        if (!context_) return;
        GUI::Reset();
        UIRenderGL::Disable();
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &color_);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void Capture() {
        pixels_.assign(static_cast<size_t>(kW * kH * 4), 0);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Logical pixel, origin bottom-left (GL's order).
    Color At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
                pixels_[i + 3] / 255.0f};
    }
    int CountIn(Rect r, const std::function<bool(Color)>& pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }
    static void ExpectColor(Color got, Color want) {
        EXPECT_NEAR(got.r, want.r, 0.02f);
        EXPECT_NEAR(got.g, want.g, 0.02f);
        EXPECT_NEAR(got.b, want.b, 0.02f);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0, color_ = 0;
    std::vector<uint8_t> pixels_;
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

    ExpectColor(At(20, 20), kClear);                               // outside the panel
    ExpectColor(At(320 - 180, 480), Color(0.1f, 0.2f, 0.4f));      // the half-black panel over it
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
    int covered = CountIn(Rect(110, kH - 290, 280, 170), [](Color c) {
        return std::fabs(c.r - kClear.r) > 0.05f || std::fabs(c.b - kClear.b) > 0.05f;
    });
    EXPECT_GT(covered, 280 * 170 * 9 / 10);
    ExpectColor(At(20, 20), kClear);
}

}  // namespace
