// The track editor in a real window (under Xvfb in the suite), driven by clicks on its controls'
// texts as a designer drives it: the desktop layout empty and with a segment and its tile, the
// name dialog, the coin settings, the explorers and the log window, and the phone screen before
// and after its download from the local level server. Each picture is kept beside the build
// (editor-*.png) and the frame's controls are checked: their texts drawn inside the window, the
// floating windows inside the screen and clear of the toolbox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "editor/EditorDialogs.h"
#include "editor/Explorers.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputScript.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/window/Window.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"

namespace {

using engine::GUI;
using engine::Rect;

const std::string kToken = "Screens_token-for-the-editor-012";  // 32 characters

class EditorScreens : public testing::Test {
protected:
    // A window of this size, the editor scene loaded into it.
    bool Open(int width, int height) {
        engine::WindowOptions wo;
        wo.title = "editor screenshot test";
        wo.vsync = false;
        wo.width = wo.logicalWidth = width;
        wo.height = wo.logicalHeight = height;
        if (!std::getenv("DISPLAY") || !engine::Window::Open(wo)) {
            if (std::getenv("GAME_REQUIRE_GL")) ADD_FAILURE() << "no display for the OpenGL test";
            return false;
        }
        opened_ = true;
        options.dataDir = data.path();
        app::Configure(options);
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Screen::SetSize(width, height);
        auto gl = std::make_unique<engine::GLBackend>();
        EXPECT_TRUE(gl->ok());
        gl->SetFramebuffer(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                           engine::Window::viewport());
        engine::Renderer::Install(std::move(gl));
        GUI::SetGLEnabled(true);
        app::RegisterScenes();
        engine::World::LoadSceneImmediate("Editor");
        Step(3);
        return REMain::Instance != nullptr;
    }
    void TearDown() override {
        if (!opened_) return;
        engine::World::SendApplicationQuit();
        GUI::SetGLEnabled(false);
        engine::Renderer::Uninstall();
        engine::Window::Close();
        RunEdit::BaseWindow::DestroyAllWindows();
        REMain::ResetStatics();
        REDataStore::Reset();
        RESettings::Reset();
        nettest::ResetNet();
        for (const char* key : {"level_server.url", "level_server.token", "level_server.allow_http"})
            engine::Settings::Set(key, "");
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            script.Apply(frame);
            engine::Time::SetRealtime(frame / 60.0);
            engine::World::Step(1.0f / 60.0f);
        }
    }
    // The mouse clicks the control with that text, as the input script's "click" does.
    void Click(const std::string& text) {
        ASSERT_NE(Control(text), nullptr) << "no control " << text;
        script = engine::InputScript::Parse(std::to_string(frame + 1) + " click " + text + "\n");
        Step(4);
    }
    static const engine::GUIControl* Control(const std::string& text) {
        for (const auto& c : GUI::controls())
            if (c.text == text) return &c;
        return nullptr;
    }
    bool InWindow(const Rect& r) const {
        return r.width > 1.0f && r.height > 1.0f && r.x >= 0.0f && r.y >= 0.0f &&
               r.xMax() <= static_cast<float>(engine::Screen::width()) + 0.5f &&
               r.yMax() <= static_cast<float>(engine::Screen::height()) + 0.5f;
    }
    // Each text is a control of this frame, drawn inside the window.
    void ExpectControls(std::initializer_list<std::string> texts) {
        for (const std::string& t : texts) {
            const engine::GUIControl* c = Control(t);
            ASSERT_NE(c, nullptr) << "no control \"" << t << "\"";
            EXPECT_TRUE(InWindow(c->rect)) << t << " at " << c->rect.x << ", " << c->rect.y << " size "
                                           << c->rect.width << " x " << c->rect.height;
        }
    }
    // An open floating window inside the screen and right of the toolbox.
    void ExpectWindow(const RunEdit::BaseWindow* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsOpen()) << w->WindowName();
        EXPECT_TRUE(InWindow(w->WindowRect())) << w->WindowName();
        EXPECT_GE(w->WindowRect().x, static_cast<float>(RESettings::ToolboxWidth)) << w->WindowName();
    }
    engine::Texture2D Shot(const std::string& name) {
        engine::Texture2D shot;
        EXPECT_TRUE(engine::Renderer::ReadPixels(shot));
        std::ofstream(test::SourcePath("build/" + name + ".png"), std::ios::binary) << shot.EncodeToPNG();
        return shot;
    }
    template <class W>
    static W* Window() {
        return RunEdit::BaseWindow::GetWindow<W>();
    }

    test::TempDir data;
    app::Options options;
    engine::InputScript script;
    int frame = 0;

private:
    bool opened_ = false;
};

