// The editor controller: its queued operations, selection, keys and camera factors, the level
// lists, the two documents, the uploads and their answers, the phone screen, the log capture
// and the hand-over of a test track to the game scene, against the local level server.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "foundation/io/QVFile.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/csSmoothFollow.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"
#include "tools/testserver/TestServer.h"

using engine::KeyCode;
using Quorvel::IO::QVFile;

namespace {

const std::string kToken = "Editor_token-for-the-tests-01234";  // 32 characters

void Point(const std::string& url) {
    engine::Settings::Set("level_server.url", url);
    engine::Settings::Set("level_server.token", kToken);
}

bool Settle(double seconds = 20.0) {
    return nettest::StepUntil(
        [] { return REDataStore::RequestsInProgress == 0 && !REDataStore::IsDownloadingNewData; }, seconds);
}

// Opens the editor scene as the game does; its first frame starts the download.
REMain* OpenEditor() {
    app::RegisterScenes();
    engine::World::LoadSceneImmediate("Editor");
    test::StepFrames(1);
    return REMain::Instance;
}

bool Drawn(const std::string& text) {
    for (const auto& c : engine::GUI::controls())
        if (c.text == text) return true;
    return false;
}
bool DrawnStartingWith(const std::string& text) {
    for (const auto& c : engine::GUI::controls())
        if (c.text.rfind(text, 0) == 0) return true;
    return false;
}

// A selectable object that counts what the controller asks of it.
class Probe : public REBaseInstance {
public:
    int gained = 0, lost = 0;
    void _OnGainedFocusInHeirarchy() override { ++gained; }
    void _OnLostFocusInHeirarchy() override { ++lost; }
};

// A store seeded with the shipped level data, served on loopback.
struct SeededServer {
    test::TempDir dir;
    std::unique_ptr<levelserver::LevelServer> server;
    SeededServer() {
        Start();
        server->store().Import(test::SourcePath("resources/JSON/LevelData"));
    }
    void Start() {
        server = std::make_unique<levelserver::LevelServer>(dir.File("levels.sqlite"), kToken);
        Point(server->Url());
    }
    void Restart() {
        server.reset();
        Start();
    }
    std::string Record(bool tile, const std::string& name) {
        for (auto& [n, d] : server->store().Records(tile))
            if (n == name) return d;
        return {};
    }
};

TEST(REMainTest, QueuedOperationsRunLastFirstAndOneFailureStopsNoOther) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    std::vector<std::string> ran;
    m->PendingGUIOperations.push_back([&] { ran.push_back("A"); });
    m->PendingGUIOperations.push_back([&] {
        ran.push_back("B");
        throw std::runtime_error("broken B");
    });
    m->PendingGUIOperations.push_back([&] {
        ran.push_back("C");
        m->PendingGUIOperations.push_back([&] { ran.push_back("D"); });  // waits a frame
    });
    engine::LogCapture log;
    test::StepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(log.Contains("broken B", engine::LogType::Error));
    test::StepFrames(1);
    EXPECT_EQ(ran.back(), "D");
    EXPECT_TRUE(m->PendingGUIOperations.empty());
}

TEST(REMainTest, SelectionByClickAndWithCtrl) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>();
    m->SetSelectedHeirarchyObject(a);
    m->SetSelectedHeirarchyObject(a);  // the only selected one: nothing happens
    EXPECT_EQ(a->gained, 1);
    EXPECT_EQ(a->lost, 0);
    engine::Input::QueueKeyDown(KeyCode::LeftCommand);
    test::StepFrames(1);
    m->SetSelectedHeirarchyObject(b);
    EXPECT_TRUE(m->IsObjectSelected(a.get()) && m->IsObjectSelected(b.get()));
    m->SetSelectedHeirarchyObject(a);  // toggled out
    EXPECT_FALSE(a->_Selected);
    EXPECT_EQ(m->SelectedObjects().size(), 1u);
    m->SetSelectedHeirarchyObject(a);
    engine::Input::QueueKeyUp(KeyCode::LeftCommand);
    test::StepFrames(1);
    m->SetSelectedHeirarchyObject(b);  // one of several, no modifier: it alone stays
    EXPECT_EQ(m->SelectedObjects(), std::vector<REMain::ObjectPtr>{b});
    EXPECT_FALSE(a->_Selected);
    m->UnselectAllObjects();
    EXPECT_TRUE(m->SelectedObjects().empty());
    EXPECT_FALSE(b->_Selected);
}

