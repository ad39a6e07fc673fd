// The editor scene's desktop layout driven through its GUI: selection by rows, tile places along a
// segment, the value widgets, the drop-down, the name dialogs, the explorers, and a designer's
// session against the local level server that is still there after a restart.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorGUIWidget.h"
#include "editor/Explorers.h"
#include "editor/GUIPopup.h"
#include "editor/REDataStore.h"
#include "editor/REGUIFloatWidget.h"
#include "editor/REGUIVector3Widget.h"
#include "editor/REMain.h"
#include "editor/RESegmentInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "foundation/io/QVFile.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"

using engine::GUI;
using engine::KeyCode;

namespace {

using editortest::Click;
using editortest::ClickExact;
using editortest::Drawn;
using editortest::OpenDesktopEditor;
using editortest::Play;
using editortest::Settle;

const std::string kToken = "Scene_token-for-the-editor-01234";  // 32 characters

// Draws a widget inside a window of its own every GUI pass.
class WidgetHost : public engine::Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        GUI::Window(
            40, engine::Rect(400, 100, 420, 300),
            [this](int) {
                if (draw) draw();
                GUI::Button("Elsewhere");
            },
            "Host");
    }
};

WidgetHost* Host(std::function<void()> draw) {
    GUI::InstallHook();
    auto* h = engine::SceneObject::Create("Host")->AddComponent<WidgetHost>();
    h->draw = std::move(draw);
    test::StepFrames(2);
    return h;
}

}  // namespace

TEST(EditorSceneTest, RowsSelectOneObjectAndCtrlClicksToggle) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Drawn("Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so."));
    auto a = std::make_shared<RESegmentInstance>(), b = std::make_shared<RESegmentInstance>();
    a->SetName("Seg A");
    b->SetName("Seg B");
    m->AddToWorkspace(a);
    m->AddToWorkspace(b);
    test::StepFrames(2);
    EXPECT_TRUE(Drawn("Segment Inspector"));

    Click("Seg A");
    EXPECT_EQ(m->SelectedObjects(), (std::vector<REMain::ObjectPtr>{a}));
    EXPECT_TRUE(a->_Selected);
    Click("Seg B");
    EXPECT_EQ(m->SelectedObjects(), (std::vector<REMain::ObjectPtr>{b}));
    EXPECT_FALSE(a->_Selected);

    // With Ctrl held a click adds, a second one takes out again; no inspector for two objects.
    engine::Input::QueueKeyDown(KeyCode::LeftControl);
    test::StepFrames(1);
    Click("Seg A");
    EXPECT_TRUE(m->IsObjectSelected(a.get()) && m->IsObjectSelected(b.get()));
    EXPECT_FALSE(Drawn("Segment Inspector"));
    Click("Seg B");
    EXPECT_EQ(m->SelectedObjects(), (std::vector<REMain::ObjectPtr>{a}));
    engine::Input::QueueKeyUp(KeyCode::LeftControl);
    test::StepFrames(1);

    // The inspector's "_" takes the object out of the selection.
    Click("_");
    EXPECT_TRUE(m->SelectedObjects().empty());
}

