// A selected obstacle whose end node lies apart from its start, in the editor scene in a real window
// (under Xvfb in the suite): the preview at the start node, the translucent end preview, the path
// line between them and the bounds box around the preview are on the picture where the camera
// puts them. Skipped without a display unless GAME_REQUIRE_GL asks for a failure instead. The
// picture is kept beside the build (obstacle-preview-screenshot.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/Game.h"
#include "app/Options.h"
#include "editor/REMain.h"
#include "editor/REObstacleInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/window/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

namespace {

using engine::Color;
using engine::Vector3;

// Pixels matching pred in a square of half-size r around a screen point (origin bottom-left).
int CountNear(const engine::Texture2D& shot, const Vector3& screen, int r,
              const std::function<bool(Color)>& pred) {
    int n = 0;
    for (int y = static_cast<int>(screen.y) - r; y <= static_cast<int>(screen.y) + r; ++y)
        for (int x = static_cast<int>(screen.x) - r; x <= static_cast<int>(screen.x) + r; ++x)
            if (x >= 0 && y >= 0 && x < shot.width() && y < shot.height()) n += pred(shot.GetPixel(x, y));
    return n;
}

void Step(const app::Options& o, int& frame, int n) {
    for (int i = 0; i < n; ++i) {
        ++frame;
        engine::Time::SetRealtime(frame / 60.0);
        engine::World::Step(1.0f / 60.0f);
        app::AfterFrame(o, frame);
    }
}

TEST(ObstaclePreviewScreenshot, PreviewEndPreviewPathLineAndBoundsBox) {
    if (!test::OpenWindow()) return;
    test::TempDir data;
    app::Options o;
    o.dataDir = data.path();
    app::Configure(o);
    engine::Screen::SetSize(640, 960);
    ASSERT_TRUE(test::InstallWindowRenderer());
    app::RegisterScenes();
    engine::World::LoadSceneImmediate("Editor");
    int frame = 0;
    Step(o, frame, 1);
    REMain* m = REMain::Instance;
    ASSERT_NE(m, nullptr);
    // The scene alone: the phone screen's buttons would cover it.
    engine::GUI::RemoveHook();

    m->CreateNewTileInWorkspace("Preview Tile");
    auto tile = m->GetWorkspaceTileList().back();
    RETileContent::CreateNewObstacle(*tile->data);
    auto obstacle = tile->Content.EditorObstacles.at(0);
    obstacle->SetEndPosition({3.0f, 0.0f, 6.0f});
    obstacle->SetEndRotation({0.0f, 45.0f, 0.0f});
    m->UnselectAllObjects();
    m->SetSelectedHeirarchyObject(obstacle);
    // Closer than the default view, then let the camera settle on the selection.
    engine::Input::QueueKeyDown(engine::KeyCode::UpArrow);
    Step(o, frame, 45);
    engine::Input::QueueKeyUp(engine::KeyCode::UpArrow);
    Step(o, frame, 120);
    ASSERT_NE(obstacle->ObstacleMesh(), nullptr);
    ASSERT_NE(obstacle->ObstacleEndMesh(), nullptr);

    engine::Texture2D shot;
    ASSERT_TRUE(engine::Renderer::ReadPixels(shot));
    std::ofstream(test::SourcePath("build/obstacle-preview-screenshot.png"), std::ios::binary)
        << shot.EncodeToPNG();

    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const float sx = static_cast<float>(shot.width()) / 640.0f,
                sy = static_cast<float>(shot.height()) / 960.0f;
    auto onShot = [&](const Vector3& world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Vector3(s.x * sx, s.y * sy, s.z);
    };
    const Vector3 start = obstacle->ObstacleMesh()->transform()->position();
    const Vector3 end = obstacle->ObstacleEndMesh()->transform()->position();
    auto red = [](Color c) { return c.r > 0.4f && c.g < 0.3f && c.b < 0.3f; };
    auto boundsGreen = [](Color c) { return c.g > 0.8f && c.r < 0.3f && c.b > 0.3f && c.b < 0.7f; };
    auto pathYellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.3f && c.b < 0.7f; };
    // The opaque preview at the start node, in its own red.
    EXPECT_GT(CountNear(shot, onShot(start + Vector3(0, 0.6f, 0)), 6, red), 60);
    // The end preview lets the ground show through: reddish, but not the opaque red.
    const Vector3 endAt = onShot(end + Vector3(0, 0.6f, 0));
    auto faint = [](Color c) {
        return c.r > c.g + 0.05f && c.r > c.b + 0.05f && !(c.r > 0.75f && c.g < 0.2f);
    };
    EXPECT_GT(CountNear(shot, endAt, 6, faint), 40);
    // The path line halfway between the nodes, and the bounds box's top corner edge.
    EXPECT_GT(CountNear(shot, onShot((start + end) * 0.5f + Vector3(0, 0.01f, 0)), 4, pathYellow), 2);
    const Vector3 corner = obstacle->_GetWorldPosition() + obstacle->BoundsMax() + Vector3(0, 0.01f, 0);
    EXPECT_GT(CountNear(shot, onShot(corner), 4, boundsGreen), 2);

    engine::World::SendApplicationQuit();
    engine::Renderer::Uninstall();
    engine::Window::Close();
}

}  // namespace
