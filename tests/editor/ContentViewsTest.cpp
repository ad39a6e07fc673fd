// The views of a tile's content: the key tools of power-ups, coin rows, single coins, coin curves
// and obstacles, the obstacle's preview, end preview, path line and bounds box, and the tile's
// created and removed callbacks on every view of a tile.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "app/Game.h"
#include "editor/RECoinCurveInstance.h"
#include "editor/RECoinInstance.h"
#include "editor/RECoinSetInstance.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/REObstacleInstance.h"
#include "editor/REPowerupInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "editor/REUtility.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/LineDrawer.h"
#include "foundation/io/QVFile.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {

REMain* OpenEditor() {
    app::RegisterScenes();
    engine::World::LoadSceneImmediate("Editor");
    test::StepFrames(1);
    return REMain::Instance;
}

// Holds the keys together for a number of frames at 60 fps, then lets them go.
void Hold(std::initializer_list<KeyCode> keys, int frames) {
    for (KeyCode k : keys) Input::QueueKeyDown(k);
    test::StepFrames(frames);
    for (KeyCode k : keys) Input::QueueKeyUp(k);
    test::StepFrames(1);
}
void Press(std::initializer_list<KeyCode> keys) {
    Hold(keys, 1);
}

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 2e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 2e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 2e-3f) << what;
}

struct Workspace {
    REMain* m = OpenEditor();
    std::shared_ptr<RETileInstance> tile;
    Workspace() {
        m->CreateNewTileInWorkspace("T");
        tile = m->GetWorkspaceTileList().back();
        RETileContent::CreateNewPowerup(*tile->data);
        RETileContent::CreateNewCoinSet(*tile->data);
        RETileContent::CreateNewCoin(*tile->data);
        RETileContent::CreateNewCoinCurve(*tile->data);
        RETileContent::CreateNewObstacle(*tile->data);
    }
    void Select(const std::shared_ptr<REBaseInstance>& v) {
        m->UnselectAllObjects();
        m->SetSelectedHeirarchyObject(v);
    }
    RETileContent& c() { return tile->Content; }
};

}  // namespace

// Each kind's key move tool: a move key held 1 s at 60 fps moves the object its speed's distance.
TEST(ContentViewsTest, MoveKeysHeldOneSecondMoveEachKindItsDistance) {
    Workspace w;
    ASSERT_NE(w.m, nullptr);
    struct Kind {
        const char* name;
        std::shared_ptr<REBaseInstance> view;
        std::function<Vector3()> position;
    };
    auto& c = w.c();
    ASSERT_EQ(c.EditorObstacles.size(), 1u);
    auto obstacle = c.EditorObstacles[0];
    const std::vector<Kind> kinds = {
        {"power-up", c.EditorPowerups[0], [&] { return c.EditorPowerups[0]->Data->Position(); }},
        {"coin row", c.EditorCoinSets[0], [&] { return c.EditorCoinSets[0]->Data->Position(); }},
        {"single coin", c.EditorCoins[0], [&] { return c.EditorCoins[0]->Data->Position(); }},
        {"coin curve", c.EditorCoinCurves[0], [&] { return c.EditorCoinCurves[0]->Data->Position(); }},
        {"obstacle", obstacle, [&] { return obstacle->Data->StartPosition(); }},
    };
    const std::pair<KeyCode, Vector3> keys[] = {
        {KeyCode::W, {0, 0, 8}}, {KeyCode::S, {0, 0, -8}}, {KeyCode::A, {-4, 0, 0}},
        {KeyCode::D, {4, 0, 0}}, {KeyCode::R, {0, 2, 0}},  {KeyCode::F, {0, -2, 0}},
    };
    for (const auto& k : kinds) {
        w.Select(k.view);
        for (const auto& [key, delta] : keys) {
            const Vector3 before = k.position();
            Hold({key}, 60);
            ExpectNear(k.position(), before + delta,
                       std::string(k.name) + " key " + std::to_string(int(key)));
        }
    }
    // Equal nodes travel together; the end preview never shows.
    EXPECT_TRUE(
        REUtility::JSONParsing::SameVector(obstacle->Data->StartPosition(), obstacle->Data->EndPosition()));
    EXPECT_EQ(obstacle->ObstacleEndMesh(), nullptr);
}

