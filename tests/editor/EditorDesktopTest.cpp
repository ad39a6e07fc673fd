// The desktop editor as a designer meets it: the wheel zooming the camera, the floating windows
// opening apart, the toolbox's labels whole, a failed first download said on screen and retried
// with "Download", and the warning that a test run would start on an empty road.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "editor/BaseWindow.h"
#include "editor/EditorDialogs.h"
#include "editor/Explorers.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "engine/window/Window.h"
#include "player/SaveData.h"
#include "tests/editor/EditorTestSupport.h"
#include "tools/levelserver/LevelServer.h"
#include "tools/testserver/TestServer.h"

using editortest::Click;
using editortest::Control;
using editortest::Drawn;
using editortest::OpenDesktopEditor;
using editortest::Settle;
using engine::GUI;
using engine::Rect;

namespace {

const std::string kToken = "Desk_token-for-the-editor-012345";  // 32 characters

void PointAt(const std::string& url) {
    engine::Settings::Set("level_server.url", url);
    engine::Settings::Set("level_server.token", kToken);
}

// The pointer over the 3D view (engine mouse positions count from the bottom).
void PointerOverTheScene() {
    engine::Input::SetMousePosition({640.0f, 450.0f});
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

// A notch of the mouse wheel goes through the window's input bridge, as a designer's wheel does:
// the camera's zoom and height change by the notch times -0.00003 of their own size.
TEST(EditorDesktopTest, AWheelNotchZoomsTheCameraByItsStep) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    engine::InputBridge bridge;
    struct Case {
        int notches;
        bool overPanel;
    };
    const Case cases[] = {{1, false}, {-1, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        if (c.overPanel)
            engine::Input::SetMousePosition({1200.0f, 450.0f});  // the workspace hierarchy
        else
            PointerOverTheScene();
        test::StepFrames(2);
        const float zoom = m->CameraZoom(), height = m->CameraHeight();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = c.notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        bridge.Handle(e);
        test::StepFrames(1);
        const float step =
            c.overPanel ? 0.0f : c.notches * engine::InputBridge::kWheelUnitsPerNotch * -0.00003f;
        EXPECT_NEAR(m->CameraZoom(), zoom + step * zoom, 1e-5f)
            << c.notches << (c.overPanel ? " over a panel" : "");
        EXPECT_NEAR(m->CameraHeight(), height + step * height, 1e-5f) << c.notches;
    }
    // A notch up brings the camera a visible step closer.
    EXPECT_LT(m->CameraZoom(), 0.95f);
}

// Opened together, the explorers and the log window each stand clear of the others, inside the
// screen between the toolbox and the hierarchy; the toolbox's labels show whole.
TEST(EditorDesktopTest, TheExplorersAndTheLogOpenApartAndTheToolboxLabelsShowWhole) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    for (const char* t :
         {"New Seg.", "New Tile", "Save", "Load", "Coin Sett.", "Segments", "Tiles", "Test", "Logs"}) {
        const engine::GUIControl* c = Control(t);
        ASSERT_NE(c, nullptr) << t;
        EXPECT_FALSE(c->clipped) << t << " is cut";
        EXPECT_LE(c->rect.xMax(), static_cast<float>(RESettings::ToolboxWidth)) << t;
    }

    Click("Segments");
    Click("Tiles");
    Click("Logs");
    const RunEdit::BaseWindow* windows[] = {RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>(),
                                            RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>(),
                                            RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>()};
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    for (size_t i = 0; i < 3; ++i) {
        const Rect r = windows[i]->WindowRect();
        EXPECT_TRUE(windows[i]->IsOpen()) << windows[i]->WindowName();
        EXPECT_GE(r.x, static_cast<float>(RESettings::ToolboxWidth)) << windows[i]->WindowName();
        EXPECT_LE(r.xMax(), W - RESettings::HierarchyWidth) << windows[i]->WindowName();
        EXPECT_TRUE(r.y >= 0.0f && r.yMax() <= H) << windows[i]->WindowName();
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, windows[j]->WindowRect()))
                << windows[i]->WindowName() << " over " << windows[j]->WindowName();
    }

    // Closed and opened again, a window keeps the place it was given.
    auto* tiles = RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>();
    const Rect place = tiles->WindowRect();
    tiles->_Close();
    test::StepFrames(2);
    tiles->Open();
    EXPECT_EQ(tiles->WindowRect(), place);

    // Where there is no room beside, the later window goes above the earlier one.
    engine::Screen::SetSize(700, 900);
    RunEdit::BaseWindow::DestroyAllWindows();
    auto* segments = RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>();
    auto* log = RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>();
    segments->Open();
    log->Open();
    EXPECT_FALSE(Overlap(segments->WindowRect(), log->WindowRect()));
    EXPECT_LE(log->WindowRect().yMax(), segments->WindowRect().y);
}

