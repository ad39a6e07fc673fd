/*
 * Exercises three pieces of street scenery: a part that flies off when broken, an obstacle that
 * reacts to a hit, and zones where jumping is blocked. Scene objects are built by hand and time
 * moves only through StepFrames, so routines, registration and destruction advance when a test
 * says so. Random draws are scripted to make the chosen side predictable.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "run/KDBreakableObject.h"
#include "run/NoJumpZone.h"
#include "run/SmashObstacle.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

TEST(KDBreakableObjectTest, ABrokenPartFallsBackUnderGravityUntilItIsReset) {
    engine::SceneObject* part = engine::SceneObject::Create("Part");
    part->transform()->setPosition(Vector3(0, 1, 0));
    auto* b = part->AddComponent<KDBreakableObject>();
    b->ResetPosition();
    // Starting at 5 upward against a pull of 7.38, the part climbs 25 / 14.76 = 1.69 above its
    // start at height 1 and is back after about 1.355 s.
    b->BreakWithVelocity(Vector3(0, 5, 0));
    EXPECT_FALSE(b->IsActive);
    float highest = 1.0f;
    int frames = 0;
    for (; frames < 200; ++frames) {
        test::StepFrames(1, 1.0f / 100.0f);
        highest = std::max(highest, b->Position().y);
        // The first frames are exempt so that the loop cannot end before the part has left its
        // start height. The limit of 200 frames stops a part that never returns.
        if (frames > 5 && b->Position().y <= 1.0f) break;
    }
    EXPECT_NEAR(frames / 100.0f, 1.355f, 0.03f) << "back at its start height after 2 x 5 / 7.38 s";
    EXPECT_NEAR(highest, 1.0f + 25.0f / (2 * 7.38f), 0.05f);

    b->ResetPosition();
    EXPECT_EQ(b->Position(), Vector3(0, 1, 0));
    test::StepFrames(5, 1.0f / 100.0f);
    EXPECT_EQ(b->Position(), Vector3(0, 1, 0)) << "the routine ended with the reset";

    // Two breaks at once: both routines move the part.
    b->BreakWithVelocity(Vector3(1, 0, 0));
    b->BreakWithVelocity(Vector3(1, 0, 0));
    test::StepFrames(2, 0.1f);
    // Each routine steps once at the break (last frame's 0.01 s) and then every frame.
    EXPECT_NEAR(b->Position().x, 2 * (0.01f + 0.2f), 1e-3f);
}

TEST(SmashObstacleTest, AHitSwitchesOffAllButTheKeptColliderAndPicksASide) {
    engine::SceneObject* obj = engine::SceneObject::Create("Bin");
    std::vector<engine::Ref<engine::BoxCollider>> boxes;
    for (int i = 0; i < 3; ++i) boxes.emplace_back(obj->AddComponent<engine::BoxCollider>());
    auto* s = obj->AddComponent<SmashObstacle>();
    s->OnStart(boxes);
    // Ignore is an index into the list given to OnStart, so the middle collider stays enabled.
    s->Ignore = 1;
    s->OnHit(false);
    EXPECT_TRUE(s->beenHit);
    EXPECT_FALSE(boxes[0]->enabled());
    EXPECT_TRUE(boxes[1]->enabled());
    EXPECT_FALSE(boxes[2]->enabled());
    EXPECT_EQ(s->hitDirection, Vector3(0)) << "no smash: no direction";

    struct Case {
        float draw;
        float rotation;
        float x;
    };
    // The side flips between 0.66 and 0.67, so about two draws in three turn by +10 and move
    // toward negative x. The two direction values always have opposite signs in these cases.
    for (const Case& c : {Case{0.0f, 10.0f, -0.03f}, Case{0.66f, 10.0f, -0.03f}, Case{0.67f, -10.0f, 0.03f},
                          Case{1.0f, -10.0f, 0.03f}}) {
        engine::Random::ScriptFloats({c.draw});
        s->OnHit(true);
        EXPECT_FLOAT_EQ(s->hitRotationDirection, c.rotation) << c.draw;
        EXPECT_NEAR(s->hitDirection.x, c.x, 1e-6f);
        EXPECT_FLOAT_EQ(s->hitDirection.y, 0.01f);
    }
    s->ShouldFlip = false;
    // The last case left -10 here; clearing it shows that a hit with ShouldFlip off leaves the
    // rotation alone.
    s->hitRotationDirection = 0.0f;
    s->OnHit(true);
    EXPECT_FLOAT_EQ(s->hitRotationDirection, 0.0f);
}

TEST(NoJumpZoneTest, ZonesBlockInsideTheirRadiusWhileActive) {
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone(Vector3(0)));
    engine::SceneObject* obj = engine::SceneObject::Create("Zone");
    obj->transform()->setPosition(Vector3(0, 0, 10));
    obj->AddComponent<NoJumpZone>()->Radius = 2.0f;
    // The frame lets the new zone come into effect before it is queried.
    test::StepFrames(1);
    // 1.5 from the centre is inside the radius of 2; the next query lies exactly 2 away and counts
    // as outside.
    EXPECT_TRUE(NoJumpZone::IsInNoJumpZone(Vector3(0, 0, 8.5f)));
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone(Vector3(0, 0, 8))) << "on the sphere is outside";
    obj->SetActive(false);
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone(Vector3(0, 0, 10)));
    obj->SetActive(true);
    EXPECT_TRUE(NoJumpZone::IsInNoJumpZone(Vector3(0, 0, 10)));
    engine::World::Destroy(obj);
    // The count is read a frame after the destroy call; a zone still registered would show up as
    // 1.
    test::StepFrames(1);
    EXPECT_EQ(NoJumpZone::RegisteredCount(), 0u);
}

}  // namespace