TEST(EditorSceneTest, TilesStandAlongTheSegmentAndFollowItsArea) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    auto seg = std::make_shared<RESegmentInstance>();
    seg->SetName("S");
    std::vector<std::shared_ptr<RETileData>> records;
    for (const char* n : {"T0", "T1"}) {
        auto t = std::make_shared<RETileData>();
        t->Name = n;
        t->SetType(enCellType::Run);
        records.push_back(t);
        seg->AddTileToSegment(t, false);
    }
    m->AddToWorkspace(std::make_shared<RESegmentInstance>());  // the segment under test is second
    m->AddToWorkspace(seg);
    seg->AddTileToSegment(records[0]);  // a third place, added by a designer: placed at once
    test::StepFrames(2);
    const auto& views = seg->TileViews();
    ASSERT_EQ(views.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(views[i]->TileMesh(), nullptr) << i;
        engine::Vector3 p = views[i]->_GetWorldPosition();
        EXPECT_NEAR(p.x, 79.98f, 1e-3f);
        EXPECT_NEAR(p.z, static_cast<float>(i) * 39.99f, 1e-3f) << i;
        EXPECT_EQ(views[i]->TileMesh()->transform()->parent(), seg->RenderParent()->transform());
    }
    // A segment spawning anywhere shows the first city's straight; the park's once it moves there.
    EXPECT_EQ(views[0]->TileMesh()->name().rfind("Fennic_City_Var1_Tile_Straight", 0), 0u);
    seg->SetSegmentLocation(SegmentSpawnLoc::Park);
    EXPECT_EQ(seg->TileViews()[1]->TileMesh()->name().rfind("Fennic_Park_Var1_Tile_Straight", 0), 0u);
    EXPECT_GT(seg->GetMaxPolys(6), 0);
    EXPECT_EQ(seg->GetMaxPolys(6), seg->_GetPolyCountIncludingChildren());

    // The second place moves up: it stands first, and the tiles are laid out again.
    RETileInstance* second = seg->TileViews()[1].get();
    seg->MoveTileUpList(second);
    EXPECT_EQ(seg->TileViews()[0].get(), second);
    EXPECT_NEAR(second->_GetWorldPosition().z, 0.0f, 1e-3f);
    EXPECT_EQ(seg->Tiles()[0]->Name, "T1");

    // A type change re-places the views in the scene only; a view kept outside stays out.
    RETileInstance outside(records[0]);
    records[0]->SetType(enCellType::CrossRoad);
    EXPECT_EQ(outside.TileMesh(), nullptr);
    EXPECT_EQ(seg->TileViews()[1]->TileMesh()->name().rfind("Fennic_Park_Var1_Tile_Crossroad", 0), 0u);
    EXPECT_NEAR(seg->TileViews()[2]->_GetWorldPosition().z, 79.98f, 1e-3f);

    // The grid of a tile at z = 39.99 spans 19.995 .. 59.985, a step apart, 0.01 above it.
    auto lines = seg->TileViews()[1]->GridLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].z, 19.995f, 1e-3f);
    EXPECT_NEAR(lines[1].z, 59.985f, 1e-3f);
    EXPECT_NEAR(lines[0].y, 0.01f, 1e-4f);
    EXPECT_EQ(lines.size(), 4u * 27u);  // 0, 1.5 ... 39.0

    seg->RemoveTileFromList(second);
    EXPECT_EQ(seg->TileViews().size(), 2u);
    EXPECT_NEAR(seg->TileViews()[0]->_GetWorldPosition().z, 0.0f, 1e-3f);
}

TEST(EditorSceneTest, TheFloatFieldCommitsOnReturnAndFocusLossOnly) {
    REGUIFloatWidget w("Speed", 2.5f);
    float seen = 0.0f;
    Host([&] { seen = w.OnDraw(); });
    EXPECT_TRUE(Drawn("Speed:"));
    EXPECT_TRUE(Drawn("2.5"));
    EXPECT_FLOAT_EQ(seen, 2.5f);

    Play("1 click 2.5\n");
    ASSERT_TRUE(GUI::textInputActive());
    // Typing changes nothing while the field has the keyboard.
    for (const char* key : {"Backspace", "Backspace", "Backspace"})
        Play(std::string("1 key tap ") + key + "\n", 1);
    engine::Input::QueueText("3.75");
    test::StepFrames(2);
    EXPECT_FLOAT_EQ(seen, 2.5f);
    EXPECT_EQ(w.Text(), "3.75");
    Play("1 key tap Return\n");
    EXPECT_FALSE(GUI::textInputActive());
    EXPECT_FLOAT_EQ(seen, 3.75f);

    // Letters, then a click elsewhere: the value holds; so does a number with no finite value.
    for (const char* text : {"abc", "nan", "1e99"}) {
        w.ParseTextValue(w.Text());
        Play("1 click " + w.Text() + "\n");
        ASSERT_TRUE(GUI::textInputActive()) << text;
        for (size_t i = 0; i < 6; ++i) Play("1 key tap Backspace\n", 0);
        engine::Input::QueueText(text);
        test::StepFrames(2);
        Play("1 click Elsewhere\n");
        EXPECT_FLOAT_EQ(w.GetValue(), 3.75f) << text;
    }
}