TEST(ContentViewsTest, MovesMarkTheTileChangedExceptASingleCoin) {
    Workspace w;
    auto& c = w.c();
    struct Case {
        const char* name;
        std::shared_ptr<REBaseInstance> view;
        bool marks;
    };
    const Case cases[] = {{"power-up", c.EditorPowerups[0], true},
                          {"coin row", c.EditorCoinSets[0], true},
                          {"single coin", c.EditorCoins[0], false},
                          {"coin curve", c.EditorCoinCurves[0], true},
                          {"obstacle", c.EditorObstacles[0], true}};
    for (const auto& k : cases) {
        w.Select(k.view);
        w.tile->data->SetIsDirty(false);
        Hold({KeyCode::W}, 10);
        EXPECT_EQ(w.tile->data->IsDirty(), k.marks) << k.name;
        // Holding nothing changes nothing.
        w.tile->data->SetIsDirty(false);
        test::StepFrames(5);
        EXPECT_FALSE(w.tile->data->IsDirty()) << k.name;
    }
}

TEST(ContentViewsTest, ObstacleShiftMovesTheEndNodeAloneAndItsPreviewFollows) {
    Workspace w;
    auto o = w.c().EditorObstacles[0];
    w.Select(o);
    Hold({KeyCode::LeftShift, KeyCode::W}, 60);
    ExpectNear(o->Data->StartPosition(), {0, 0, 0}, "start stays");
    ExpectNear(o->Data->EndPosition(), {0, 0, 8}, "end moves");
    ASSERT_NE(o->ObstacleEndMesh(), nullptr);
    ExpectNear(o->ObstacleEndMesh()->transform()->localPosition(), {0, 0, 8}, "end preview at the end node");
    // With the nodes apart, W moves the start node only.
    Hold({KeyCode::W}, 30);
    ExpectNear(o->Data->StartPosition(), {0, 0, 4}, "start moves alone");
    ExpectNear(o->Data->EndPosition(), {0, 0, 8}, "end stays");
    ExpectNear(o->ObstacleMesh()->transform()->localPosition(), {0, 0, 4}, "preview at the start node");
    // Right Shift counts too; R and F move the end node's height.
    Hold({KeyCode::RightShift, KeyCode::R}, 60);
    ExpectNear(o->Data->EndPosition(), {0, 2, 8}, "end raised");
    // Deselecting drops the end preview; selecting again brings it back on the next frame.
    w.m->UnselectAllObjects();
    EXPECT_EQ(o->ObstacleEndMesh(), nullptr);
    w.Select(o);
    test::StepFrames(1);
    EXPECT_NE(o->ObstacleEndMesh(), nullptr);
    // Bringing the nodes together again drops it.
    Hold({KeyCode::LeftShift, KeyCode::F}, 60);
    Hold({KeyCode::LeftShift, KeyCode::S}, 30);
    ExpectNear(o->Data->EndPosition(), o->Data->StartPosition(), "nodes together");
    EXPECT_EQ(o->ObstacleEndMesh(), nullptr);
}

TEST(ContentViewsTest, ObstacleTurnAndQuarterTurnKeys) {
    Workspace w;
    auto o = w.c().EditorObstacles[0];
    w.Select(o);
    struct Case {
        std::initializer_list<KeyCode> keys;
        int frames;
        float startY, endY;
    };
    // Each case continues from the one before.
    const Case cases[] = {
        {{KeyCode::E}, 60, 50, 50},                      // equal rotations turn together
        {{KeyCode::Q}, 30, 25, 25},                      //
        {{KeyCode::Comma}, 1, 115, 25},                  // a quarter turn of the start rotation only
        {{KeyCode::Q}, 60, 65, 25},                      // rotations apart: the start alone
        {{KeyCode::LeftShift, KeyCode::E}, 60, 65, 75},  // Shift: the end alone
        {{KeyCode::Period}, 1, -25, 75},
    };
    for (const auto& c : cases) {
        Hold(c.keys, c.frames);
        EXPECT_NEAR(o->Data->StartRotation().y, c.startY, 2e-3f);
        EXPECT_NEAR(o->Data->EndRotation().y, c.endY, 2e-3f);
    }
    // Turning never parts the positions: no path line and no end preview.
    EXPECT_EQ(o->ObstacleEndMesh(), nullptr);
    EXPECT_TRUE(o->PathLine().empty());
}