// The server was down when the editor opened: the desktop frame says why nothing came and offers
// "Download"; once the server is up, a click on it brings the tiles and segments.
TEST(EditorDesktopTest, AFailedFirstDownloadSaysWhyAndDownloadTriesAgain) {
    test::TempDir dir;
    int port = 0;
    {
        levelserver::LevelServer probe(dir.File("probe.sqlite"), kToken);
        port = probe.port();
    }
    PointAt("http://127.0.0.1:" + std::to_string(port));
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Settle());
    test::StepFrames(2);
    EXPECT_TRUE(Drawn("No data downloaded"));
    ASSERT_TRUE(Drawn("Download"));
    const std::string problem = m->DownloadProblem();
    EXPECT_EQ(problem.rfind("Download failed: ", 0), 0u) << problem;
    EXPECT_TRUE(Drawn(problem)) << problem;
    EXPECT_EQ(problem.find(kToken), std::string::npos);

    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken, port);
    server.store().Import(test::SourcePath("resources/JSON/LevelData"));
    editortest::Play("1 click Download\n");
    ASSERT_TRUE(Settle());
    test::StepFrames(2);
    EXPECT_EQ(m->GetMasterTileList().size(), 34u);
    EXPECT_FALSE(m->GetMasterSegmentList().empty());
    EXPECT_FALSE(Drawn("No data downloaded"));
    EXPECT_FALSE(Drawn("Download"));
    EXPECT_TRUE(m->DownloadProblem().empty());
}

// What the screen says when a download brought nothing, by cause.
TEST(EditorDesktopTest, ADownloadThatBroughtNothingNamesItsCause) {
    testserver::TestServer server;
    struct Case {
        std::string url;
        std::string answer;
        std::string said;
    };
    const Case cases[] = {
        {"", "", "Download failed: no level server address is set (level_server.url)"},
        {server.Url(""), R"({"fR":{"m":"failed"}})", "Download failed: the level server answered \"failed\""},
        {server.Url(""), "<html>", "Download failed: the level server's answer could not be read"},
        {server.Url(""), R"({"fR":{"m":"success"}})", "The level server sent no tiles or segments."},
    };
    for (const auto& c : cases) {
        server.On("/zt/api", testserver::Reply::Text(c.answer));
        PointAt(c.url);
        REMain* m = OpenDesktopEditor();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(Settle());
        test::StepFrames(2);
        EXPECT_EQ(m->DownloadProblem(), c.said) << c.answer;
        EXPECT_TRUE(Drawn(c.said)) << c.said;
        RunEdit::BaseWindow::DestroyAllWindows();
    }
}

// A test run takes every area's segments from the test lists once a segment marked Test is
// listed for a city or park area: the screens warn when the run's start area would then be empty.
TEST(EditorDesktopTest, TheScreensWarnWhenTheTestListsLeaveTheStartAreaEmpty) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    m->OnTileLoad("T1", R"({"Name":"T1","Type":"Run"})");
    struct Case {
        bool tutorialDone;
        std::vector<std::string> tested;  // the areas of the segments marked Test
        std::string empty;                // the start areas named, or none
    };
    const Case cases[] = {
        {false, {"City"}, "Tutorial"},
        {true, {"City"}, "Park"},
        {true, {"Park2"}, "City and Park"},
        {true, {"City", "Park"}, ""},
        {false, {"City", "Anywhere"}, ""},
        {true, {"FromCity"}, ""},  // the run keeps its ordinary lists
        {true, {}, ""},
    };
    for (const auto& c : cases) {
        SaveData::SetCompletedTutorial(c.tutorialDone);
        for (const auto& seg : std::vector<REMain::SegmentPtr>(m->GetMasterSegmentList()))
            m->DeleteSegment(seg);
        m->OnSegmentLoad("Untested", R"({"location":"Park","Tiles":["T1"]})");
        for (const auto& area : c.tested)
            m->OnSegmentLoad("Test " + area,
                             R"({"ShouldTest":"True","Tiles":["T1"],"location":")" + area + R"("})");
        const std::string warning = m->TestStartAreaWarning();
        std::string label = c.tutorialDone ? "done" : "tutorial";
        for (const auto& a : c.tested) label += " " + a;
        if (c.empty.empty()) {
            EXPECT_EQ(warning, "") << label;
        } else {
            EXPECT_NE(warning.find("spawns in " + c.empty + ","), std::string::npos)
                << label << ": " << warning;
            EXPECT_EQ(warning.find("tutorial") != std::string::npos, !c.tutorialDone) << warning;
        }
    }

    // Shown on the desktop frame, and on the phone screen above the speed bar.
    SaveData::SetCompletedTutorial(false);
    for (const auto& seg : std::vector<REMain::SegmentPtr>(m->GetMasterSegmentList())) m->DeleteSegment(seg);
    m->OnSegmentLoad("City Test", R"({"ShouldTest":"True","Tiles":["T1"],"location":"City"})");
    const std::string warning = m->TestStartAreaWarning();
    ASSERT_FALSE(warning.empty());
    test::StepFrames(2);
    EXPECT_TRUE(Drawn(warning));
    engine::Screen::SetSize(640, 960);
    test::StepFrames(2);
    const engine::GUIControl* shown = Control(warning);
    const engine::GUIControl* speed = Control("Speed: Incrementing");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(shown->rect.x >= 0.0f && shown->rect.xMax() <= 640.0f && shown->rect.y >= 0.0f);
    EXPECT_LE(shown->rect.yMax(), 0.2f * 960.0f) << "above the speed bar";
}