TEST(REMainTest, KeysHoldTheirBoundsAndTheCameraFactorsStayAboveZero) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    struct Case {
        KeyCode key;
        int frames;
        float speed, grid;
    };
    // Each case starts from speed 0.3 and grid 1.5.
    const Case cases[] = {{KeyCode::Comma, 60, 0.3f, 1.5f},
                          {KeyCode::Period, 120, 0.55f, 1.5f},
                          {KeyCode::Minus, 600, 0.3f, REMain::MinGridstep},
                          {KeyCode::Equals, 60, 0.3f, 1.7f}};
    for (const auto& c : cases) {
        REMain::TestingSpeed = 0.3f;
        RESettings::Gridstep = RESettings::GridStepDefault;
        engine::Input::QueueKeyDown(c.key);
        test::StepFrames(c.frames);
        engine::Input::QueueKeyUp(c.key);
        test::StepFrames(1);
        EXPECT_NEAR(REMain::TestingSpeed, c.speed, 1e-3f) << static_cast<int>(c.key);
        EXPECT_NEAR(RESettings::Gridstep, c.grid, 1e-2f) << static_cast<int>(c.key);
    }
    engine::Input::QueueKeyDown(KeyCode::Backspace);
    test::StepFrames(1);
    EXPECT_EQ(RESettings::Gridstep, RESettings::GridStepDefault);
    engine::Input::QueueKeyUp(KeyCode::Backspace);

    // Up and down together cancel; Ctrl with up changes the height alone; neither goes to zero.
    engine::Input::QueueKeyDown(KeyCode::UpArrow);
    engine::Input::QueueKeyDown(KeyCode::DownArrow);
    test::StepFrames(30);
    EXPECT_FLOAT_EQ(m->CameraZoom(), 1.0f);
    EXPECT_FLOAT_EQ(m->CameraHeight(), 1.0f);
    engine::Input::QueueKeyUp(KeyCode::DownArrow);
    engine::Input::QueueKeyDown(KeyCode::LeftControl);
    test::StepFrames(30);
    EXPECT_FLOAT_EQ(m->CameraZoom(), 1.0f);
    EXPECT_LT(m->CameraHeight(), 1.0f);
    engine::Input::QueueKeyUp(KeyCode::LeftControl);
    test::StepFrames(600);
    EXPECT_FLOAT_EQ(m->CameraZoom(), 0.01f);
    EXPECT_FLOAT_EQ(m->CameraHeight(), 0.01f);
    ASSERT_NE(m->SmoothFollow(), nullptr);
    EXPECT_FLOAT_EQ(m->SmoothFollow()->TargetDistance, 0.3f);
    EXPECT_EQ(m->SmoothFollow()->MaxDistance, 100.0f);
}

// A text field of an editor window being typed into takes the keys; the editor's own keys wait.
class FieldWindow : public engine::Behaviour {
public:
    std::string text = "name field";
    void OnGUI() override {
        engine::GUI::Window(
            7, engine::Rect(100, 100, 300, 120), [this](int) { text = engine::GUI::TextField(text); },
            "Rename");
    }
};

TEST(REMainTest, EditorKeysWaitWhileATextFieldIsBeingTyped) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    engine::SceneObject::Create("Dialog")->AddComponent<FieldWindow>();
    test::StepFrames(2);
    engine::InputScript script = engine::InputScript::Parse("1 click name field\n");
    for (int f = 1; f <= 2; ++f) {
        script.Apply(f);
        test::StepFrames(1);
    }
    ASSERT_TRUE(engine::GUI::textInputActive());
    REMain::TestingSpeed = 0.4f;
    for (KeyCode k : {KeyCode::Period, KeyCode::Backspace, KeyCode::Minus, KeyCode::Escape}) {
        RESettings::Gridstep = 1.0f;
        engine::Input::QueueKeyDown(k);
        test::StepFrames(10);
        engine::Input::QueueKeyUp(k);
        test::StepFrames(1);
        if (k == KeyCode::Escape) break;  // ends the edit itself
        EXPECT_FLOAT_EQ(REMain::TestingSpeed, 0.4f);
        EXPECT_FLOAT_EQ(RESettings::Gridstep, 1.0f);
    }
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_FALSE(m->IsAskingToQuit());
}

