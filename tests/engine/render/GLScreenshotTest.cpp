// Renders through OpenGL into a real window; runs where a display exists (under Xvfb in the
// test suite). Elsewhere it is skipped, unless GAME_REQUIRE_GL asks for it to fail instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/GLBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

TEST(GLScreenshot, SkyAndBoxAppearWhereTheCameraSeesThem) {
    bool required = std::getenv("GAME_REQUIRE_GL") != nullptr;
    WindowOptions options;
    options.title = "screenshot test";
    options.vsync = false;
    if (!std::getenv("DISPLAY") || !Window::Open(options)) {
        if (required) FAIL() << "no display for the OpenGL test";
        GTEST_SKIP() << "no display";
    }
    Screen::SetSize(640, 960);
    auto gl = std::make_unique<GLBackend>();
    ASSERT_TRUE(gl->ok());
    gl->SetFramebuffer(Window::drawableWidth(), Window::drawableHeight(), Window::viewport());
    Renderer::Install(std::move(gl));

    const Color sky(0.2f, 0.6f, 1.0f), red(0.9f, 0.1f, 0.1f);
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform()->setPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = sky;
    auto* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform()->setPosition({0, -2.5f, 0});
    box->transform()->setLocalScale({3, 3, 3});
    auto mat = std::make_shared<Material>(ShaderKind::Unlit);
    mat->setColor(red);
    box->GetComponent<MeshRenderer>()->setSharedMaterial(mat);

    test::TempDir dir;
    ScreenCapture::CaptureScreenshot(dir.File("shots/frame.png"));
    World::Step(1.0f / 60.0f);
    Renderer::Uninstall();
    Window::Close();

    auto shot = Texture2D::Decode(test::ReadFile(dir.File("shots/frame.png")));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 640);
    EXPECT_EQ(shot->height(), 960);
    long skyPixels = 0, boxPixels = 0, boxRows = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            Color c = shot->GetPixel(x, y);
            if (Near(c, sky)) ++skyPixels;
            if (Near(c, red)) {
                ++boxPixels;
                boxRows += y;
            }
        }
    EXPECT_GT(skyPixels, 640 * 960 / 2);
    ASSERT_GT(boxPixels, 10000);
    // The box sits below the view axis: its pixels are in the lower half (rows count from the bottom).
    EXPECT_LT(boxRows / boxPixels, 480);
}

}  // namespace
