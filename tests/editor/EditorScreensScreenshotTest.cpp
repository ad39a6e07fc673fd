// The track editor in a real window (under Xvfb in the suite), driven by clicks on its controls'
// texts as a designer drives it: the desktop layout empty and with a segment and its tile, the
// name dialog, the coin settings, the explorers and the log window, a failed first download and
// its retry, and the phone screen before and after its download from the local level server. Each
// picture is kept beside the build (editor-*.png) and the frame's controls are checked: their
// texts drawn inside the window, the floating windows inside the screen and clear of the toolbox,
// opaque, and the one brought forward drawn over the other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "editor/EditorDialogs.h"
#include "editor/Explorers.h"
#include "editor/RECoinSetInstance.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/REObstacleInstance.h"
#include "editor/REPowerupInstance.h"
#include "editor/RESegmentInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/window/Window.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"
#include "tools/levelserver/LevelServer.h"

namespace {

using engine::GUI;
using engine::Rect;

const std::string kToken = "Screens_token-for-the-editor-012";  // 32 characters

class EditorScreens : public testing::Test {
protected:
    // A window of this size, the editor scene loaded into it; false, the test skipped or failed,
    // without a display or without the editor.
    bool Open(int width, int height) {
        engine::WindowOptions wo;
        wo.width = wo.logicalWidth = width;
        wo.height = wo.logicalHeight = height;
        if (!test::OpenWindow(wo)) return false;
        opened_ = true;
        options.dataDir = data.path();
        app::Configure(options);
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Screen::SetSize(width, height);
        EXPECT_TRUE(test::InstallWindowRenderer());
        GUI::SetGLEnabled(true);
        app::RegisterScenes();
        engine::World::LoadSceneImmediate("Editor");
        Step(3);
        EXPECT_NE(REMain::Instance, nullptr) << "the editor scene";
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
    // The first control whose text starts so (a hierarchy row names its content after a prefix).
    static std::string TextStarting(const std::string& prefix) {
        for (const auto& c : GUI::controls())
            if (c.text.rfind(prefix, 0) == 0) return c.text;
        return {};
    }
    // A key held down for some frames, then let go, as a designer holds it.
    void HoldKey(const std::string& key, int frames) {
        script = engine::InputScript::Parse(std::to_string(frame + 1) + " key down " + key + "\n" +
                                            std::to_string(frame + 1 + frames) + " key up " + key + "\n");
        Step(frames + 2);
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
    if (!Open(1280, 900)) return;
    Shot("editor-desktop");
    ExpectControls({"New Seg.", "New Tile", "Save", "Load", "Coin Sett.", "Segments", "Tiles", "Test", "Logs",
                    "Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so."});
    // The toolbox buttons stand one under the other inside the toolbox.
    float lastBottom = -1.0f;
    for (const char* t :
         {"New Seg.", "New Tile", "Save", "Load", "Coin Sett.", "Segments", "Tiles", "Test", "Logs"}) {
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
    if (!Open(1280, 900)) return;
    Click("Coin Sett.");
    Step(2);
    const engine::Texture2D shot = Shot("editor-coin-settings");
    ExpectWindow(Window<RunEdit::GlobalCoinSettingsWindow>());
    // Its close button in its top-right corner.
    const Rect coins = Window<RunEdit::GlobalCoinSettingsWindow>()->WindowRect();
    bool closeDrawn = false;
    for (const auto& c : GUI::controls())
        closeDrawn = closeDrawn || (c.text == "X" && c.rect.x > coins.x + coins.width / 2 &&
                                    c.rect.xMax() <= coins.xMax() && c.rect.y >= coins.y &&
                                    c.rect.yMax() <= coins.y + 40.0f);
    EXPECT_TRUE(closeDrawn) << "the close button";
    // On the picture: the close button's light letter over its box, not hidden under the title.
    const engine::Texture2D& picture = shot;
    int light = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = static_cast<int>(coins.xMax()) - 28; x < static_cast<int>(coins.xMax()) - 2; ++x) {
            engine::Color c =
                picture.GetPixel(x, engine::Screen::height() - 1 - (static_cast<int>(coins.y) + y));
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

// Pixels of two pictures inside a rectangle (GUI coordinates) that differ by more than rounding.
int DifferingPixels(const engine::Texture2D& a, const engine::Texture2D& b, const Rect& r) {
    int n = 0;
    const int H = engine::Screen::height();
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.yMax()) - 1; ++y)
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.xMax()) - 1; ++x) {
            engine::Color p = a.GetPixel(x, H - 1 - y), q = b.GetPixel(x, H - 1 - y);
            n += std::abs(p.r - q.r) > 0.003f || std::abs(p.g - q.g) > 0.003f || std::abs(p.b - q.b) > 0.003f;
        }
    return n;
}

// The contrast ratio of the reddest pixel of a rectangle against its commonest colour.
float RedTextContrast(const engine::Texture2D& shot, const Rect& r) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto luminance = [&](engine::Color c) {
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    std::map<uint32_t, int> counts;
    engine::Color red{0, 0, 0, 1};
    const int H = engine::Screen::height();
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.yMax()) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.xMax()) - 2; ++x) {
            engine::Color c = shot.GetPixel(x, H - 1 - y);
            ++counts[(static_cast<uint32_t>(c.r * 255) << 16) | (static_cast<uint32_t>(c.g * 255) << 8) |
                     static_cast<uint32_t>(c.b * 255)];
            if (c.r - c.g > red.r - red.g) red = c;
        }
    uint32_t face = 0;
    int most = 0;
    for (auto [rgb, n] : counts)
        if (n > most) face = rgb, most = n;
    const engine::Color bg((face >> 16) / 255.0f, ((face >> 8) & 255) / 255.0f, (face & 255) / 255.0f, 1.0f);
    float l1 = luminance(red), l2 = luminance(bg);
    return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
}

