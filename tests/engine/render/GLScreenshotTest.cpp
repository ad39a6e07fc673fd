// Renders through OpenGL into a real window; runs where a display exists (under Xvfb in the
// test suite). Elsewhere it is skipped, unless GAME_REQUIRE_GL asks for it to fail instead.
#include <GL/glew.h>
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
#include "tests/support/WindowRenderer.h"

using namespace engine;

namespace {

bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

// Opens the window and installs the OpenGL backend; skips (or fails when required) without a display.
class GLScreenshot : public testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = windowWidth;
        options.height = windowHeight;
        if (!test::OpenWindow(options)) return;
        Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
    }
    void TearDown() override {
        Renderer::Uninstall();
        Window::Close();
    }

    Camera* MakeCamera(const Color& sky) {
        auto* obj = SceneObject::Create("Main Camera");
        obj->setTag("MainCamera");
        obj->transform()->setPosition({0, 0, -10});
        auto* cam = obj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = sky;
        return cam;
    }

    // Renders one frame and reads back the PNG it wrote.
    std::shared_ptr<Texture2D> Shoot() {
        ScreenCapture::CaptureScreenshot(dir_.File("shots/frame.png"));
        World::Step(1.0f / 60.0f);
        return Texture2D::Decode(test::ReadFile(dir_.File("shots/frame.png")));
    }

    // The window: the 640 x 960 screen fills it unless it is of another shape.
    int windowWidth = 640, windowHeight = 960;
    test::TempDir dir_;
};