TEST(EditorSceneTest, AVectorFieldRaisesOneEventPerCommittedComponent) {
    REGUIVector3Widget v;
    v.SetPosition({0.0f, 2.0f, 3.0f});
    std::vector<engine::Vector3> events;
    v.OnPositionChanged.push_back([&](const engine::Vector3& p) { events.push_back(p); });
    Host([&] { v.OnDraw(); });
    EXPECT_TRUE(events.empty());
    v.XWidget().ParseTextValue("1");
    test::StepFrames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], engine::Vector3(1.0f, 2.0f, 3.0f));
    v.XWidget().ParseTextValue("1");
    test::StepFrames(1);
    EXPECT_EQ(events.size(), 1u);
}

// The stateless number area: the caller's default until the text is edited, then the number
// typed (the default again for a text that is no number), and the edit kept in the caller's text.
TEST(EditorSceneTest, TheFloatAreaAnswersTheDefaultUntilItsTextIsEdited) {
    std::string text = "2.5";
    float seen = 0.0f;
    Host([&] { seen = EditorGUIWidget::FloatArea("Speed", text, 9.0f); });
    EXPECT_TRUE(Drawn("Speed:"));
    EXPECT_TRUE(Drawn("2.5"));
    EXPECT_FLOAT_EQ(seen, 9.0f);

    Play("1 click 2.5\n");
    ASSERT_TRUE(GUI::textInputActive());
    for (int i = 0; i < 3; ++i) Play("1 key tap Backspace\n", 0);
    EXPECT_EQ(text, "");
    struct Case {
        const char* typed;
        std::string text;
        float edited;  // what the frame of the edit answers
    };
    const Case cases[] = {{"3.75", "3.75", 3.75f}, {"x", "3.75x", 9.0f}};
    for (const auto& c : cases) {
        engine::Input::QueueText(c.typed);
        test::StepFrames(1);
        EXPECT_EQ(text, c.text) << c.typed;
        EXPECT_FLOAT_EQ(seen, c.edited) << c.typed;
        test::StepFrames(1);
        EXPECT_FLOAT_EQ(seen, 9.0f) << "no edit in this frame after " << c.typed;
    }
}

TEST(EditorSceneTest, TheDropDownOpensPicksAndClosesOnAnyRelease) {
    GUIPopup popup;
    const std::vector<std::string> items{"StartTile", "Run", "CrossRoad"};
    int result = -1;
    Host([&] { result = popup.List(engine::Rect(0, 0, 100, 16), items, nullptr, nullptr); });
    EXPECT_FALSE(popup.IsOpen());
    Click("StartTile");
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_TRUE(Drawn("CrossRoad"));
    Click("CrossRoad");
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(result, 2);
    // Opened again, a release anywhere else closes it with the choice kept.
    Click("CrossRoad");
    ASSERT_TRUE(popup.IsOpen());
    Click("Elsewhere");
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(result, 2);
    // An index from outside the items is brought into them before the button reads it.
    popup.SetSelectedItemIndex(40);
    test::StepFrames(1);
    EXPECT_EQ(result, 2);
    popup.SetSelectedItemIndex(-3);
    test::StepFrames(1);
    EXPECT_EQ(result, 0);
}