TEST(ContentViewsTest, LaneSnapKeys) {
    Workspace w;
    auto& c = w.c();
    auto o = c.EditorObstacles[0];
    auto p = c.EditorPowerups[0];
    struct Case {
        KeyCode key;
        float from;
        std::vector<float> steps;
    };
    const Case cases[] = {{KeyCode::LeftBracket, 0.7f, {0.0f, -1.5f, -1.5f}},
                          {KeyCode::RightBracket, -0.7f, {0.0f, 1.5f, 1.5f}},
                          {KeyCode::RightBracket, 0.0f, {1.5f}},
                          {KeyCode::LeftBracket, 0.0f, {-1.5f}}};
    for (const auto& k : cases) {
        w.Select(p);
        p->SetPosition({k.from, 1, 3});
        for (float x : k.steps) {
            Press({k.key});
            ExpectNear(p->Data->Position(), {x, 1, 3}, "power-up snap");
        }
        w.Select(o);
        o->SetStartPosition({k.from, 0, 3});
        o->SetEndPosition({k.from, 0, 3});
        for (float x : k.steps) {
            Press({k.key});
            ExpectNear(o->Data->StartPosition(), {x, 0, 3}, "obstacle snap (start)");
            ExpectNear(o->Data->EndPosition(), {x, 0, 3}, "equal nodes snap together");
        }
    }
    // With Shift only the end node snaps; without, only the start node while the nodes differ.
    o->SetStartPosition({0, 0, 0});
    o->SetEndPosition({0, 0, 5});
    Press({KeyCode::LeftShift, KeyCode::LeftBracket});
    ExpectNear(o->Data->EndPosition(), {-1.5f, 0, 5}, "Shift snaps the end");
    ExpectNear(o->Data->StartPosition(), {0, 0, 0}, "start kept");
    Press({KeyCode::RightBracket});
    ExpectNear(o->Data->StartPosition(), {1.5f, 0, 0}, "start snaps");
    ExpectNear(o->Data->EndPosition(), {-1.5f, 0, 5}, "end kept");
}

// Ctrl+D duplicates the selected object once within its tile, on every view of the tile, and does
// not move it to the right.
TEST(ContentViewsTest, DuplicateKeyCopiesOnceIntoEveryViewOfTheTile) {
    Workspace w;
    // A second view of the same tile record, as when two segments show the tile.
    auto other = std::make_shared<RETileInstance>(w.tile->data);
    auto& c = w.c();
    struct Kind {
        const char* name;
        std::shared_ptr<REBaseInstance> view;
        std::function<size_t(const RETileContent&)> views;
        std::function<size_t()> records;
    };
    const RETileData& d = *w.tile->data;
    const std::vector<Kind> kinds = {
        {"power-up", c.EditorPowerups[0], [](const RETileContent& t) { return t.EditorPowerups.size(); },
         [&] { return d.Powerups.size(); }},
        {"coin row", c.EditorCoinSets[0], [](const RETileContent& t) { return t.EditorCoinSets.size(); },
         [&] { return d.CoinSetData.size(); }},
        {"single coin", c.EditorCoins[0], [](const RETileContent& t) { return t.EditorCoins.size(); },
         [&] { return d.CoinData.size(); }},
        {"coin curve", c.EditorCoinCurves[0],
         [](const RETileContent& t) { return t.EditorCoinCurves.size(); },
         [&] { return d.CoinCurveData.size(); }},
        {"obstacle", c.EditorObstacles[0], [](const RETileContent& t) { return t.EditorObstacles.size(); },
         [&] { return d.Obstacles.size(); }},
    };
    for (const auto& k : kinds) {
        w.Select(k.view);
        const Vector3 before = k.view->_GetWorldPosition();
        Hold({KeyCode::LeftControl, KeyCode::D}, 20);
        EXPECT_EQ(k.records(), 2u) << k.name;
        EXPECT_EQ(k.views(w.c()), 2u) << k.name;
        EXPECT_EQ(k.views(other->Content), 2u) << k.name;
        ExpectNear(k.view->_GetWorldPosition(), before, std::string(k.name) + " not moved");
    }
    // The copy is placed in the scene and, without the left Shift, not selected.
    ASSERT_EQ(w.c().EditorObstacles.size(), 2u);
    EXPECT_NE(w.c().EditorObstacles[1]->ObstacleMesh(), nullptr);
    EXPECT_FALSE(w.c().EditorObstacles[1]->_Selected);
    // With the left Shift held the copy is selected at the next frame and the tile expanded.
    w.Select(w.c().EditorPowerups[0]);
    w.tile->_Expanded = false;
    Input::QueueKeyDown(KeyCode::LeftShift);
    Press({KeyCode::LeftControl, KeyCode::D});
    test::StepFrames(1);
    Input::QueueKeyUp(KeyCode::LeftShift);
    test::StepFrames(1);
    ASSERT_EQ(w.c().EditorPowerups.size(), 3u);
    EXPECT_TRUE(w.tile->_Expanded);
    EXPECT_TRUE(w.c().EditorPowerups[2]->_Selected);
}

