// A designer's obstacle edit through the editor's GUI against the local level server: add an
// obstacle to a tile, choose its kind, type a speed and press Return, move it with the keys, save;
// the server then holds the record, and after "Play! " the run's tile has the obstacle there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/REObstacleInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "foundation/io/QVFile.h"
#include "player/SaveData.h"
#include "run/level/QVTileLoader.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"

using engine::GUI;
using engine::Input;
using engine::KeyCode;

namespace {

const std::string kToken = "Editor_token-for-the-tests-56789";  // 32 characters

void Frames(int n) {
    test::StepFrames(n);
}

bool Drawn(const std::string& text, bool prefix = false) {
    for (const auto& c : GUI::controls())
        if (c.text == text || (prefix && c.text.rfind(text, 0) == 0)) return true;
    return false;
}

// Clicks a control by its text, as a script does, and runs the frame that acts on it.
void Click(const std::string& text) {
    ASSERT_TRUE(Drawn(text, true)) << text;
    engine::InputScript script = engine::InputScript::Parse("1 click " + text + "\n");
    for (int f = 1; f <= 3; ++f) {
        script.Apply(f);
        Frames(1);
    }
}

// Types into the number field that follows a label: click it, clear it, type, press Return.
void TypeIntoField(const std::string& label, const std::string& text) {
    const auto& list = GUI::controls();
    engine::Rect field{};
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].text == label && list[i + 1].kind == engine::GUIControl::Kind::TextField) {
            field = list[i + 1].rect;
            break;
        }
    ASSERT_GT(field.width, 0.0f) << "no field after " << label;
    const float H = static_cast<float>(engine::Screen::height());
    Input::SetMousePosition({field.x + field.width - 2, H - (field.y + field.height / 2)});
    Input::QueueMouseButton(0, true);
    Frames(1);
    Input::QueueMouseButton(0, false);
    Frames(1);
    ASSERT_TRUE(GUI::textInputActive());
    for (int i = 0; i < 8; ++i) {
        Input::QueueKeyDown(KeyCode::Backspace);
        Frames(1);
        Input::QueueKeyUp(KeyCode::Backspace);
        Frames(1);
    }
    Input::QueueText(text);
    Frames(1);
    Input::QueueKeyDown(KeyCode::Return);
    Frames(1);
    Input::QueueKeyUp(KeyCode::Return);
    Frames(1);
}

}  // namespace