class WarningDrawer : public engine::Behaviour {
public:
    void OnGUI() override {
        if (REMain::Instance) REMain::Instance->DrawPolyCountWarning();
    }
};

TEST(REMainTest, ThePolygonWarningNamesTheSegmentsOverTheLimit) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    m->ParseSegment("Light", nlohmann::json::parse(R"({"MaxPolyCount":"100"})"));
    test::StepFrames(1);
    engine::SceneObject::Create("Warning")->AddComponent<WarningDrawer>();
    test::StepFrames(2);
    EXPECT_FALSE(m->PolyWarning());
    EXPECT_FALSE(DrawnStartingWith("#######"));
    m->ParseSegment("Busy", nlohmann::json::parse(R"({"MaxPolyCount":"26000"})"));
    m->ParseSegment("Heavy", nlohmann::json::parse(R"({"MaxPolyCount":"31000"})"));
    test::StepFrames(1);
    EXPECT_TRUE(m->PolyWarning());
    EXPECT_TRUE(Drawn("####### Poly counts high on following segments ####### "));
    EXPECT_TRUE(Drawn("'Busy' Sequential Poly Count: 26000"));
    EXPECT_TRUE(Drawn("'Heavy' Sequential Poly Count: 31000"));
    EXPECT_FALSE(DrawnStartingWith("'Light'"));
    EXPECT_EQ(engine::GUI::color(), engine::Color::White());
}

TEST(REMainTest, WorkspaceItemsStandSideBySideSegmentsFirst) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    auto s1 = std::make_shared<RESegmentInstance>(), s2 = std::make_shared<RESegmentInstance>();
    m->AddToWorkspace(s1);
    m->AddToWorkspace(std::make_shared<RETileData>());
    m->AddToWorkspace(s2);
    m->AddToWorkspace(s1);  // already there: no second entry
    test::StepFrames(1);
    EXPECT_EQ(m->GetWorkspaceSegmentList().size(), 2u);
    EXPECT_NEAR(s1->_GetWorldPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(s2->_GetWorldPosition().x, 79.98f, 1e-4f);
    EXPECT_NEAR(m->GetWorkspaceTileList()[0]->_GetWorldPosition().x, 159.96f, 1e-3f);
    EXPECT_FALSE(m->RequiresRefresh);
}

TEST(REMainTest, DocumentsAreWrittenLoadedOnceAndNeverHalfLoaded) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    m->Save("doc", false);
    EXPECT_EQ(QVFile::ReadAllText("doc_segments.json"), R"({"Version":1,"Level":"default","Segments":[]})");
    EXPECT_EQ(QVFile::ReadAllText("doc_tiles.json"), R"({"Version":1,"Tiles":[]})");

    // Only the tiles document: nothing is added.
    QVFile::WriteAllText("half_tiles.json", R"({"Version":1,"Tiles":[{"Name":"T1","Type":"Run"}]})");
    m->Load("half");
    EXPECT_TRUE(m->GetMasterTileList().empty());
    // A broken segments document: nothing is added either.
    QVFile::WriteAllText("half_segments.json", R"({"Segments":[)");
    m->Load("half");
    EXPECT_TRUE(m->GetMasterTileList().empty());

    QVFile::WriteAllText(
        "half_segments.json",
        R"({"Version":1,"Level":"default","Segments":[{"Name":"S1","location":"City","Tiles":["T1","X","T1"]}]})");
    m->Load("half");
    m->Load("half");  // again: the tile and the segment are held once
    ASSERT_EQ(m->GetMasterTileList().size(), 1u);
    ASSERT_EQ(m->GetMasterSegmentList().size(), 1u);
    EXPECT_EQ(m->GetMasterSegmentList()[0]->Tiles().size(), 2u);
    EXPECT_FALSE(m->GetMasterSegmentList()[0]->IsDirty());

    m->Save("doc", false);
    m->Save("doc", false);
    const std::string segments = QVFile::ReadAllText("doc_segments.json");
    EXPECT_EQ(nlohmann::json::parse(segments)["Segments"].size(), 1u);
    EXPECT_NE(segments.find(R"("Tiles":["T1","T1"])"), std::string::npos) << segments;
}