// The server was down when the editor opened: the desktop says what failed and offers
// "Download"; with the server up, a click on it brings the levels.
TEST_F(EditorScreens, AFailedFirstDownloadIsSaidOnTheDesktopAndDownloadTriesAgain) {
    test::TempDir dir;
    int port = 0;
    {
        levelserver::LevelServer probe(dir.File("probe.sqlite"), kToken);
        port = probe.port();
    }
    engine::Settings::Set("level_server.url", "http://127.0.0.1:" + std::to_string(port));
    engine::Settings::Set("level_server.token", kToken);
    if (!Open(1280, 900)) return;
    ASSERT_TRUE(nettest::StepUntil([] { return REDataStore::RequestsInProgress == 0; }, 20.0));
    Step(3);
    Shot("editor-download-failed");
    const std::string problem = REMain::Instance->DownloadProblem();
    ASSERT_EQ(problem.rfind("Download failed: ", 0), 0u) << problem;
    ExpectControls({"No data downloaded", "Download", problem});
    // Beside the status, clear of the toolbox and of the badge's corner.
    EXPECT_GT(Control("Download")->rect.x, static_cast<float>(RESettings::ToolboxWidth));
    EXPECT_LT(Control(problem)->rect.xMax(),
              static_cast<float>(engine::Screen::width() - RESettings::HierarchyWidth -
                                 RESettings::InspectorWidth));

    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken, port);
    server.store().Import(test::SourcePath("resources/JSON/LevelData"));
    Click("Download");
    ASSERT_TRUE(nettest::StepUntil(
        [] { return REDataStore::RequestsInProgress == 0 && !REDataStore::IsDownloadingNewData; }, 20.0));
    Step(3);
    Shot("editor-downloaded");
    EXPECT_EQ(REMain::Instance->GetMasterTileList().size(), 34u);
    EXPECT_EQ(Control("No data downloaded"), nullptr);
    EXPECT_EQ(Control(problem), nullptr);
}