TEST_F(GLScreenshot, SkyAndBoxAppearWhereTheCameraSeesThem) {
    const Color sky(0.2f, 0.6f, 1.0f), red(0.9f, 0.1f, 0.1f);
    MakeCamera(sky);
    auto* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform()->setPosition({0, -2.5f, 0});
    box->transform()->setLocalScale({3, 3, 3});
    auto mat = std::make_shared<Material>(ShaderKind::Unlit);
    mat->setColor(red);
    box->GetComponent<MeshRenderer>()->setSharedMaterial(mat);

    auto shot = Shoot();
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

TEST_F(GLScreenshot, ShaderKindsTexturesAndLines) {
    const Color sky(0.0f, 0.0f, 1.0f);
    Camera* cam = MakeCamera(sky);
    cam->orthographic = true;
    auto quad = [](Vector3 at, ShaderKind kind) {
        auto* q = CreatePrimitive(PrimitiveType::Quad);
        q->transform()->setPosition(at);
        q->transform()->setLocalScale({2.5f, 2.5f, 1.0f});
        auto mat = std::make_shared<Material>(kind);
        q->GetComponent<MeshRenderer>()->setSharedMaterial(mat);
        return mat;
    };
    auto halves = [](Color left, Color right) {
        auto t = std::make_shared<Texture2D>(2, 1);
        t->filterMode = FilterMode::Point;
        t->wrapMode = TextureWrapMode::Clamp;
        t->SetPixel(0, 0, left);
        t->SetPixel(1, 0, right);
        t->Apply();
        return t;
    };
    quad({-1.6f, 2.5f, 0}, ShaderKind::Unlit)->setMainTexture(halves(Color::Red(), Color::Green()));
    auto glass = quad({1.6f, 2.5f, 0}, ShaderKind::UnlitTransparent);
    glass->SetFloat("_Alpha", 0.5f);
    auto fence = quad({-1.6f, -2.5f, 0}, ShaderKind::AlphaCutout);
    fence->setMainTexture(halves(Color(1, 1, 1, 0.2f), Color(1, 1, 0, 1)));
    fence->setColor(Color(1, 1, 0, 1));
    quad({1.6f, -2.5f, 0}, ShaderKind::Lit);
    RenderSettings::lightDirection = {0, 0, 1};  // straight onto the quad's face
    RenderSettings::lightColor = Color(0.5f, 0.5f, 0.5f);
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    LineDrawer::DrawLine({-4, 0, 0}, {4, 0, 0}, Color::Green());

    auto shot = Shoot();
    ASSERT_TRUE(shot);
    auto at = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return shot->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    struct Case {
        const char* what;
        Vector3 where;
        Color expected;
    } cases[] = {
        {"texture, left half", {-2.2f, 2.5f, 0}, Color::Red()},
        {"texture, right half", {-1.0f, 2.5f, 0}, Color::Green()},
        {"blended by _Alpha over the sky", {1.6f, 2.5f, 0}, Color(0.5f, 0.5f, 1.0f)},
        {"cut out", {-2.2f, -2.5f, 0}, sky},
        {"kept by the cutout", {-1.0f, -2.5f, 0}, Color(1, 1, 0)},
        {"lit: ambient plus light", {1.6f, -2.5f, 0}, Color(0.7f, 0.7f, 0.7f)},
        {"sky", {0.0f, 4.5f, 0}, sky},
    };
    for (auto& c : cases) {
        Color got = at(c.where);
        EXPECT_TRUE(Near(got, c.expected)) << c.what << ": " << got.r << " " << got.g << " " << got.b;
    }
    // A one-pixel line lands on one of the rows next to its height.
    Vector3 line = cam->WorldToScreenPoint({0, 0, 0});
    int green = 0;
    for (int dy = -2; dy <= 2; ++dy)
        if (Near(shot->GetPixel(static_cast<int>(line.x), static_cast<int>(line.y) + dy), Color::Green()))
            ++green;
    EXPECT_GE(green, 1);
}

TEST_F(GLScreenshot, InstancesOfOneMeshShowTheirMaterialsAsTheyChange) {
    const Color sky(0.0f, 0.0f, 0.0f);
    Camera* cam = MakeCamera(sky);
    cam->orthographic = true;
    auto mesh = Mesh::Quad();
    auto shared = std::make_shared<Material>(ShaderKind::Unlit);
    shared->setColor(Color::Green());
    std::vector<MeshRenderer*> quads;
    for (int i = 0; i < 3; ++i) {
        auto* q = CreatePrimitive(PrimitiveType::Quad);
        q->GetComponent<MeshFilter>()->setSharedMesh(mesh);
        q->transform()->setPosition({-2.0f + 2.0f * static_cast<float>(i), 2.0f, 0});
        q->transform()->setLocalScale({1.5f, 1.5f, 1.0f});
        quads.push_back(q->GetComponent<MeshRenderer>());
        quads.back()->setSharedMaterial(shared);
    }
    // A light-mapped quad: its colour is scaled by the light map.
    auto lightMap = std::make_shared<Texture2D>(1, 1);
    lightMap->SetPixel(0, 0, Color(0.5f, 0.5f, 0.5f));
    lightMap->Apply();
    auto* lit = CreatePrimitive(PrimitiveType::Quad);
    lit->transform()->setPosition({0, -2.0f, 0});
    lit->transform()->setLocalScale({1.5f, 1.5f, 1.0f});
    auto lmMat = std::make_shared<Material>(ShaderKind::Unlit);
    lmMat->setColor(Color(1.0f, 0.8f, 0.4f));
    lmMat->SetTexture("_LightMap", lightMap);
    lit->GetComponent<MeshRenderer>()->setSharedMaterial(lmMat);

    // Mirrored by a negative scale, its faces wind the other way round; it still shows.
    auto* mirrored = CreatePrimitive(PrimitiveType::Cube);
    mirrored->transform()->setPosition({2.0f, -2.0f, 0});
    mirrored->transform()->setLocalScale({-1.5f, 1.5f, 1.5f});
    auto yellow = std::make_shared<Material>(ShaderKind::Unlit);
    yellow->setColor(Color(1, 1, 0));
    mirrored->GetComponent<MeshRenderer>()->setSharedMaterial(yellow);

    auto colourAt = [&](const std::shared_ptr<Texture2D>& shot, Vector3 world) {
        Vector3 p = cam->WorldToScreenPoint(world);
        return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto shot = Shoot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(Renderer::stats().drawCalls, 3);  // the three quads are one draw
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(colourAt(shot, {-2.0f + 2.0f * static_cast<float>(i), 2.0f, 0}), Color::Green()))
            << i;
    EXPECT_TRUE(Near(colourAt(shot, {0, -2.0f, 0}), Color(0.5f, 0.4f, 0.2f)));
    EXPECT_TRUE(Near(colourAt(shot, {2.0f, -2.0f, 0}), Color(1, 1, 0)));

    // Changed between frames: the shared colour, one quad's own material, and a fade by "_Alpha".
    shared->setColor(Color::Blue());
    quads[1]->material()->setColor(Color::Red());
    quads[2]->material()->shader = ShaderKind::UnlitTransparent;
    quads[2]->material()->SetFloat("_Alpha", 0.5f);
    shot = Shoot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(colourAt(shot, {-2.0f, 2.0f, 0}), Color::Blue()));
    EXPECT_TRUE(Near(colourAt(shot, {0.0f, 2.0f, 0}), Color::Red()));
    EXPECT_TRUE(Near(colourAt(shot, {2.0f, 2.0f, 0}), Color(0.0f, 0.0f, 0.5f)));
}