TEST(REMainTest, TheLogKeepsTheLatest5000LinesWithOneHandler) {
    OpenEditor();
    engine::LogCapture quiet;
    REMain::DebugLogs.clear();
    for (int i = 0; i < 5001; ++i) engine::Log::Info("line " + std::to_string(i));
    ASSERT_EQ(REMain::DebugLogs.size(), 5000u);
    EXPECT_EQ(REMain::DebugLogs.front().Message, "line 1");
    EXPECT_EQ(REMain::DebugLogs.back().Message, "line 5000");

    // Opening the editor again registers nothing more: one line is captured once.
    engine::World::LoadScene("Editor");
    test::StepFrames(2);
    REMain::DebugLogs.clear();
    engine::Log::Exception("boom");
    ASSERT_EQ(REMain::DebugLogs.size(), 1u);
    EXPECT_EQ(REMain::DebugLogs[0].LType, engine::LogType::Exception);
    EXPECT_EQ(REMain::DebugLogs[0].Message.rfind("boom\n", 0), 0u);
}

TEST(REMainTest, PhoneScreenShowsDownloadThenTheSpeedChoicesAndPlay) {
    // A slow answer that brings no record: "Downloading" while it is out, then "Download" again.
    testserver::TestServer server;
    server.On("/zt/api", testserver::Reply::Delayed(500, R"({"fR":{"m":"success"}})"));
    Point(server.Url(""));
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    test::StepFrames(1);
    EXPECT_TRUE(Drawn("Downloading"));
    EXPECT_FALSE(Drawn("Download"));
    ASSERT_TRUE(Settle());
    test::StepFrames(1);
    EXPECT_TRUE(Drawn("Download"));
    EXPECT_FALSE(DrawnStartingWith("Play! "));

    m->OnTileLoad("T1", R"({"Name":"T1","Type":"Run"})");
    REMain::TestingSpeed = 0.3f;
    test::StepFrames(1);
    EXPECT_FALSE(Drawn("Download"));
    EXPECT_TRUE(Drawn("Speed: Incrementing"));
    EXPECT_TRUE(REMain::IsIncrementingSpeed);
    EXPECT_TRUE(DrawnStartingWith("Play! "));
    REMain::TestingSpeed = 0.42f;
    test::StepFrames(1);
    EXPECT_TRUE(Drawn("Speed: 0.420"));
    EXPECT_FALSE(REMain::IsIncrementingSpeed);
    // The bar never goes past 0.55 (its thumb takes the last 0.1 of 0.3 to 0.65).
    REMain::TestingSpeed = 0.9f;
    test::StepFrames(1);
    EXPECT_TRUE(Drawn("Speed: 0.550"));
    for (const auto& c : engine::GUI::controls()) {
        EXPECT_GE(c.rect.x, 0.0f) << c.text;
        EXPECT_LE(c.rect.xMax(), 640.0f) << c.text;
        EXPECT_LE(c.rect.yMax(), 960.0f) << c.text;
    }
}