TEST(ContentFlowTest, AnObstacleAddedTypedMovedAndSavedReachesTheServerAndTheRun) {
    test::TempDir dir;
    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken);
    server.store().Import(test::SourcePath("resources/JSON/LevelData"));
    engine::Settings::Set("level_server.url", server.Url());
    engine::Settings::Set("level_server.token", kToken);
    SaveData::SetCompletedTutorial(true);

    app::RegisterScenes();
    engine::World::LoadSceneImmediate("Editor");
    Frames(1);
    REMain* m = REMain::Instance;
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(nettest::StepUntil(
        [] { return REDataStore::RequestsInProgress == 0 && !REDataStore::IsDownloadingNewData; }, 20.0));
    // A desktop window: toolbox, hierarchy and inspector.
    engine::Screen::SetSize(1600, 1000);
    Frames(2);

    // A tile of the first segment, loose in the workspace and selected.
    ASSERT_FALSE(m->GetMasterSegmentList().empty());
    auto record = m->GetMasterSegmentList()[0]->Tiles().at(0);
    const std::string name = record->Name;
    const size_t obstaclesBefore = record->Obstacles.size();
    m->AddToWorkspace(record);
    Frames(2);
    ASSERT_TRUE(Drawn("Tile Inspector"));
    Click("+ Obstacle");
    ASSERT_EQ(record->Obstacles.size(), obstaclesBefore + 1);
    EXPECT_TRUE(record->IsDirty());
    auto tile = m->GetWorkspaceTileList().back();
    auto obstacle = tile->Content.EditorObstacles.back();
    EXPECT_EQ(obstacle->Data->ObsType(), KDObstacleType::BARRICADE);

    // Its row, under the expanded tile, selects it.
    Frames(1);
    Click("+");
    Click("Obstacle: BARRICADE");
    ASSERT_TRUE(obstacle->_Selected);
    Frames(1);
    ASSERT_TRUE(Drawn("Obstacle Inspector"));
    Click("BARRICADE");  // opens the kind list
    Click("HYDRANT");
    EXPECT_EQ(obstacle->Data->ObsType(), KDObstacleType::HYDRANT);
    Frames(1);
    EXPECT_TRUE(Drawn("Obstacle: HYDRANT"));

    // A typed speed counts once Return ends the edit; the keys wait while it is typed.
    TypeIntoField("Speed:", "2.5");
    EXPECT_FALSE(GUI::textInputActive());
    EXPECT_FLOAT_EQ(obstacle->Data->Speed(), 2.5f);
    EXPECT_NEAR(obstacle->Data->StartPosition().z, 0.0f, 1e-4f) << "typing moved nothing";

    // W held for a second carries both nodes 8 along the track; ] puts it in the right lane.
    Input::QueueKeyDown(KeyCode::W);
    Frames(60);
    Input::QueueKeyUp(KeyCode::W);
    Frames(1);
    Input::QueueKeyDown(KeyCode::RightBracket);
    Frames(1);
    Input::QueueKeyUp(KeyCode::RightBracket);
    Frames(1);
    EXPECT_NEAR(obstacle->Data->StartPosition().z, 8.0f, 2e-3f);
    EXPECT_NEAR(obstacle->Data->EndPosition().z, 8.0f, 2e-3f);
    EXPECT_FLOAT_EQ(obstacle->Data->StartPosition().x, 1.5f);

    Click("Save");
    ASSERT_TRUE(nettest::StepUntil([] { return REDataStore::RequestsInProgress == 0; }, 20.0));
    EXPECT_EQ(REMain::FailedUploads, 0);
    EXPECT_FALSE(record->IsDirty());
    std::string stored;
    for (auto& [n, d] : server.store().Records(true))
        if (n == name) stored = d;
    ASSERT_FALSE(stored.empty());
    const auto obstacles = nlohmann::json::parse(stored)["Obstacles"];
    ASSERT_EQ(obstacles.size(), obstaclesBefore + 1);
    const auto& o = obstacles.back();
    EXPECT_EQ(o["type"], "HYDRANT");
    EXPECT_EQ(o["speed"], 2.5);
    EXPECT_EQ(o["locationNodes"][0], "1.50,0.00,8.00") << o.dump();
    EXPECT_EQ(o["locationNodes"][1], "1.50,0.00,8.00");

    // "Play! " hands the track over: the game scene's tile holds the obstacle where it was put.
    // On a phone's upright screen the editor shows its three controls.
    engine::Screen::SetSize(640, 960);
    Frames(2);
    Click("Play!");
    ASSERT_TRUE(REMain::IsInTestingMode);
    ASSERT_EQ(engine::World::ActiveScene().name(), "main");
    Frames(2);
    const auto* table = QVTileLoader::tileList();
    ASSERT_NE(table, nullptr);
    auto it = table->find(name);
    ASSERT_NE(it, table->end());
    ASSERT_EQ(it->second->Obstacles.size(), obstaclesBefore + 1);
    const KDObstacleDefinition& def = it->second->Obstacles.back();
    EXPECT_EQ(def.Type, KDObstacleType::HYDRANT);
    EXPECT_FLOAT_EQ(def.MovementSpeed, 2.5f);
    ASSERT_FALSE(def.PositionNodes.empty());
    EXPECT_NEAR(def.PositionNodes[0].x, 1.5f, 1e-4f);
    EXPECT_NEAR(def.PositionNodes[0].z, 8.0f, 1e-4f);
}