// The explorers and the log open apart; each window is opaque, so where one is dragged over another
// nothing of the one beneath shows, and the one clicked last is drawn over the other. The red
// "Delete" stands out from its button.
TEST_F(EditorScreens, TheWindowsOpenApartOpaqueAndTheOneBroughtForwardOnTop) {
    if (!Open(1280, 900)) return;
    auto awayFromThem = [this] {
        engine::Input::SetMousePosition({900.0f, 800.0f});
        Step(3);
    };
    Click("Tiles");
    awayFromThem();
    const engine::Texture2D tiles = Shot("editor-tile-explorer");
    const engine::GUIControl* del = Control("Delete");
    ASSERT_NE(del, nullptr);
    EXPECT_GE(RedTextContrast(tiles, del->rect), 4.5f) << "the red Delete on its button";
    Window<RunEdit::TileExplorerWindow>()->_Close();

    Click("Segments");
    Click("Logs");
    awayFromThem();
    auto* segments = Window<RunEdit::SegmentExplorerWindow>();
    auto* log = Window<RunEdit::DebugLogWindow>();
    ExpectWindow(segments);
    ExpectWindow(log);
    const Rect seg = segments->WindowRect();
    EXPECT_TRUE(seg.xMax() <= log->WindowRect().x || log->WindowRect().xMax() <= seg.x) << "side by side";
    Shot("editor-explorer-and-log");

    // The log dragged over the explorer's right part; then the explorer clicked where it shows.
    log->SetWindowRect(Rect(seg.x + 100, seg.y - 60, 400, 400));
    awayFromThem();
    Shot("editor-log-over-explorer");
    engine::Input::SetMousePosition(
        {seg.x + 40, static_cast<float>(engine::Screen::height()) - (seg.y + 200)});
    Step(1);
    engine::Input::QueueMouseButton(0, true);
    Step(1);
    engine::Input::QueueMouseButton(0, false);
    awayFromThem();
    const engine::Texture2D explorerFront = Shot("editor-explorer-brought-forward");
    log->_Close();
    awayFromThem();
    const engine::Texture2D explorerAlone = Shot("editor-explorer-alone");
    EXPECT_EQ(DifferingPixels(explorerFront, explorerAlone, seg), 0) << "the log shows through the explorer";

    // The log opened again comes to the front: nothing of the explorer shows through it.
    log->Open();
    awayFromThem();
    const Rect logRect = log->WindowRect();
    const engine::Texture2D logFront = Shot("editor-log-over-explorer");
    segments->_Close();
    awayFromThem();
    const engine::Texture2D logAlone = Shot("editor-log-alone");
    EXPECT_EQ(DifferingPixels(logFront, logAlone, logRect), 0) << "the explorer shows through the log";
}

