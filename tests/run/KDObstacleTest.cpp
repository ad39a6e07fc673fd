/*
 * Tests the life of one obstacle: built from a pooled object and a definition, shown when the
 * runner is near, moved and turned along its nodes, and released for reuse. The constructor
 * applies the definition, and each OnUpdate call then advances one frame using the time step, run
 * speed and player position held in static state that SetUp fills. Calls to a cell, such as Mute
 * or StopMovement, reach obstacles through its m_ObstacleList, so tests put them there first.
 * Several tests release an obstacle and build another on the same object, to show that nothing is
 * left over from the first.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "foundation/audio/AudioManager.h"
#include "run/KDObstacle.h"
#include "run/ObstacleOverride.h"
#include "run/PoolingManager.h"
#include "run/SmashObstacle.h"
#include "run/TempData.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;
using Def = KDObstacleDefinition;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class KDObstacleTest : public testing::Test {
protected:
    void SetUp() override {
        // The pool manager must exist before the first Make, which takes its object from it.
        engine::SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        prefab = engine::SceneObject::CreateTemplate("Bench");
        engine::SceneObject* body = engine::SceneObject::CreateTemplate("Body");
        // The collider sits on a child, so the obstacle has to look below the root to find it.
        body->transform()->SetParent(prefab->transform(), false);
        body->AddComponent<engine::BoxCollider>()->setSize(Vector3(2, 2, 2));
        auto* source = prefab->AddComponent<engine::AudioSource>();
        source->setClip(engine::AudioClip::Create("idle", 1, 8000, std::vector<int16_t>(8000, 100)));
        // With play-on-awake, showing the hidden object starts its sound, provided that the source
        // has been left enabled.
        source->setPlayOnAwake(true);
        auto* o = prefab->AddComponent<ObstacleOverride>();
        // These defaults apply when a definition names no animation or sound of its own; the
        // override test relies on them.
        o->DefaultAnimationToPlay = Def::AnimationType::HIT_JUMP;
        o->DefaultHitSoundToPlay = Def::HitSound::WOOD;
        cell = std::make_shared<stCell>(Vector3(0, 0, 100), enCellDir::North, enCellType::Run, nullptr);
        TempData::PlayerRunSpeed = 0.5f;
        // The runner starts at the fixture cell itself, inside the activation distances that
        // Moving sets.
        TempData::PlayerPosition = Vector3(0, 0, 100);
        engine::Time::BeginFrame(kFrame);
    }
    std::shared_ptr<KDObstacle> Make(const Def& def, const std::shared_ptr<stCell>& on = nullptr) {
        // Objects come from the pool, so a Make after a Release may get the earlier object back
        // with its components.
        return std::make_shared<KDObstacle>(PoolingManager::Create(prefab), def, on ? on : cell);
    }
    static Def Moving(WrapMode mode, std::vector<Vector3> nodes, float speed) {
        Def d;
        d.PositionNodes = std::move(nodes);
        d.NodeWrapMode = mode;
        d.MovementSpeed = speed;
        // Both distances are well above zero so that movement starts at once in most tests; a test
        // about activation changes them or moves the player.
        d.MovementActivationDistance = 50.0f;
        d.RotationActivationDistance = 50.0f;
        return d;
    }
    static void Frames(KDObstacle& o, int n) {
        // The time step set in SetUp stays the same for each call, so 60 calls amount to one
        // second of play.
        for (int i = 0; i < n; ++i) o.OnUpdate();
    }
    engine::SceneObject* prefab = nullptr;
    std::shared_ptr<stCell> cell;
};

TEST_F(KDObstacleTest, OnceMovesAtSpeedTimesRunSpeedLoopsAtTheirOwnSpeed) {
    auto o = Make(Moving(WrapMode::Once, {Vector3(0), Vector3(2, 0, 0)}, 2.0f));
    EXPECT_EQ(o->WorldPosition(), Vector3(0, 0, 100));
    Frames(*o, 60);
    EXPECT_NEAR(o->WorldPosition().x, 1.0f, 1e-3f) << "2 x 0.5 = one unit a second";
    // Another two seconds would carry it to x 3, past the end. Exact equality shows that it stops
    // on the node itself and does not overshoot.
    Frames(*o, 120);
    EXPECT_EQ(o->WorldPosition(), Vector3(2, 0, 100)) << "and stays at the last node";

    auto loop = Make(Moving(WrapMode::Loop, {Vector3(0), Vector3(4, 0, 0)}, 2.0f));
    Frames(*loop, 60);
    EXPECT_NEAR(loop->WorldPosition().x, 2.0f, 1e-3f) << "no run-speed factor";
}

TEST_F(KDObstacleTest, LoopedPathsVisitTheirNodesInOrderOneStepAFrame) {
    struct Case {
        WrapMode mode;
        int nodes;
        std::vector<int> visits;  // node index after each arrival
    };
    const Case cases[] = {
        {WrapMode::Loop, 2, {1, 0, 1, 0, 1}},
        {WrapMode::PingPong, 3, {1, 2, 1, 0, 1, 2}},
        {WrapMode::Once, 3, {1, 2}},
        {static_cast<WrapMode>(8), 3, {1, 2}},  // ClampForever is read as Once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<Vector3> nodes;
        for (int i = 0; i < c.nodes; ++i) nodes.push_back(Vector3(static_cast<float>(i), 0, 0));
        engine::LogCapture log;
        // Even with the run-speed factor of 0.5, a step is 1000 x 0.5 / 60, about 8.3, while the
        // nodes are 1 apart. A frame that overshoots must still stop at the next node and leave
        // the rest unused.
        auto o = Make(Moving(c.mode, nodes, 1000.0f));  // every frame's step reaches the node
        std::vector<int> visits;
        // Two frames more than needed are run so that an error logged after the end of a path is
        // caught; the extra visits are cut off before comparing.
        for (size_t f = 0; f < c.visits.size() + 2; ++f) {
            o->OnUpdate();
            // Node i lies at x = i, so the rounded x is the index of the node just reached.
            visits.push_back(static_cast<int>(o->WorldPosition().x + 0.5f));
        }
        visits.resize(c.visits.size());
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        EXPECT_EQ(o->NodeWrapMode() == WrapMode::Once,
                  c.mode != WrapMode::Loop && c.mode != WrapMode::PingPong);
    }
}

TEST_F(KDObstacleTest, RotationTurnsOnceOrFollowsTheLoopedNodes) {
    Def once = Moving(WrapMode::Once, {Vector3(0)}, 0.0f);
    once.RotationNodes = {Vector3(0), Vector3(0, 90, 0)};
    once.RotationSpeed = 90.0f;
    // With the run speed at 1, half a second at 90 degrees a second gives 45, whether or not the
    // factor is applied.
    TempData::PlayerRunSpeed = 1.0f;
    auto a = Make(once);
    Frames(*a, 30);
    EXPECT_NEAR(a->m_AnimationRotation.y, 45.0f, 1e-2f);

    // A loop behaves differently: the path drives the rotation, which takes the value of the node
    // reached, so no rotation speed is needed here.
    Def loop = Moving(WrapMode::Loop, {Vector3(0), Vector3(1, 0, 0)}, 1000.0f);
    loop.RotationNodes = {Vector3(0), Vector3(0, 90, 0)};
    auto b = Make(loop);
    b->OnUpdate();
    EXPECT_FLOAT_EQ(b->m_AnimationRotation.y, 90.0f) << "arrival at node 1 takes its rotation";
    EXPECT_NEAR(b->m_CachedTransform->eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(KDObstacleTest, ActivationDistancesShowAndStartTheObstacle) {
    auto o = Make(Moving(WrapMode::Once, {Vector3(0), Vector3(2, 0, 0)}, 2.0f));
    // The runner is already at distance 0 here, yet the object is still hidden: showing it is left
    // to OnUpdate, so code that needs it visible must update once first.
    EXPECT_FALSE(o->ObjectMesh->gameObject()->activeSelf()) << "hidden until the runner is near";
    TempData::PlayerPosition = Vector3(0, 0, 100 - 250);
    Frames(*o, 10);
    EXPECT_FALSE(o->ObjectMesh->gameObject()->activeSelf());
    EXPECT_EQ(o->WorldPosition(), Vector3(0, 0, 100));
    // Showing and moving have separate limits. At 250 the obstacle is hidden, at 199 it is shown
    // but still, and it moves once the runner is within its own movement distance.
    TempData::PlayerPosition = Vector3(0, 0, 100 - 199);
    o->OnUpdate();
    EXPECT_TRUE(o->ObjectMesh->gameObject()->activeSelf());
    EXPECT_EQ(o->WorldPosition(), Vector3(0, 0, 100)) << "199 is beyond the movement distance of 50";

    Def still = Moving(WrapMode::Once, {Vector3(0), Vector3(2, 0, 0)}, 2.0f);
    // A distance of zero turns movement off altogether, even with the runner standing at the
    // obstacle.
    still.MovementActivationDistance = 0.0f;
    TempData::PlayerPosition = Vector3(0, 0, 100);
    auto s = Make(still);
    Frames(*s, 30);
    EXPECT_EQ(s->WorldPosition(), Vector3(0, 0, 100));

    auto m = Make(Moving(WrapMode::Once, {Vector3(0), Vector3(2, 0, 0)}, 2.0f));
    Frames(*m, 30);
    Vector3 at = m->WorldPosition();
    cell->m_ObstacleList = {m};
    // After half a second it is partway along its path, so standing still from here on can only
    // come from the stop.
    cell->StopMovement();
    Frames(*m, 30);
    EXPECT_EQ(m->WorldPosition(), at);
}

TEST_F(KDObstacleTest, TheCellsHeadingTurnsNodeData) {
    auto east = std::make_shared<stCell>(Vector3(10, 0, 0), enCellDir::East, enCellType::Run, nullptr);
    Def d;
    d.PositionNodes = {Vector3(1, 0, 2)};
    d.RotationNodes = {Vector3(0, 10, 0)};
    auto o = Make(d, east);
    // For a cell facing east, (x, z) becomes (z, -x): node (1, 0, 2) turns into (2, 0, -1), and
    // the cell's x of 10 makes it 12.
    EXPECT_EQ(o->WorldPosition(), Vector3(12, 0, -1));
    // The heading adds its own yaw to the node's: 90 + 10 = 100.
    EXPECT_EQ(o->m_AnimationRotation, Vector3(0, 100, 0));
    // South negates x and z, west maps (x, z) to (-z, x), and the height is left alone.
    EXPECT_EQ(KDObstacle::ReOrient(enCellDir::South, Vector3(1, 2, 3)), Vector3(-1, 2, -3));
    EXPECT_EQ(KDObstacle::ReOrient(enCellDir::West, Vector3(1, 2, 3)), Vector3(-3, 2, 1));
    EXPECT_EQ(KDObstacle::RotReOrient(enCellDir::West, Vector3(0)), Vector3(0, 270, 0));
}

TEST_F(KDObstacleTest, IdleSoundMutePauseAndStopRelays) {
    Def loud = Moving(WrapMode::Once, {Vector3(0)}, 0.0f);
    loud.idleSoundToPlay = Def::IdleSound::BUS_MOVING;
    // Set before Make, because the starting volume is chosen when the obstacle is built.
    AudioManager::SFXMuted = true;
    auto o = Make(loud);
    engine::AudioSource* src = o->m_AudioSource;
    ASSERT_NE(src, nullptr);
    // Muting works through the volume and leaves the source enabled and looping, so that lifting
    // the mute makes it audible without a restart.
    EXPECT_TRUE(src->enabled());
    EXPECT_TRUE(src->loop());
    EXPECT_FLOAT_EQ(src->volume(), 0.0f) << "muted effects: plays silently";
    cell->m_ObstacleList = {o};
    cell->Mute(false);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
    o->OnUpdate();  // shown: the source plays again
    ASSERT_TRUE(src->isPlaying());
    cell->Pause(true);
    EXPECT_FALSE(src->isPlaying());
    cell->Pause(false);
    EXPECT_TRUE(src->isPlaying());
    // Stopping goes further than pausing: it disables the source.
    cell->StopSounds();
    EXPECT_FALSE(src->enabled());

    // The mute flag is static, so it is reset here to make sure that the second obstacle is silent
    // for lack of an idle sound and not because of the mute.
    AudioManager::SFXMuted = false;
    auto quiet = Make(Moving(WrapMode::Once, {Vector3(0)}, 0.0f));
    EXPECT_FALSE(quiet->m_AudioSource->enabled()) << "no idle sound: the source is off";
}

TEST_F(KDObstacleTest, OverridesComeFromTheDefinitionOrTheTemplateDefaults) {
    Def d = Moving(WrapMode::Once, {Vector3(0)}, 0.0f);
    d.animationToPlay = Def::AnimationType::HIT_DUCK;
    d.hitSoundToPlay = Def::HitSound::METAL;
    auto first = Make(d);
    // The pointer outlives Release because the pooled object is kept, and it is used below to
    // recognise that object.
    auto* o = first->ObjectMesh->gameObject()->GetComponent<ObstacleOverride>();
    EXPECT_EQ(o->animationToPlay, Def::AnimationType::HIT_DUCK);
    EXPECT_EQ(o->hitSoundToPlay, Def::HitSound::METAL);
    first->Release();
    // This definition names neither an animation nor a sound. Without a reset to the defaults, the
    // object would still carry HIT_DUCK and METAL from its first use.
    auto again = Make(Moving(WrapMode::Once, {Vector3(0)}, 0.0f));
    ASSERT_EQ(again->ObjectMesh->gameObject()->GetComponent<ObstacleOverride>(), o)
        << "the same pooled object";
    EXPECT_EQ(o->animationToPlay, Def::AnimationType::HIT_JUMP);
    EXPECT_EQ(o->hitSoundToPlay, Def::HitSound::WOOD);
}

TEST_F(KDObstacleTest, CollisionTestUsesTheBoxOnLayerZero) {
    auto o = Make(Moving(WrapMode::Once, {Vector3(0)}, 0.0f));
    o->OnUpdate();  // shown
    cell->m_ObstacleList = {o};
    // The box is 2 wide and centred on the cell at z 100, so it ends at 101: a point at 100.5 is
    // inside and one at 103 is not.
    EXPECT_EQ(cell->CheckIfCollideWithAnObstacle(Vector3(0.5f, 0.5f, 100.5f)),
              o->m_ObjectCollider->transform());
    EXPECT_EQ(cell->CheckIfCollideWithAnObstacle(Vector3(0, 0, 103)), nullptr);
    // The same point is tried again with just the layer changed, so the null result is due to the
    // layer and not to the position.
    o->m_ObjectCollider->sceneObject()->setLayer(9);
    EXPECT_EQ(cell->CheckIfCollideWithAnObstacle(Vector3(0.5f, 0.5f, 100.5f)), nullptr);
}

TEST_F(KDObstacleTest, ASmashedObstacleIsWholeAgainWhenTheNextOneIsBuiltOnIt) {
    // Added to the template before the first Make, so that the object built from it carries the
    // component.
    auto* smash = prefab->AddComponent<SmashObstacle>();
    (void)smash;
    auto o = Make(Moving(WrapMode::Once, {Vector3(0)}, 0.0f));
    auto* s = o->ObjectMesh->gameObject()->GetComponent<SmashObstacle>();
    s->OnStart({engine::Ref<engine::BoxCollider>(o->m_ObjectCollider)});
    // The hit switches off the collider passed to OnStart. If that lasted through the pool, the
    // next obstacle on this object could not be collided with.
    s->OnHit(true);
    EXPECT_FALSE(o->m_ObjectCollider->enabled());
    o->Release();
    auto again = Make(Moving(WrapMode::Once, {Vector3(0)}, 0.0f));
    // Confirms that the pool returned the smashed object; a fresh one would pass the two checks
    // below without showing any repair.
    ASSERT_EQ(again->ObjectMesh->gameObject()->GetComponent<SmashObstacle>(), s);
    EXPECT_FALSE(s->beenHit);
    EXPECT_TRUE(again->m_ObjectCollider->enabled());
}

TEST_F(KDObstacleTest, AReleasedObstacleIsBackInItsPoolAndItsUpdateOnlyLogs) {
    auto o = Make(Moving(WrapMode::Once, {Vector3(0)}, 0.0f));
    // Taken before Release, which clears ObjectMesh, so that the pooled object can still be
    // examined.
    auto mesh = o->ObjectMesh;
    o->Release();
    EXPECT_FALSE(mesh->activeInScene());
    engine::LogCapture log;
    // An update that arrives after the release must end with the log message; going on would use
    // the cleared mesh.
    o->OnUpdate();
    EXPECT_TRUE(log.Contains("Obstacle was created without any mesh data!"));
}

}  // namespace
