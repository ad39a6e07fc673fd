/*
 * Drives the trash truck through its whole life: building its path, waiting for the player's cell,
 * driving, throwing items, and releasing itself with everything it threw. The tests use the
 * manager's static calls for CreateDumper, OnUpdate and Release, and then read the component's own
 * fields to see the result. Input comes from shared state: TempData supplies the player's cell and
 * run speed, and scripted draws in engine::Random fix each throw. A test therefore creates the
 * truck first, then sets the player's cell and steps frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/LineDrawer.h"
#include "run/KDTrashDumperManager.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Truck and trash are templates, and the pool component is in place before the first truck is
// asked for. The start cells belong to the tests, which keep a shared pointer to them while the
// truck runs.
class TruckTest : public testing::Test {
protected:
    void SetUp() override {
        SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        manager = SceneObject::Create("Dumper")->AddComponent<KDTrashDumperManager>();
        truckTemplate = SceneObject::CreateTemplate("Truck");
        trashTemplate = SceneObject::CreateTemplate("Trash");
        manager->DumperPrefab = engine::Ref<SceneObject>(truckTemplate);
        manager->TrashItemPrefabs = {engine::Ref<SceneObject>(trashTemplate)};
        dust = SceneObject::Create("Dust")->AddComponent<engine::ParticleSystem>();
        // The system must not start by itself, because a later test counts exactly 20 particles
        // after one landing.
        dust->playOnAwake = false;
        manager->DustParticles = engine::Ref<engine::ParticleSystem>(dust);
        TempData::PlayerRunSpeed = 1.0f;
    }
    // One frame of play: the engine's frame (routines), then the run controller's call.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            // The order matters: the engine frame advances waiting routines first, so a wait that
            // ends in this frame is already over when OnUpdate looks at it.
            test::StepFrames(1, dt);
            KDTrashDumperManager::OnUpdate();
        }
    }
    // Needs a live truck: after Release the pointer is null and this would dereference it.
    Vector3 TruckAt() const { return manager->m_DumperGameObject->transform()->position(); }

    KDTrashDumperManager* manager = nullptr;
    SceneObject* truckTemplate = nullptr;
    SceneObject* trashTemplate = nullptr;
    engine::ParticleSystem* dust = nullptr;
};

// The expected numbers are built on a step of 39.99. Nodes 0 to 3 lie one step apart, and the
// corner is at 4 x 39.99 = 159.96. Node 4 stops a seventh of a step short of it (159.96 - 5.713 =
// 154.247), node 5 lies a tenth of a step to the right (3.999), and node 6 one full step further
// (43.989). Heading east, right is negative z, so the same offsets appear there with the sign
// turned.
TEST_F(TruckTest, NodesRunFourCellsOnThenOffToTheRight) {
    struct Case {
        enCellDir dir;
        std::vector<Vector3> nodes;
        // Yaw at the turn is the heading plus 60 degrees: 0 + 60 for north, 90 + 60 = 150 for
        // east.
        float turnYaw;  // rotation node 5
    };
    const Case cases[] = {
        {enCellDir::North,
         {{0, 0, 0},
          {0, 0, 39.99f},
          {0, 0, 79.98f},
          {0, 0, 119.97f},
          {0, 0, 154.24715f},
          {3.999f, 0, 159.96f},
          {43.989f, 0, 159.96f}},
         60.0f},
        {enCellDir::East,
         {{0, 0, 0},
          {39.99f, 0, 0},
          {79.98f, 0, 0},
          {119.97f, 0, 0},
          {154.24715f, 0, 0},
          {159.96f, 0, -3.999f},
          {159.96f, 0, -43.989f}},
         150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        KDTrashDumperManager::CreateDumper(
            std::make_shared<stCell>(Vector3(0.0f), c.dir, enCellType::Run, nullptr));
        ASSERT_EQ(manager->PositionNodes.size(), 7u);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_NEAR(glm::distance(manager->PositionNodes[i], c.nodes[i]), 0.0f, 1e-3f) << "node " << i;
        // The straight nodes get a random roll, so only its range and its whole-degree steps can
        // be checked: ten values, from -5 up to and including 4.
        for (size_t i = 0; i < 5; ++i) {
            float roll = manager->RotationNodes[i].z;
            EXPECT_GE(roll, -5.0f);
            EXPECT_LE(roll, 4.0f);
            EXPECT_EQ(roll, std::round(roll));
        }
        EXPECT_FLOAT_EQ(manager->RotationNodes[5].y, c.turnYaw);
        EXPECT_FLOAT_EQ(manager->RotationNodes[6].y, c.turnYaw + 60.0f);
        // The index names the node being driven to. Node 0 is where the truck already stands, so a
        // new truck starts with 1.
        EXPECT_EQ(manager->m_CurrentNode, 1);
        // Each case builds a new path, so the truck of the previous direction has to be gone
        // first.
        KDTrashDumperManager::Release();
    }
}

// Two separate conditions hold the truck back: the player has not reached its start cell, or the
// run speed is zero. The fixture's speed of 1 stays set in the first part, so there only the cell
// can be the cause.
TEST_F(TruckTest, WaitsForTheRunnerAndStandsStillAtSpeedZero) {
    auto start =
        std::make_shared<stCell>(Vector3(0.0f, 0.0f, 80.0f), enCellDir::North, enCellType::Run, nullptr);
    auto behind = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    KDTrashDumperManager::CreateDumper(start);
    TempData::PlayerCurrentCell = behind;
    Frames(30);
    EXPECT_FALSE(manager->m_HasHitPlayerCell);
    EXPECT_EQ(TruckAt(), Vector3(0.0f, 0.0f, 80.0f));
    // Throwing is held back together with driving, so nothing may have been thrown during these 30
    // frames.
    EXPECT_TRUE(manager->m_ObstacleObjects.empty());

    TempData::PlayerCurrentCell = start;
    TempData::PlayerRunSpeed = 0.0f;
    Frames(10);
    // Reaching the cell is recorded even at speed zero; only the movement is scaled away.
    EXPECT_TRUE(manager->m_HasHitPlayerCell);
    EXPECT_EQ(TruckAt(), Vector3(0.0f, 0.0f, 80.0f));

    TempData::PlayerRunSpeed = 1.0f;
    TempData::PlayerCurrentCell = behind;  // once reached, it keeps driving
    Frames(1);
    // At run speed 1 the truck covers 6.6 units per second, so one frame moves it 0.11, from 80 to
    // 80.11.
    EXPECT_NEAR(TruckAt().z, 80.0f + 6.6f * kFrame, 1e-4f);
}

TEST_F(TruckTest, ThrowsOneItemAtATimeOnAnArcThatEndsInDust) {
    auto start = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    KDTrashDumperManager::CreateDumper(start);
    TempData::PlayerCurrentCell = start;
    // Per throw, as unit draws: height 0.5, backward reach 1, item speed 2.5, scale 1, wait 0.5 s.
    const float third = 1.0f / 3.0f;
    // Waits run from 0.25 s at a draw of 0 to 1 s at a draw of 1, so a third gives 0.25 + 0.75 / 3
    // = 0.5 s. Ten values cover two throws of five draws each.
    engine::Random::ScriptFloats({0.5f, 1.0f, 0.5f, third, third, 0.5f, 1.0f, 0.5f, third, third});
    engine::Random::ScriptInts({0, 1, 90, 0, -1, 0});  // template, side 1, yaw 90; then side -1
    Frames(1);
    ASSERT_EQ(manager->m_ObstacleObjects.size(), 1u);
    auto item = manager->m_ObstacleObjects[0];
    Vector3 from = item->BezierControlPoints[0];
    EXPECT_NEAR(glm::distance(item->BezierControlPoints[1], from + Vector3(0, 0.5f, 0)), 0.0f, 1e-5f);
    // The truck heads north, so backward is negative z. Side 1 shifts the landing point by -0.24
    // in x; the second throw, with side -1, is checked below for +0.24.
    EXPECT_NEAR(glm::distance(item->BezierControlPoints[2], from - Vector3(0.24f, 0, 1.0f)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(item->Speed, 2.5f);
    engine::Transform* t = item->ObstacleMesh->transform();
    EXPECT_NEAR(t->localScale().x, -5.0f, 1e-5f);
    EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
    // Halfway along a quadratic curve the weights are (1 - t)^2 = 0.25, 2t(1 - t) = 0.5 and t^2 =
    // 0.25.
    Vector3 mid = item->GetBezierPointForT(0.5f);
    Vector3 expectMid = 0.25f * item->BezierControlPoints[0] + 0.5f * item->BezierControlPoints[1] +
                        0.25f * item->BezierControlPoints[2];
    EXPECT_NEAR(glm::distance(mid, expectMid), 0.0f, 1e-5f);

    // At speed 2.5 the arc takes 1 / 2.5 = 0.4 s, or 24 frames. After 25 frames in all the item is
    // past the end of its arc, while the wait of 30 frames is still running.
    Frames(24);  // 0.42 s: still waiting for the next throw; the first has landed
    EXPECT_EQ(manager->m_ObstacleObjects.size(), 1u);
    EXPECT_GT(item->time, 1.0f);
    EXPECT_EQ(dust->particleCount(), 20);
    EXPECT_NEAR(glm::distance(dust->transform()->position(), t->position()), 0.0f, 1e-5f);
    Vector3 landed = t->position();
    // The last step need not fall exactly on the end of the arc, so the resting place is compared
    // loosely.
    EXPECT_LT(glm::distance(landed, item->BezierControlPoints[2]), 0.1f);
    // That makes 37 frames, about 0.62 s: enough for the second throw, but too early for a third
    // after another 0.5 s.
    Frames(12);  // past 0.5 s: the second throw
    ASSERT_EQ(manager->m_ObstacleObjects.size(), 2u);
    EXPECT_EQ(t->position(), landed) << "a landed item lies still";
    EXPECT_NEAR(manager->m_ObstacleObjects[1]->BezierControlPoints[2].x -
                    manager->m_ObstacleObjects[1]->BezierControlPoints[0].x,
                0.24f, 1e-5f);
}

TEST_F(TruckTest, DrivesTheWholePathThenReleasesItselfAndItsItems) {
    auto start = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    KDTrashDumperManager::CreateDumper(start);
    TempData::PlayerCurrentCell = start;
    TempData::PlayerRunSpeed = 10.0f;
    // Kept separately because the manager drops its own pointer on release, and the test still has
    // to inspect the truck afterwards.
    auto truck = manager->m_DumperGameObject;
    int frames = 0;
    bool passedTurn = false;
    // The index reaches 7, one past the last node, on arrival. The frame limit turns a truck that
    // never arrives into a failed check instead of an endless loop.
    while (manager->m_CurrentNode < 7 && frames < 2000) {
        Frames(1);
        ++frames;
        // Index 6 means that node 5, the turn, has been reached and the last stretch is under way.
        if (manager->m_CurrentNode == 6) passedTurn = true;
    }
    ASSERT_LT(frames, 2000);
    EXPECT_TRUE(passedTurn);
    EXPECT_NEAR(glm::distance(TruckAt(), Vector3(43.989f, 0, 159.96f)), 0.0f, 1e-3f);
    // The final yaw is that of rotation node 6 for a northern start: 60 + 60 = 120.
    EXPECT_NEAR(truck->transform()->eulerAngles().y, 120.0f, 1e-2f);
    // A copy, since the release empties the manager's list.
    auto items = manager->m_ObstacleObjects;
    ASSERT_GE(items.size(), 2u);

    // Arrival and release fall in different frames: the truck still stands at the last node when
    // the loop ends, and the next update gives it back.
    Frames(1);
    EXPECT_EQ(manager->m_DumperGameObject, nullptr);
    // Released objects are switched off rather than destroyed, so these pointers can still be
    // read.
    EXPECT_FALSE(truck->gameObject()->activeSelf());
    for (auto& item : items) EXPECT_FALSE(item->ObstacleMesh->gameObject()->activeSelf());
    EXPECT_TRUE(manager->m_ObstacleObjects.empty());
    EXPECT_TRUE(manager->PositionNodes.empty());
    EXPECT_EQ(manager->m_CurrentNode, 1);
    EXPECT_TRUE(manager->m_CanSpawnObstacle);
}

// A throw closes m_CanSpawnObstacle until its wait is over. Release has to open it again and also
// end that wait, or the old wait would open it during the next truck's first one.
TEST_F(TruckTest, ReleaseStopsTheWaitingThrowAndWithoutATruckOnlyResets) {
    auto start = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    KDTrashDumperManager::CreateDumper(start);
    TempData::PlayerCurrentCell = start;
    engine::Random::ScriptFloats({0.5f, 1.0f, 0.5f, 0.5f, 0.0f});  // waits 0.25 s
    Frames(1);
    ASSERT_FALSE(manager->m_CanSpawnObstacle);
    KDTrashDumperManager::Release();
    EXPECT_TRUE(manager->m_CanSpawnObstacle);
    // The test itself still owns the cell, so an empty result means the manager's weak pointer was
    // cleared, not that the cell expired.
    EXPECT_EQ(manager->m_StartCell.lock(), nullptr);
    EXPECT_TRUE(manager->m_ObstacleObjects.empty());

    // The old truck's short wait must not open a second throw for the new one.
    KDTrashDumperManager::CreateDumper(start);
    engine::Random::ScriptFloats({0.5f, 1.0f, 0.5f, 0.5f, 1.0f});  // waits 1 s
    Frames(1);
    // 21 frames are 0.35 s: later than the first truck's 0.25 s wait, earlier than the new truck's
    // 1 s. A leftover wait would show up here as a second item.
    Frames(20);
    EXPECT_EQ(manager->m_ObstacleObjects.size(), 1u);

    KDTrashDumperManager::Release();
    KDTrashDumperManager::Release();
    EXPECT_EQ(manager->m_DumperGameObject, nullptr);
    EXPECT_EQ(manager->m_CurrentNode, 1);
    EXPECT_EQ(manager->m_AnimationPosition, Vector3(0.0f));
    Frames(5);  // no truck: the update does nothing
    EXPECT_TRUE(manager->m_ObstacleObjects.empty());
}

TEST_F(TruckTest, EditorViewTracesThePathAndTheArcs) {
    auto start = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    KDTrashDumperManager::CreateDumper(start);
    TempData::PlayerCurrentCell = start;
    // One frame is enough for the first throw, so exactly one arc is there to be drawn.
    Frames(1);
    // Drops lines queued earlier, so that the counts come from OnDrawGizmos alone.
    engine::LineDrawer::Clear();
    manager->OnDrawGizmos();
    int pathLinks = 0, arcLines = 0, controlLines = 0;
    for (const auto& line : engine::LineDrawer::pending()) {
        if (line.color == engine::Color(0, 1, 1)) {
            // Seven nodes have six neighbouring pairs. A cyan line that joins no such pair is
            // ignored rather than counted as wrong.
            for (size_t i = 0; i + 1 < 7; ++i)
                if (line.from == manager->PositionNodes[i] && line.to == manager->PositionNodes[i + 1])
                    ++pathLinks;
        } else if (line.color == engine::Color(1, 0, 1)) {
            ++controlLines;
        } else if (line.color == engine::Color(1, 0, 0)) {
            ++arcLines;
        }
    }
    EXPECT_EQ(pathLinks, 6);
    // One item's three control points are joined by two lines, and its arc is drawn as 20 short
    // ones.
    EXPECT_EQ(controlLines, 2);
    EXPECT_EQ(arcLines, 20);
}

}  // namespace