TEST(REMainTest, EscapeAsksFirstWhileSomethingIsNotYetStored) {
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    m->CreateNewTile("T9");  // no server: the upload fails and the tile stays changed
    engine::Input::QueueKeyDown(KeyCode::Escape);
    test::StepFrames(2);
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_TRUE(m->IsAskingToQuit());
    EXPECT_TRUE(Drawn("Stay"));
    engine::Input::QueueKeyUp(KeyCode::Escape);
    test::StepFrames(1);
    engine::Input::QueueKeyDown(KeyCode::Escape);
    test::StepFrames(1);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST(REMainTest, DeletingATileThatSegmentsUseIsRefusedNamingThem) {
    testserver::TestServer server;
    server.On("/zt/api", testserver::Reply::Text(R"({"fR":{"m":"success"}})"));
    Point(server.Url(""));
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Settle());
    m->ParseTile(nlohmann::json::parse(R"({"Name":"T1"})"));
    m->ParseTile(nlohmann::json::parse(R"({"Name":"T2"})"));
    m->ParseSegment("S1", nlohmann::json::parse(R"({"Tiles":["T1"]})"));
    m->ParseSegment("S2", nlohmann::json::parse(R"({"Tiles":["T1","T1"]})"));
    const int sent = server.Count("/zt/api");
    std::string message = m->RequestDeleteTile(m->GetTileByName("T1"));
    EXPECT_NE(message.find("\"S1\", \"S2\""), std::string::npos) << message;
    EXPECT_EQ(server.Count("/zt/api"), sent);
    // A successful rename of T1 uploads the tile again under its new name, and both segments.
    m->OnRenameSuccess("T1", "T1b", true);
    ASSERT_TRUE(Settle());
    std::vector<levelserver::Fields> adds;
    for (const auto& r : server.Requests("/zt/api"))
        if (auto f = levelserver::ParseForm(r.body); !f.empty() && f[0].second == "level/add")
            adds.push_back(f);
    // The requests are sent together and may arrive in any order.
    std::map<std::string, std::string> sentByName;
    for (const auto& f : adds) sentByName[f[1].second] = f[2].second;
    ASSERT_EQ(adds.size(), 3u);
    ASSERT_EQ(sentByName.count("S1") + sentByName.count("S2") + sentByName.count("T1b"), 3u);
    EXPECT_EQ(nlohmann::json::parse(sentByName["T1b"])["Name"], "T1b");
    EXPECT_NE(sentByName["S2"].find(R"("Tiles":["T1b","T1b"])"), std::string::npos) << sentByName["S2"];
    EXPECT_FALSE(m->HasUnsavedWork());

    EXPECT_EQ(m->RequestDeleteTile(m->GetTileByName("T2")), "");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m->GetTileByName("T2"), nullptr);
    EXPECT_NE(m->GetTileByName("T1b"), nullptr);
}

// An upload that is not answered with success leaves its item changed, counts the failure and
// loses nothing; the next save sends it again. An edit during the upload keeps the item changed.
TEST(REMainTest, OnlyASuccessfulUploadMarksAnItemClean) {
    testserver::TestServer server;
    testserver::TestServer closed;
    const std::string refusedUrl = closed.Url("");
    closed.Stop();
    engine::Settings::Set("net.timeout", "1");
    struct Case {
        const char* what;
        testserver::Reply reply;
        bool refused;
    };
    const Case cases[] = {
        {"failed", testserver::Reply::Text(R"({"fR":{"m":"failed"}})"), false},
        {"timed out", testserver::Reply::Delayed(3000), false},
        {"refused", testserver::Reply::Text(""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetAll();
        engine::Settings::Set("net.timeout", "1");
        server.On("/zt/api", testserver::Reply::Text(R"({"fR":{"m":"success"}})"));
        Point(c.refused ? refusedUrl : server.Url(""));
        REMain* m = OpenEditor();
        ASSERT_TRUE(Settle());
        server.On("/zt/api", c.reply);
        m->CreateNewSegment("S new");
        m->CreateNewTile("T new");
        ASSERT_TRUE(Settle());
        // The segment went twice (the tile's save sent it again) and the tile once.
        EXPECT_EQ(REMain::FailedUploads, 3);
        EXPECT_TRUE(m->GetSegmentByName("S new")->IsDirty());
        EXPECT_TRUE(m->GetTileByName("T new")->IsDirty());
        EXPECT_TRUE(m->HasUnsavedWork());
        EXPECT_NE(QVFile::ReadAllText("tempeditorfile_tiles.json").find("\"T new\""), std::string::npos);
        EXPECT_NE(QVFile::ReadAllText("tempeditorfile_segments.json").find("\"S new\""), std::string::npos);
        test::StepFrames(1);
        EXPECT_TRUE(DrawnStartingWith("Failed uploads: 3")) << "the designer sees it";

        // Answered with success again, the next save stores both; an edit made while the
        // upload is out keeps the tile changed.
        Point(server.Url(""));
        server.On("/zt/api", testserver::Reply::Text(R"({"fR":{"m":"success"}})"));
        m->Save(REMain::TempFileName);
        m->GetTileByName("T new")->SetType(enCellType::CrossRoad);
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(m->GetSegmentByName("S new")->IsDirty());
        EXPECT_TRUE(m->GetTileByName("T new")->IsDirty());
        m->Save(REMain::TempFileName);
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(m->GetTileByName("T new")->IsDirty());
        EXPECT_FALSE(m->HasUnsavedWork());
    }
}

// Against the local level server seeded with the shipped set: a created segment and a renamed
// tile are there after both the server and the editor start again.
TEST(REMainTest, ACreateAndARenameSurviveARestartOfBothSides) {
    SeededServer levels;
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(REDataStore::IsDownloadingNewData);
    ASSERT_TRUE(Settle());
    const size_t tiles = m->GetMasterTileList().size(), segments = m->GetMasterSegmentList().size();
    EXPECT_EQ(tiles, 34u);
    ASSERT_GT(segments, 0u);
    EXPECT_FALSE(m->HasUnsavedWork());

    // The first segment's first tile gets a new name.
    const std::string oldName = m->GetMasterSegmentList()[0]->Tiles()[0]->Name;
    const auto users = m->SegmentsUsingTile(m->GetTileByName(oldName).get());
    m->CreateNewSegment("Designer Segment");
    REDataStore::Instance().Rename(oldName, "Renamed Tile", true);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Settle());  // the rename's save sends the tile and its segments
    EXPECT_FALSE(m->HasUnsavedWork());
    EXPECT_EQ(REMain::FailedUploads, 0);

    levels.Restart();
    engine::World::LoadScene("Editor");
    test::StepFrames(2);
    m = REMain::Instance;
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m->GetMasterTileList().size(), tiles);
    EXPECT_EQ(m->GetMasterSegmentList().size(), segments + 1);
    EXPECT_NE(m->GetSegmentByName("Designer Segment"), nullptr);
    EXPECT_EQ(m->GetTileByName(oldName), nullptr);
    auto renamed = m->GetTileByName("Renamed Tile");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(m->SegmentsUsingTile(renamed.get()).size(), users.size()) << "the segments name it anew";
    EXPECT_EQ(nlohmann::json::parse(levels.Record(true, "Renamed Tile"))["Name"], "Renamed Tile");
}