TEST(EditorSceneTest, NameDialogsRefuseNamesInUseAndMalformedNames) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    m->ParseSegment("S1", nlohmann::json::parse(R"({"location":"City"})"));
    Click("New Seg.");
    auto* dialog = RunEdit::BaseWindow::GetWindow<RunEdit::CreateSegmentDialog>();
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->TypedName(), "New Segment 1");

    dialog->SetTypedName("S1");
    Click("Create");
    EXPECT_TRUE(Drawn("Name already in use."));
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(m->GetMasterSegmentList().size(), 1u);

    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {{"", false},
                          {"   ", false},
                          {"A\tB", false},
                          {"Line\nbreak", false},
                          {std::string(65, 'x'), false},
                          {std::string(64, 'x'), true},
                          {"s1", true}};
    for (const auto& c : cases)
        EXPECT_EQ(RunEdit::NameDialog::CheckName(c.name).empty(), c.accepted) << c.name;
    dialog->SetTypedName("   ");
    EXPECT_FALSE(dialog->Submit());
    EXPECT_FALSE(dialog->Problem().empty());

    // A name differing only in letter case is free: the segment is made, the dialog gone next frame.
    dialog->SetTypedName("s1");
    Click("Create");
    EXPECT_FALSE(dialog->IsOpen());
    ASSERT_EQ(m->GetMasterSegmentList().size(), 2u);
    EXPECT_EQ(m->GetWorkspaceSegmentList().back()->Name(), "s1");

    // Renaming to the item's own name is a conflict and sends nothing.
    m->UnselectAllObjects();  // no inspector with a "Rename" of its own
    auto* rename = RunEdit::BaseWindow::GetWindow<RunEdit::RenameDialog>();
    rename->IsTile = false;
    rename->OriginalName = "S1";
    rename->Open();
    test::StepFrames(1);
    EXPECT_EQ(rename->TypedName(), "S1");
    Click("Rename");
    EXPECT_TRUE(rename->ShowsConflict());
    EXPECT_TRUE(rename->IsOpen());
}