TEST_F(EditorScreens, TheDesktopLayoutItsDialogAndAWorkspaceWithASegmentAndItsTile) {
    if (!Open(1280, 900)) GTEST_SKIP() << "no display";
    Shot("editor-desktop");
    ExpectControls({"New Seg.", "New Tile", "Save", "Load", "Coin Sett.", "Segments", "Tiles", "Test", "Logs",
                    "Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so."});
    // The toolbox buttons stand one under the other inside the toolbox.
    float lastBottom = -1.0f;
    for (const char* t : {"New Seg.", "New Tile", "Save", "Load", "Coin Sett.", "Segments", "Tiles", "Test", "Logs"}) {
        const Rect r = Control(t)->rect;
        EXPECT_LE(r.xMax(), static_cast<float>(RESettings::ToolboxWidth)) << t;
        EXPECT_GE(r.y, lastBottom) << t;
        lastBottom = r.yMax();
    }

    Click("New Seg.");
    Step(2);
    Shot("editor-new-segment");
    auto* dialog = Window<RunEdit::CreateSegmentDialog>();
    ExpectWindow(dialog);
    ExpectControls({"Create"});
    EXPECT_EQ(dialog->TypedName().rfind("New Segment ", 0), 0u) << dialog->TypedName();
    dialog->SetTypedName("Park Run");
    Click("Create");
    Click("Create New Tile");
    Window<RunEdit::CreateTileDialog>()->SetTypedName("Park Tile");
    Click("Create");
    Click("Park Tile");
    Step(30);
    Shot("editor-workspace");
    ASSERT_EQ(REMain::Instance->GetWorkspaceSegmentList().size(), 1u);
    ExpectControls({"Park Run", "Park Tile", "Tile Inspector", "Rename"});
    // The hierarchy rows and the inspector stay right of the toolbox.
    for (const char* t : {"Park Run", "Park Tile", "Tile Inspector"})
        EXPECT_GT(Control(t)->rect.x, static_cast<float>(RESettings::ToolboxWidth)) << t;
}

TEST_F(EditorScreens, TheCoinSettingsTheExplorersAndTheLogWindow) {
    if (!Open(1280, 900)) GTEST_SKIP() << "no display";
    Click("Coin Sett.");
    Step(2);
    const engine::Texture2D shot = Shot("editor-coin-settings");
    ExpectWindow(Window<RunEdit::GlobalCoinSettingsWindow>());
    // Its close button in its top-right corner.
    const Rect coins = Window<RunEdit::GlobalCoinSettingsWindow>()->WindowRect();
    bool closeDrawn = false;
    for (const auto& c : GUI::controls())
        closeDrawn = closeDrawn || (c.text == "X" && c.rect.x > coins.x + coins.width / 2 && c.rect.xMax() <= coins.xMax() &&
                                    c.rect.y >= coins.y && c.rect.yMax() <= coins.y + 40.0f);
    EXPECT_TRUE(closeDrawn) << "the close button";
    // On the picture: the close button's light letter over its box, not hidden under the title.
    const engine::Texture2D& picture = shot;
    int light = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = static_cast<int>(coins.xMax()) - 28; x < static_cast<int>(coins.xMax()) - 2; ++x) {
            engine::Color c = picture.GetPixel(x, engine::Screen::height() - 1 - (static_cast<int>(coins.y) + y));
            light += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        }
    EXPECT_GT(light, 10) << "the X of the close button";
    Click("X");
    Step(2);
    EXPECT_FALSE(Window<RunEdit::GlobalCoinSettingsWindow>()->IsOpen()) << "closed by its X";

    Click("Segments");
    Click("Tiles");
    Step(2);
    Shot("editor-explorers");
    ExpectWindow(Window<RunEdit::SegmentExplorerWindow>());
    ExpectWindow(Window<RunEdit::TileExplorerWindow>());

    Click("Logs");
    Step(2);
    Shot("editor-logs");
    ExpectWindow(Window<RunEdit::DebugLogWindow>());
}

TEST_F(EditorScreens, ThePhoneScreenDownloadsThenOffersTheSpeedAndPlay) {
    test::TempDir dir;
    auto server = std::make_unique<levelserver::LevelServer>(dir.File("levels.sqlite"), kToken);
    engine::Settings::Set("level_server.url", server->Url());
    engine::Settings::Set("level_server.token", kToken);
    if (!Open(640, 960)) GTEST_SKIP() << "no display";
    ASSERT_FALSE(REMain::UsesDesktopFrame());
    ASSERT_TRUE(nettest::StepUntil([] { return REDataStore::RequestsInProgress == 0; }, 20.0));
    Step(2);
    Shot("editor-phone-download");
    ExpectControls({"Download"});
    ASSERT_NE(Control("Download"), nullptr);
    EXPECT_EQ(Control("Download")->rect.width, 640.0f) << "the whole screen is the button";

    // The first look found no levels; the server has them now: the button downloads them.
    server->store().Import(test::SourcePath("resources/JSON/LevelData"));
    Click("Download");
    const engine::GUIControl* play = nullptr;
    auto findPlay = [&play] {
        play = nullptr;
        for (const auto& c : GUI::controls())
            if (c.text.rfind("Play! ", 0) == 0) play = &c;
        return play != nullptr;
    };
    ASSERT_TRUE(nettest::StepUntil(findPlay, 20.0)) << "the play button after the download";
    Step(3);
    Shot("editor-phone");
    ASSERT_TRUE(findPlay());
    EXPECT_TRUE(InWindow(play->rect));
    ExpectControls({"Speed: Incrementing"});
    EXPECT_LE(Control("Speed: Incrementing")->rect.yMax(), play->rect.y + 0.5f) << "the speed above play";
}

}  // namespace