// A coin row on an obstacle: Ctrl+D copies it into the obstacle's own rows; its changes mark the tile.
TEST(ContentViewsTest, ACoinRowOnAnObstacleDuplicatesIntoTheObstacle) {
    Workspace w;
    auto o = w.c().EditorObstacles[0];
    o->AddCoinSet();
    ASSERT_EQ(o->EditorCoinSets.size(), 1u);
    EXPECT_FALSE(o->EditorCoinSets[0]->CoinMeshes().empty());  // placed under the preview
    w.tile->data->SetIsDirty(false);
    w.Select(o->EditorCoinSets[0]);
    Press({KeyCode::RightControl, KeyCode::D});
    EXPECT_EQ(o->Data->CoinSetData().size(), 2u);
    EXPECT_EQ(o->EditorCoinSets.size(), 2u);
    EXPECT_TRUE(w.tile->data->IsDirty());
    EXPECT_NE(w.tile->data->ConstructJSONString().find("\"CoinSetData\":[{\"Position\":\"0.00,0.50,0.00\""),
              std::string::npos);
    // Removing a row through its parent happens at the next frame and unselects it.
    auto row = o->EditorCoinSets[1];
    w.Select(row);
    o->RemoveChild(row.get());
    EXPECT_EQ(o->EditorCoinSets.size(), 2u);
    test::StepFrames(1);
    EXPECT_EQ(o->EditorCoinSets.size(), 1u);
    EXPECT_EQ(o->Data->CoinSetData().size(), 1u);
    EXPECT_FALSE(row->_Selected);
    // A type change rebuilds the preview without the rows' coins.
    o->SetObsType(KDObstacleType::HYDRANT);
    EXPECT_NE(o->ObstacleMesh(), nullptr);
    EXPECT_TRUE(o->EditorCoinSets[0]->CoinMeshes().empty());
}