TEST_F(EditorScreens, ThePhoneScreenDownloadsThenOffersTheSpeedAndPlay) {
    test::TempDir dir;
    auto server = std::make_unique<levelserver::LevelServer>(dir.File("levels.sqlite"), kToken);
    engine::Settings::Set("level_server.url", server->Url());
    engine::Settings::Set("level_server.token", kToken);
    if (!Open(640, 960)) return;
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

// A workspace with one segment and its tile, made as a designer makes it.
class EditorTileScreens : public EditorScreens {
protected:
    RETileInstance* MakeTile() {
        Click("New Seg.");
        Window<RunEdit::CreateSegmentDialog>()->SetTypedName("Park Run");
        Click("Create");
        Click("Create New Tile");
        Window<RunEdit::CreateTileDialog>()->SetTypedName("Park Tile");
        Click("Create");
        Step(2);
        const auto& segments = REMain::Instance->GetWorkspaceSegmentList();
        if (segments.size() != 1 || segments[0]->TileViews().size() != 1) return nullptr;
        return segments[0]->TileViews()[0].get();
    }
    // The inspector of that title is drawn, with these controls, right of the toolbox.
    void ExpectInspector(const std::string& title, std::initializer_list<std::string> controls) {
        ExpectControls({title});
        ExpectControls(controls);
        for (const std::string& t : controls) {
            if (const engine::GUIControl* c = Control(t)) {
                EXPECT_GT(c->rect.x, static_cast<float>(RESettings::ToolboxWidth)) << t;
            }
        }
    }
};

TEST_F(EditorTileScreens, TheCreateTileAndRenameDialogsRefuseANameInUse) {
    if (!Open(1280, 900)) return;
    ASSERT_NE(MakeTile(), nullptr);
    // A second tile: the dialog says so when the name is taken, and makes nothing.
    Click("Create New Tile");
    auto* create = Window<RunEdit::CreateTileDialog>();
    ExpectWindow(create);
    create->SetTypedName("Park Tile");
    Click("Create");
    Step(2);
    Shot("editor-new-tile");
    EXPECT_TRUE(create->IsOpen()) << "nothing made under a name in use";
    EXPECT_TRUE(create->ShowsConflict());
    ExpectControls({"Name already in use.", "Create"});
    ASSERT_EQ(REMain::Instance->GetWorkspaceSegmentList()[0]->TileViews().size(), 1u);
    // The segment's inspector under the dialog: both spawn fields inside it, within reach.
    const float inspectorRight = RETileInstance::InspectorHeaderRect().xMax();
    for (const char* name : {"Min Spawn:", "Max Spawn:"}) {
        const engine::GUIControl* label = Control(name);
        ASSERT_NE(label, nullptr) << name;
        const engine::GUIControl* field = nullptr;
        for (const auto& c : GUI::controls())
            if (c.text == "0" && c.rect.x > label->rect.xMax() &&
                std::abs(c.rect.center().y - label->rect.center().y) < 8.0f)
                field = &c;
        ASSERT_NE(field, nullptr) << "the field of " << name;
        EXPECT_LE(field->rect.xMax(), inspectorRight) << name << " runs out of the inspector";
    }
    create->SetTypedName("Lane Tile");
    Click("Create");
    EXPECT_FALSE(create->IsOpen());
    ASSERT_EQ(REMain::Instance->GetWorkspaceSegmentList()[0]->TileViews().size(), 2u);

    // The tile's inspector renames it through its dialog.
    Click("Park Tile");
    Step(2);
    Click("Rename");
    Step(2);
    auto* rename = Window<RunEdit::RenameDialog>();
    ExpectWindow(rename);
    EXPECT_EQ(rename->OriginalName, "Park Tile");
    rename->SetTypedName("Lane Tile");
    // The dialog's own button is the one inside its window.
    const Rect dialog = rename->WindowRect();
    const engine::GUIControl* button = nullptr;
    for (const auto& c : GUI::controls())
        if (c.text == "Rename" && c.rect.x >= dialog.x && c.rect.xMax() <= dialog.xMax() &&
            c.rect.y >= dialog.y && c.rect.yMax() <= dialog.yMax())
            button = &c;
    ASSERT_NE(button, nullptr) << "the dialog's Rename button inside it";
    ASSERT_FALSE(rename->Submit()) << "a name in use";
    Step(2);
    Shot("editor-rename");
    EXPECT_TRUE(rename->IsOpen());
    EXPECT_TRUE(rename->ShowsConflict());
    ExpectControls({"Name already in use."});
    const engine::GUIControl* conflict = Control("Name already in use.");
    EXPECT_TRUE(conflict->rect.x >= dialog.x && conflict->rect.xMax() <= dialog.xMax() + 0.5f &&
                conflict->rect.yMax() <= dialog.yMax() + 0.5f)
        << "the notice inside the dialog";
    rename->SetTypedName("Corner Tile");
    EXPECT_TRUE(rename->Submit());
    Step(2);
    EXPECT_FALSE(rename->IsOpen());
}

TEST_F(EditorTileScreens, ThePowerupCoinSetAndObstacleViewsAndTheObstacleKeys) {
    if (!Open(1280, 900)) return;
    RETileInstance* tile = MakeTile();
    ASSERT_NE(tile, nullptr);
    Click("Park Tile");
    Step(2);
    Click("+ Powerup");
    Click("+ Coin Set");
    Click("+ Obstacle");
    Step(4);
    ASSERT_EQ(tile->Content.EditorPowerups.size(), 1u);
    ASSERT_EQ(tile->Content.EditorCoinSets.size(), 1u);
    ASSERT_EQ(tile->Content.EditorObstacles.size(), 1u);

    Click("+");  // the tile's row opens on its content
    Step(2);
    const std::string powerupRow = TextStarting("Powerup: ");
    ASSERT_FALSE(powerupRow.empty()) << "the power-up's row under its tile";
    Click(powerupRow);
    Step(10);
    Shot("editor-powerup");
    ExpectInspector("Powerup Inspector",
                    {"Type:", "Spawn Chance (%):", "Use Global Spawn Chance", "Remove Powerup from Tile"});
    ASSERT_NE(tile->Content.EditorPowerups[0]->PowerupMesh(), nullptr);
    EXPECT_TRUE(tile->Content.EditorPowerups[0]->PowerupMesh()->activeInHierarchy())
        << "its model on the tile";
    // Its type list opens over the inspector; a pick names the row after the new type.
    Click("Invincibility");
    Step(2);
    Shot("editor-powerup-types");
    ExpectControls({"Sprint", "CoinMultiplier", "Magnet", "MysteryBox", "DoubleJump"});
    float lastBottom = -1.0f;
    for (const char* t : {"Invincibility", "Sprint", "CoinMultiplier", "Magnet"}) {
        const engine::GUIControl* c = Control(t);
        ASSERT_NE(c, nullptr) << t;
        EXPECT_GE(c->rect.y, lastBottom) << t << " one under the other";
        lastBottom = c->rect.yMax();
    }
    Click("Magnet");
    Step(2);
    EXPECT_EQ(Control("Sprint"), nullptr) << "the list closed";
    ExpectControls({"Powerup: Magnet"});

    const std::string coinRow = TextStarting("Coin Set ");
    ASSERT_FALSE(coinRow.empty()) << "the coin set's row under its tile";
    Click(coinRow);
    Step(10);
    Shot("editor-coin-set");
    ExpectInspector("Coin Set Inspector", {"Position:", "Curved", "Remove Coin"});
    const auto& coins = tile->Content.EditorCoinSets[0]->CoinMeshes();
    ASSERT_FALSE(coins.empty());
    for (const auto& coin : coins) EXPECT_TRUE(coin && coin->activeInHierarchy()) << "its coins on the tile";

    // The obstacle's key tool: D held moves its start node to the right lane, as its inspector shows.
    const std::string obstacleRow = TextStarting("Obstacle: ");
    ASSERT_FALSE(obstacleRow.empty());
    Click(obstacleRow);
    Step(4);
    REObstacleInstance* obstacle = tile->Content.EditorObstacles[0].get();
    const engine::Vector3 before = obstacle->Data->StartPosition();
    HoldKey("D", 30);
    Step(10);
    Shot("editor-obstacle-keys");
    ExpectInspector(
        "Obstacle Inspector",
        {"Type:", "Start/End Position:", "Start/End Rotation:", "Remove Obstacle from Tile", "Add Coin Set"});
    const engine::Vector3 after = obstacle->Data->StartPosition();
    EXPECT_GT(after.x, before.x) << "moved right by the key";
    EXPECT_EQ(after.z, before.z);
    ASSERT_NE(obstacle->ObstacleMesh(), nullptr);
    EXPECT_TRUE(obstacle->ObstacleMesh()->activeInHierarchy());
}

TEST_F(EditorTileScreens, EscapeWithChangesNotOnTheServerAsksFirst) {
    if (!Open(1280, 900)) return;
    ASSERT_NE(MakeTile(), nullptr);
    ASSERT_TRUE(REMain::Instance->HasUnsavedWork());
    script = engine::InputScript::Parse(std::to_string(frame + 1) + " key tap Escape\n");
    Step(4);
    Shot("editor-quit-question");
    ExpectControls({"Changes are not yet stored on the level server. Quit anyway?", "Quit", "Stay"});
    EXPECT_EQ(Control("Park Tile"), nullptr) << "the question alone on the screen";
    const Rect quit = Control("Quit")->rect, stay = Control("Stay")->rect;
    EXPECT_TRUE(quit.xMax() <= stay.x || stay.xMax() <= quit.x) << "side by side, apart";
    EXPECT_GE(quit.y, Control("Changes are not yet stored on the level server. Quit anyway?")->rect.yMax())
        << "the answers under the question";
    Click("Stay");
    Step(2);
    ExpectControls({"Park Run", "Park Tile", "New Seg."});
    EXPECT_EQ(Control("Stay"), nullptr);
}

}  // namespace