// Download, the speed chosen, "Play! " hands the track to the game scene, whose run goes at that
// speed; Shift+P comes back to an editor that downloads again.
TEST(REMainTest, PlayStartsATestRunAtTheChosenSpeedAndShiftPReturns) {
    SeededServer levels;
    SaveData::SetCompletedTutorial(true);
    REMain* m = OpenEditor();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Settle());
    REMain::TestingSpeed = 0.42f;
    test::StepFrames(1);
    ASSERT_TRUE(Drawn("Speed: 0.420"));

    engine::InputScript script = engine::InputScript::Parse("1 click Play!\n");
    for (int f = 1; f <= 3; ++f) {  // press, release (the click), the queued start
        script.Apply(f);
        test::StepFrames(1);
    }
    EXPECT_TRUE(REMain::IsInTestingMode);
    EXPECT_FALSE(REMain::IsIncrementingSpeed);
    EXPECT_EQ(REMain::Instance, nullptr);
    EXPECT_EQ(engine::World::ActiveScene().name(), "main");
    EXPECT_TRUE(QVFile::Exists("tempeditorfile_tiles.json"));
    EXPECT_TRUE(QVFile::Exists("tempeditorfile_segments.json"));
    test::StepFrames(2);
    ASSERT_NE(NMenuManager::Manager, nullptr);
    NMenuManager::Manager->PlayGame();
    ASSERT_TRUE(nettest::StepUntil([] { return TempData::GameState == GameState::Playing; }, 20.0)) << [] {
        std::string all = GameStateName(TempData::GameState);
        for (const auto& l : REMain::DebugLogs) all += "\n" + l.Message;
        return all;
    }();
    // Past the run's opening camera move the runner sets its speed each frame.
    ASSERT_TRUE(nettest::StepUntil([] { return !TempData::InCutscene; }, 20.0));
    test::StepFrames(30);
    EXPECT_NEAR(TempData::PlayerRunSpeed, 0.42f, 1e-4f);

    engine::Input::QueueKeyDown(KeyCode::RightShift);
    test::StepFrames(1);
    engine::Input::QueueKeyDown(KeyCode::P);
    test::StepFrames(2);
    EXPECT_FALSE(REMain::IsInTestingMode);
    EXPECT_EQ(engine::World::ActiveScene().name(), "Editor");
    ASSERT_NE(REMain::Instance, nullptr);
    EXPECT_TRUE(REDataStore::IsDownloadingNewData);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(REMain::Instance->GetMasterTileList().size(), 34u);
    EXPECT_TRUE(QVFile::Exists("tempeditorfile_tiles.json")) << "kept until the next save replaces it";
}

}  // namespace