TEST(ContentViewsTest, PreviewPathLineAndBoundsBox) {
    Workspace w;
    auto o = w.c().EditorObstacles[0];
    struct Case {
        int type;
        const char* path;
    };
    for (const Case& c : {Case{0, "Obstacles/Fennic_Barricade"}, Case{3, "Obstacles/New/metal_barrier_low"},
                          Case{32, "Obstacles/Ramps/Fennic_RampPinkSmallUp"},
                          Case{40, "Obstacles/Fennic_PostBox"}, Case{-1, "Obstacles/Fennic_PostBox"}})
        EXPECT_EQ(REObstacleInstance::GetMeshResourcePathFromType(c.type), c.path);
    ASSERT_NE(o->ObstacleMesh(), nullptr);
    // The barricade stand-in is 1.4 wide, 1 high and 0.3 deep, standing on the ground.
    ExpectNear(o->BoundsMin(), {-0.7f, 0, -0.15f}, "bounds min");
    ExpectNear(o->BoundsMax(), {0.7f, 1, 0.15f}, "bounds max");
    EXPECT_GT(o->_PolyCount, 0);

    w.Select(o);
    o->SetEndPosition({1.5f, 0, 10});
    test::StepFrames(1);
    engine::LineDrawer::Clear();
    o->_OnPostRender();
    const auto& lines = engine::LineDrawer::pending();
    std::vector<engine::LineSegment> path, box;
    for (const auto& l : lines) {
        if (l.color == RESettings::LineObstaclePositionColor) path.push_back(l);
        if (l.color == RESettings::BoundsColor) box.push_back(l);
    }
    ASSERT_EQ(path.size(), 1u);
    const Vector3 tileAt = w.tile->_GetWorldPosition();
    ExpectNear(path[0].from, tileAt + Vector3(0, 0.01f, 0), "path from the start node");
    ExpectNear(path[0].to, tileAt + Vector3(1.5f, 0.01f, 10), "path to the end node");
    ASSERT_EQ(box.size(), 12u);
    ExpectNear(box[0].from, o->_GetWorldPosition() + Vector3(-0.7f, 0.01f, -0.15f),
               "first edge from (min,min,min)");
    ExpectNear(box[0].to, o->_GetWorldPosition() + Vector3(0.7f, 0.01f, -0.15f), "to (max,min,min)");
    ExpectNear(box[11].from, o->_GetWorldPosition() + Vector3(0.7f, 1.01f, -0.15f),
               "last edge (max,max,min)");
    ExpectNear(box[11].to, o->_GetWorldPosition() + Vector3(0.7f, 1.01f, 0.15f), "to (max,max,max)");
    ASSERT_NE(o->ObstacleEndMesh(), nullptr);
    ExpectNear(o->ObstacleEndMesh()->transform()->position(), tileAt + Vector3(1.5f, 0, 10), "end preview");
}

TEST(ContentViewsTest, ATransformAskedOfAnUnplacedObstacleIsLoggedNotABreak) {
    auto tile = std::make_shared<RETileInstance>(std::make_shared<RETileData>());
    RETileContent::CreateNewObstacle(*tile->data);
    auto o = tile->Content.EditorObstacles.at(0);
    EXPECT_EQ(o->ObstacleMesh(), nullptr);
    EXPECT_EQ(o->GetCurrentTransform(), nullptr);
    // A coin row added to it places nothing and does not fail.
    o->AddCoinSet();
    EXPECT_TRUE(o->EditorCoinSets.at(0)->CoinMeshes().empty());
}

namespace {
// Draws the inspector of every child view of a tile each frame, as the controller draws the selection's.
class AllInspectors : public engine::Behaviour {
public:
    std::shared_ptr<RETileInstance> tile;
    void OnGUI() override {
        auto& c = tile->Content;
        for (auto& v : c.EditorPowerups) v->_DrawInspectorWindow();
        for (auto& v : c.EditorCoinSets) v->_DrawInspectorWindow();
        for (auto& v : c.EditorCoins) v->_DrawInspectorWindow();
        for (auto& v : c.EditorCoinCurves) v->_DrawInspectorWindow();
        for (auto& v : c.EditorObstacles) v->_DrawInspectorWindow();
    }
};
}  // namespace