TEST_F(GLScreenshot, AnOpenShapeShowsFromBehindAClosedOneOnlyFromOutside) {
    const Color sky(0.2f, 0.6f, 1.0f), magenta(1, 0, 1), green(0, 1, 0);
    Camera* cam = MakeCamera(sky);
    // A quad turned away from the camera, as a letter on the track once was: its back shows.
    auto* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->transform()->setPosition({-1.5f, 0, 0});
    quad->transform()->setEulerAngles({0, 180, 0});
    auto back = std::make_shared<Material>(ShaderKind::Unlit);
    back->setColor(magenta);
    quad->GetComponent<MeshRenderer>()->setSharedMaterial(back);
    // A box around a point the camera looks through: from inside only its back faces are there.
    auto* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform()->setPosition({1.5f, 0, -10});
    box->transform()->setLocalScale({2, 2, 2});
    auto solid = std::make_shared<Material>(ShaderKind::Unlit);
    solid->setColor(green);
    box->GetComponent<MeshRenderer>()->setSharedMaterial(solid);
    cam->transform()->setPosition({1.5f, 0, -10});

    auto shot = Shoot();
    ASSERT_TRUE(shot);
    auto colourAt = [&](Vector3 world) {
        Vector3 p = cam->WorldToScreenPoint(world);
        return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(colourAt({-1.5f, 0, 0}), magenta));
    EXPECT_TRUE(Near(colourAt({1.5f, 0.3f, 0}), sky)) << "a closed box seen from inside";
}

TEST_F(GLScreenshot, ASmoothShapeKeepsItsLightPerPixel) {
    Camera* cam = MakeCamera(Color::Black());
    // A sphere of four sides turned by half a side: the camera looks at the middle of an edge between
    // two corners whose normals lean 45 degrees away. Light per pixel turns the normal to face the
    // light there; light per corner would only blend the two dimmer corners.
    auto* ball = SceneObject::Create("Ball");
    ball->AddComponent<MeshFilter>()->setSharedMesh(Mesh::Sphere(3.0f, 4, 2));
    ball->AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>(ShaderKind::Lit));
    ball->transform()->setEulerAngles({0, 45, 0});
    RenderSettings::lightDirection = {0, 0, 1};
    RenderSettings::lightColor = Color(0.5f, 0.5f, 0.5f);
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);

    auto shot = Shoot();
    ASSERT_TRUE(shot);
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    Color got = shot->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_TRUE(Near(got, Color(0.7f, 0.7f, 0.7f))) << got.r << " " << got.g << " " << got.b;
}

// A window of another shape than the screen: the picture letterboxed into it, the bars black, and
// the camera's sky under everything drawn, blended draws included.
class GLLetterbox : public GLScreenshot {
protected:
    GLLetterbox() { windowWidth = 480; }  // the screen fits as 480 x 720, with bars above and below
};

TEST_F(GLLetterbox, TheBarsStayBlackAndTheSkyLiesUnderWhatIsBlended) {
    const Color sky(0.2f, 0.6f, 1.0f), red(0.9f, 0.1f, 0.1f);
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->transform()->setPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = sky;
    auto* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform()->setPosition({0, -2, 0});
    auto boxMat = std::make_shared<Material>(ShaderKind::Unlit);
    boxMat->setColor(red);
    box->GetComponent<MeshRenderer>()->setSharedMaterial(boxMat);
    auto* glass = CreatePrimitive(PrimitiveType::Quad);
    glass->transform()->setPosition({0, 2, 0});
    auto glassMat = std::make_shared<Material>(ShaderKind::UnlitTransparent);
    glassMat->SetFloat("_Alpha", 0.5f);
    glass->GetComponent<MeshRenderer>()->setSharedMaterial(glassMat);
    World::Step(1.0f / 60.0f);

    // The whole window as drawn, bottom row first.
    const int w = Window::drawableWidth(), h = Window::drawableHeight();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto pixel = [&](float x, float y) {
        const uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    };
    const Rect vp = Window::viewport();
    auto at = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return pixel(vp.x + s.x * vp.width / 640.0f, vp.y + s.y * vp.height / 960.0f);
    };
    ASSERT_GT(vp.y, 10.0f);
    struct Case {
        const char* what;
        Color got, expected;
    } cases[] = {
        {"bar below", pixel(static_cast<float>(w) / 2, vp.y / 2), Color::Black()},
        {"bar above", pixel(static_cast<float>(w) / 2, vp.yMax() + vp.y / 2), Color::Black()},
        {"sky", at({3, 0, 0}), sky},
        {"box", at({0, -2, 0}), red},
        {"glass over the sky", at({0, 2, 0}), Color(0.6f, 0.8f, 1.0f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(c.got, c.expected)) << c.what << ": " << c.got.r << " " << c.got.g << " " << c.got.b;
}

}  // namespace