TEST(EditorSceneTest, TheExplorersSearchByExactSubstringAndForgetDeletedEntries) {
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    for (const char* n : {"Park Run", "City Run", "park corner"})
        m->ParseTile(nlohmann::json::parse(std::string(R"({"Name":")") + n + R"(","Type":"Run"})"));
    Click("Tiles");
    auto* tiles = RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>();
    ASSERT_TRUE(tiles->IsOpen());
    EXPECT_TRUE(Drawn("Park Run") && Drawn("City Run") && Drawn("park corner"));

    tiles->ApplySearch("Run");
    test::StepFrames(1);
    ASSERT_EQ(tiles->Shown().size(), 2u);
    EXPECT_EQ(tiles->Shown()[0]->Name, "Park Run");
    EXPECT_FALSE(Drawn("park corner"));
    tiles->ApplySearch("RUN");  // letter case counts
    EXPECT_TRUE(tiles->Shown().empty());
    tiles->ApplySearch("Park");
    test::StepFrames(1);
    Click("Park Run");
    ASSERT_NE(tiles->Selected(), nullptr);
    EXPECT_EQ(tiles->Selected()->Name, "Park Run");

    // Clearing the term shows the whole list again; the search list is kept as it was.
    tiles->ApplySearch("");
    EXPECT_EQ(tiles->Shown().size(), 3u);
    EXPECT_EQ(tiles->SearchList().size(), 1u);

    // The server's delete answer takes the entry out of the search list and out of the selection.
    tiles->ApplySearch("Park");
    for (auto& cb : REDataStore::Instance().OnDeleteResponse) cb("Park Run", true);
    EXPECT_EQ(tiles->Selected(), nullptr);
    EXPECT_TRUE(tiles->SearchList().empty());
    EXPECT_EQ(m->GetMasterTileList().size(), 2u);

    // With nothing selected the buttons do nothing.
    Click("Add To Workspace");
    EXPECT_TRUE(m->GetWorkspaceTileList().empty());

    // The segment explorer matches the hierarchy name and writes the " Test" toggle back.
    m->ParseSegment("Dev One", nlohmann::json::parse(R"({"EditorDev":"True"})"));
    Click("Segments");
    auto* segs = RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>();
    segs->ApplySearch("[DEV]");
    test::StepFrames(1);
    ASSERT_EQ(segs->Shown().size(), 1u);
    EXPECT_FALSE(segs->Shown()[0]->IsDirty());
    ClickExact(" Test");  // a script line loses its leading space: press it by hand
    EXPECT_TRUE(m->GetMasterSegmentList()[0]->ShouldTest());
    EXPECT_TRUE(m->GetMasterSegmentList()[0]->IsDirty());
}

// A designer's session against the local level server: a new segment with a new tile, a rename
// of the tile, a loose tile deleted; after a restart of the server and of the editor the segment
// is downloaded with the renamed tile, comes into the workspace from the explorer, and the
// deleted tile is gone.
TEST(EditorSceneTest, ASessionAgainstTheLevelServerPersistsAfterARestart) {
    test::TempDir dir;
    auto server = std::make_unique<levelserver::LevelServer>(dir.File("levels.sqlite"), kToken);
    engine::Settings::Set("level_server.url", server->Url());
    engine::Settings::Set("level_server.token", kToken);
    REMain* m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Settle());

    Click("New Seg.");
    RunEdit::BaseWindow::GetWindow<RunEdit::CreateSegmentDialog>()->SetTypedName("Flow Seg");
    Click("Create");
    ASSERT_EQ(m->GetWorkspaceSegmentList().size(), 1u);
    auto seg = m->GetWorkspaceSegmentList()[0];
    EXPECT_EQ(m->SelectedObjects(), (std::vector<REMain::ObjectPtr>{seg}));
    Click("Create New Tile");
    RunEdit::BaseWindow::GetWindow<RunEdit::CreateTileDialog>()->SetTypedName("Flow Tile");
    Click("Create");
    ASSERT_EQ(seg->TileViews().size(), 1u);
    ASSERT_TRUE(Settle());
    Click("Save");
    ASSERT_TRUE(Settle());

    // The tile's row, its inspector's rename.
    Click("Flow Tile");
    ASSERT_TRUE(Drawn("Tile Inspector"));
    Click("Rename");
    auto* rename = RunEdit::BaseWindow::GetWindow<RunEdit::RenameDialog>();
    ASSERT_TRUE(rename->IsOpen());
    EXPECT_TRUE(rename->IsTile);
    rename->SetTypedName("Flow Tile 2");
    ClickExact("Rename");  // the dialog's, over the inspector's
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seg->Tiles()[0]->Name, "Flow Tile 2");

    // A loose tile, deleted from the tile explorer.
    Click("New Tile");
    RunEdit::BaseWindow::GetWindow<RunEdit::CreateTileDialog>()->SetTypedName("Loose");
    Click("Create");
    ASSERT_TRUE(Settle());
    Click("Tiles");
    ClickExact("Loose");  // the explorer's entry, not the workspace row
    Click("Delete");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m->GetTileByName("Loose"), nullptr);
    EXPECT_EQ(m->FailedUploads, 0);

    // Restart the server on the same store, and the editor.
    server.reset();
    server = std::make_unique<levelserver::LevelServer>(dir.File("levels.sqlite"), kToken);
    engine::Settings::Set("level_server.url", server->Url());
    RunEdit::BaseWindow::DestroyAllWindows();
    engine::World::LoadScene("main");
    test::StepFrames(2);
    m = OpenDesktopEditor();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Settle());
    test::StepFrames(2);
    ASSERT_NE(m->GetSegmentByName("Flow Seg"), nullptr);
    ASSERT_EQ(m->GetSegmentByName("Flow Seg")->Tiles().size(), 1u);
    EXPECT_EQ(m->GetSegmentByName("Flow Seg")->Tiles()[0]->Name, "Flow Tile 2");
    EXPECT_EQ(m->GetTileByName("Loose"), nullptr);
    EXPECT_EQ(m->GetTileByName("Flow Tile"), nullptr);

    Click("Segments");
    ClickExact("Flow Seg");
    Click("Add To Workspace");
    ASSERT_EQ(m->GetWorkspaceSegmentList().size(), 1u);
    EXPECT_NE(m->GetWorkspaceSegmentList()[0]->TileViews()[0]->TileMesh(), nullptr);
}