// Rows, inspectors and models follow their records: drawing an inspector changes nothing, coin
// counts rebuild the coin models, a type change swaps the model, and removal reaches every view.
TEST(ContentViewsTest, ViewsFollowTheirRecords) {
    Workspace w;
    auto& c = w.c();
    EXPECT_EQ(c.EditorPowerups[0]->_GetHeirarchyName(), "Powerup: Invincibility");
    EXPECT_EQ(c.EditorCoinSets[0]->_GetHeirarchyName(), "Coin Set (0.0, 0.5, 0.0)");
    EXPECT_EQ(c.EditorCoins[0]->_GetHeirarchyName(), "Coin (0.0, 0.5, 0.0)");
    EXPECT_EQ(c.EditorCoinCurves[0]->_GetHeirarchyName(), "Coin Curve (0.0, 0.5, 0.0)");
    EXPECT_EQ(c.EditorObstacles[0]->_GetHeirarchyName(), "Obstacle: BARRICADE");

    // Drawing every inspector for a few frames leaves the record as it was.
    w.tile->data->SetIsDirty(false);
    const std::string before = w.tile->data->ConstructJSONString();
    auto* drawer = engine::SceneObject::Create("Inspectors")->AddComponent<AllInspectors>();
    drawer->tile = w.tile;
    test::StepFrames(3);
    EXPECT_FALSE(w.tile->data->IsDirty());
    EXPECT_EQ(w.tile->data->ConstructJSONString(), before);
    engine::World::Destroy(drawer->sceneObject());
    test::StepFrames(1);

    // A coin row: one model per coin, four coins' worth of polygons whatever the count.
    auto row = c.EditorCoinSets[0];
    ASSERT_EQ(row->CoinMeshes().size(), 4u);
    const int four = row->_PolyCount;
    EXPECT_GT(four, 0);
    row->SetCoinNumOffset(2);
    EXPECT_EQ(row->CoinMeshes().size(), 6u);
    EXPECT_EQ(row->_PolyCount, four);
    RESettings::SetCoinLength(16.0f);
    EXPECT_NEAR(row->CoinMeshes().back()->transform()->localPosition().z, 16.0f, 1e-3f);
    row->SetCoinNumOffset(-4);  // would leave no coin: stored as 0
    EXPECT_EQ(row->Data->CoinNumOffset(), 0);
    EXPECT_EQ(row->CoinMeshes().size(), 4u);

    // A coin curve: SPRING stretches the arc and keeps six coins; a higher speed brings twelve.
    auto curve = c.EditorCoinCurves[0];
    ASSERT_EQ(curve->CoinMeshes().size(), 6u);
    w.tile->data->SetIsDirty(false);
    curve->SetJumpType(RECoinCurveData::JumpTypes::SPRING);
    EXPECT_TRUE(w.tile->data->IsDirty());
    ASSERT_EQ(curve->CoinMeshes().size(), 6u);
    EXPECT_NEAR(curve->CoinMeshes().back()->transform()->localPosition().z, 18.75f, 1e-3f);
    curve->SetCurrentSpeed(0.55f);
    EXPECT_EQ(curve->CoinMeshes().size(), 12u);

    // A power-up's type picks its model.
    auto pow = c.EditorPowerups[0];
    pow->SetPowType(PowerUpType::MonthlyCollectable);
    ASSERT_NE(pow->PowerupMesh(), nullptr);
    EXPECT_NE(pow->PowerupMesh()->name().find("mesh_pickup_slowtime"), std::string::npos)
        << pow->PowerupMesh()->name();

    // The poly table: both coin kinds under one "Coins", each obstacle under its kind.
    std::vector<std::pair<std::string, int>> table;
    c.AddPolyCounts(table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].first, "Coins");
    EXPECT_EQ(table[0].second, row->_PolyCount + curve->_PolyCount);
    EXPECT_EQ(table[1].first, "BARRICADE");
    EXPECT_EQ(table[2].first, "Powerups");

    // Removing reaches every view of the tile at the next frame and unselects the child.
    auto other = std::make_shared<RETileInstance>(w.tile->data);
    ASSERT_EQ(other->Content.EditorPowerups.size(), 1u);
    w.Select(pow);
    w.tile->Content.RemoveFromTile(pow.get());
    EXPECT_EQ(w.tile->data->Powerups.size(), 1u);
    test::StepFrames(1);
    EXPECT_TRUE(w.tile->data->Powerups.empty());
    EXPECT_TRUE(c.EditorPowerups.empty());
    EXPECT_TRUE(other->Content.EditorPowerups.empty());
    EXPECT_EQ(pow->PowerupMesh(), nullptr);
    EXPECT_FALSE(pow->_Selected);

    // The single coin's inspector stays where it was when the view was made.
    const engine::Rect coinRect = c.EditorCoins[0]->InspectorRect();
    engine::Screen::SetSize(1280, 1000);
    c.EditorCoins[0]->_OnScreenSizeChanged();
    EXPECT_EQ(c.EditorCoins[0]->InspectorRect(), coinRect);
    engine::Screen::SetSize(640, 960);
}
