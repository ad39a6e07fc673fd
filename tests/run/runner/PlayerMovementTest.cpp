/*
 * Drives the runner's position update one step at a time and checks height, lane position, slide
 * time and launch speed against figures worked out by hand. The fixture builds a floor, a player
 * with a movement object and a bare cat model, then hands over to the tests, which write movement
 * fields directly, call Step and read back the cat's transform. Run progress and speed come from
 * the static TempData, so a test that moves the cat forward does it through PlayerTimer. Engine
 * frames are stepped only where device input has to reach the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerMovement.h"
#include "tests/run/runner/RunnerScene.h"

using engine::Vector3;

namespace {

// The runner's position step on its own: no chain (the cell is the origin), a
// bare model and a floor of walkable ground whose top is at y 0.
class PlayerMovementTest : public testing::Test {
protected:
    // The movement object, the model transform, the state and the TempData values are all in place
    // before the closing Step, which runs one full position update so that a test body starts from
    // a probed floor. TempData is static and outlives a test, so the cell, timer and speed are
    // written afresh here.
    void SetUp() override {
        floor = runnertest::Box({0, -0.5f, 0}, {20, 1, 400}, GamePlayer::WALKABLE_LAYER);
        player = engine::SceneObject::Create("Player")->AddComponent<GamePlayer>();
        player->playerMovement = std::make_unique<PlayerMovement>();
        player->PlayerTransform = engine::SceneObject::Create("Cat")->transform();
        player->currentPlayerState = PlayerState::Running;
        TempData::PlayerCurrentCell = nullptr;
        TempData::PlayerTimer = 0.5f;
        TempData::PlayerRunSpeed = 0.3f;
        Step();
    }
    void Step(float s = 1.0f / 60.0f) { player->UpdatePosition(s); }
    PlayerMovement& mv() { return *player->playerMovement; }
    float CatY() const { return player->PlayerTransform->position().y; }

    // Flies until the next landing; the peak height and the air time.
    std::pair<float, float> Flight(float dt = 1.0f / 60.0f) {
        float peak = 0.0f, t = 0.0f;
        // The first step is taken before the condition is read, because a cat that has just been
        // launched may still count as on the ground. A positive velocity keeps the loop going
        // through the climb, and the 10 second cap ends it if no landing comes.
        do {
            Step(dt);
            t += dt;
            peak = std::max(peak, CatY());
        } while ((mv().m_PlayerJumpVelocity > 0.0f || !player->IsOnGround()) && t < 10.0f);
        return {peak, t};
    }

    engine::SceneObject* floor = nullptr;
    GamePlayer* player = nullptr;
};

TEST_F(PlayerMovementTest, LaneChangeTakesAQuarterSecondAtBaseSpeedAndLessWhenFaster) {
    struct Case {
        float speed, seconds;
    } cases[] = {{0.3f, 0.25f}, {0.6f, 0.125f}};
    // The lane is 1.5 wide, so 0.25 s means 6 units a second at speed 0.3, and 0.125 s means 12 at
    // speed 0.6. The second case needs 7.5 steps and so takes 8, which is why one whole step of
    // error is allowed.
    for (const Case& c : cases) {
        mv().m_tilt = 0.0f;
        mv().m_TargetTilt = 1.5f;
        TempData::PlayerRunSpeed = c.speed;
        float t = 0.0f;
        while (mv().m_tilt < 1.5f && t < 1.0f) {
            Step();
            t += 1.0f / 60.0f;
        }
        EXPECT_NEAR(t, c.seconds, 1.0f / 60.0f + 1e-4f) << c.speed;
        EXPECT_NEAR(player->PlayerTransform->position().x, 1.5f, 1e-4f);
    }
}

TEST_F(PlayerMovementTest, TargetsBeyondTheOuterLaneAreClampedAndSideChecksEndOneStepAfterArrival) {
    // A target of -3 lies two lanes out and is pulled back to the outer lane at -1.5 within a
    // single step.
    mv().m_TargetTilt = -3.0f;
    player->checkSides = true;
    Step();
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, -1.5f);
    while (mv().m_tilt > -1.5f) Step();
    EXPECT_TRUE(player->checkSides) << "cleared only in the step that does not move";
    // The loop above stops in the step that arrives, with the flag still set. This further step
    // finds no distance left to cover, and that is what clears it.
    Step();
    EXPECT_FALSE(player->checkSides);
}

TEST_F(PlayerMovementTest, JumpHeightsAndAirTimeByLaunchSpeed) {
    // h = v^2 / (2 * 7.38); Euler steps of 1/60 s overshoot by about v * dt * 1.3 / 2.
    struct Case {
        float jumpMod, height, airTime;
    } cases[] = {{1.0f, 1.062f, 0.825f}, {1.5f, 2.390f, 1.238f}};
    // Height grows with the square of the launch speed and air time in proportion to it: 1.062 *
    // 1.5 * 1.5 = 2.390 and 0.825 * 1.5 = 1.238. The air time is shorter than 7.38 alone would
    // give because the fall runs 1.3 times as fast. The time check accepts a landing from zero to
    // three steps late.
    for (const Case& c : cases) {
        player->ApplyJumpForce(false, c.jumpMod);
        auto [peak, t] = Flight();
        EXPECT_NEAR(peak, c.height, 0.07f) << c.jumpMod;
        // The probe starts at the previous step's height, so the landing is seen a step or two late.
        EXPECT_NEAR(t, c.airTime + 1.5f / 60.0f, 1.5f / 60.0f) << c.jumpMod;
        EXPECT_NEAR(CatY(), 0.0f, 1e-4f) << "lands on the floor";
        EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, 0.0f);
    }
}

TEST_F(PlayerMovementTest, AJumpIsOnlyRaisedNeverLowered) {
    // A plain jump launches at about 3.96, the root of 2 * 7.38 * 1.062, so the 6 already there is
    // the larger and must survive.
    mv().m_PlayerJumpVelocity = 6.0f;
    player->ApplyJumpForce(false, 1.0f);
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, 6.0f);
}

TEST_F(PlayerMovementTest, AProbeThatHitsNothingLeavesTheCatInTheAirAtHeightZero) {
    mv().m_PlayerJumpVelocity = 2.0f;
    mv().m_PlayerJumpHeight = 0.7f;
    // The floor has to be gone before the next Step, so it is destroyed at once. With nothing hit,
    // the step neither applies gravity to the 2.0 nor clears the stored 0.7, yet the model itself
    // is placed at 0.
    engine::World::DestroyImmediate(floor);
    Step();
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, 2.0f);
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpHeight, 0.7f);
    EXPECT_FLOAT_EQ(CatY(), 0.0f);
    EXPECT_FALSE(player->IsOnGround()) << "a miss is not ground";
}

TEST_F(PlayerMovementTest, RisingThroughASurfaceSnapsOntoItAndKeepsTheUpwardSpeed) {
    runnertest::Box({0, 0.25f, 0}, {4, 0.5f, 4}, GamePlayer::WALKABLE_LAYER);  // top at 0.5, feet at 0
    // The probe starts 0.55 above the feet, just over the box top at 0.5, so it finds the surface
    // while the cat is still rising. The speed stays at exactly 3, without a step of gravity taken
    // off.
    mv().m_PlayerJumpVelocity = 3.0f;
    Step();
    EXPECT_NEAR(CatY(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, 3.0f);
}

TEST_F(PlayerMovementTest, SlideGroundPullsDownAndCountsAsGroundFurtherAway) {
    floor->setTag("Slide");
    Step();
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, PlayerMovement::kSlideGroundVelocity);
    EXPECT_TRUE(player->ShouldInstaDrop());
    // 0.7 above the probe's 0.55 start: ground on slide ground only.
    mv().m_GroundRayCast.distance = 0.7f;
    EXPECT_TRUE(player->IsOnGround());
    floor->setTag("");
    // The result is dropped on purpose. The ray distance is still 0.7, so only the changed tag and
    // this query stand between the two opposite answers of IsOnGround.
    player->ShouldInstaDrop();
    EXPECT_FALSE(player->IsOnGround());
}

TEST_F(PlayerMovementTest, SlideLastsAboutPointNineTwoSecondsAndRestartsOnlyInItsLastPointTwo) {
    mv().OnSlide(nullptr, false);
    EXPECT_FLOAT_EQ(mv().m_PlayerSlide, 1.5f);
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, -10.0f) << "dives";
    float t = 0.0f;
    bool restartedEarly = false;
    while (mv().m_PlayerSlide > 0.0f && t < 2.0f) {
        // A step takes 1.63 / 60, about 0.027, off the slide. Asking again only above 0.25
        // therefore stays clear of the 0.2 limit, and any change made by the call itself counts as
        // an early restart.
        if (mv().m_PlayerSlide > 0.25f) {
            float before = mv().m_PlayerSlide;
            mv().OnSlide(nullptr, false);
            restartedEarly |= mv().m_PlayerSlide != before;
        }
        Step();
        t += 1.0f / 60.0f;
    }
    EXPECT_FALSE(restartedEarly);
    EXPECT_NEAR(t, 1.5f / 1.63f, 1.0f / 60.0f + 1e-4f);
    mv().m_PlayerSlide = 0.2f;
    mv().OnSlide(nullptr, false);
    EXPECT_FLOAT_EQ(mv().m_PlayerSlide, 1.5f);
    player->inPipe = true;
    // Two seconds of steps is over twice the 0.92 s a slide lasts elsewhere, so an unchanged 1.5
    // shows that the countdown stands still.
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_FLOAT_EQ(mv().m_PlayerSlide, 1.5f) << "never times out in a pipe";
}

TEST_F(PlayerMovementTest, LeavingARampOrMegaRampLaunchesAtFive) {
    for (const char* tag : {"Ramp", "MegaRamp"}) {
        // A ramp top at 1.5 that ends at z 2; the floor lies 1.5 below its end.
        auto* ramp = runnertest::Box({0, 0.75f, -10}, {4, 1.5f, 24}, 0, tag);
        // Progress maps to z as timer * 39.99 - 19.995, so this timer of about 0.525 puts the cat
        // 1 unit before the ramp's end.
        TempData::PlayerTimer = (1.0f + 19.995f) / 39.99f;  // z 1
        mv() = PlayerMovement();
        mv().m_PlayerJumpHeight = 1.5f;
        player->PlayerTransform->setPosition({0, 1.5f, 1});
        for (int i = 0; i < 3; ++i) Step();
        ASSERT_NEAR(CatY(), 1.5f, 1e-3f) << tag;
        // Move on until the front probe passes the ramp's end.
        float launched = 0.0f;
        for (int i = 0; i < 60 && launched == 0.0f; ++i) {
            // Adds 0.1 units of travel a step, so 60 steps cover 6 units and pass the end at z 2
            // with room to spare. The launch reads about 4.84 after a step of gravity, above the
            // limit of 4 that marks it.
            TempData::PlayerTimer += 0.1f / 39.99f;
            Step();
            if (mv().m_PlayerJumpVelocity > 4.0f) launched = mv().m_PlayerJumpVelocity;
        }
        EXPECT_NEAR(launched, 5.0f - 7.38f * 1.3f / 60.0f, 1e-3f)
            << tag << ": launch speed 5 less one step of gravity";
        // The ramp goes and the cat is stepped back onto the floor at z 0, so that the second tag
        // starts from the same state.
        engine::World::DestroyImmediate(ramp);
        TempData::PlayerTimer = 0.5f;
        mv() = PlayerMovement();
        Step();
    }
}

TEST_F(PlayerMovementTest, DeathRocketFiresOnceWhenArmedAndHoldsItsClimb) {
    PlayerState s = PlayerState::Running;
    EXPECT_FALSE(mv().CheckDeathRocket(s, nullptr));
    EXPECT_EQ(s, PlayerState::Running);
    TempData::ShouldDeathRocket = true;
    // The armed flag is used up by this call, which also writes the new state through its first
    // argument; the repeat below therefore returns false.
    EXPECT_TRUE(mv().CheckDeathRocket(s, nullptr));
    EXPECT_EQ(s, PlayerState::DeathRocket);
    EXPECT_FALSE(TempData::ShouldDeathRocket);
    EXPECT_FALSE(mv().CheckDeathRocket(s, nullptr));

    player->currentPlayerState = PlayerState::DeathRocket;
    // Launching at 10 gives a peak of 100 / (2 * 7.38) = 6.775, reached after about 1.04 s. The 90
    // steps run for 1.5 s and so go past the top.
    mv().m_PlayerJumpVelocity = 10.0f;
    float peak = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Step();
        peak = std::max(peak, CatY());
    }
    EXPECT_NEAR(peak, 6.775f, 0.15f);
    // Gravity stops once the climb has: what is left is the last step's small sink.
    const float sink = mv().m_PlayerJumpVelocity;
    EXPECT_LE(sink, 0.0f);
    EXPECT_GT(sink, -7.38f * 1.3f / 60.0f);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, sink);
}

TEST_F(PlayerMovementTest, RocketSteeringFollowsTheDeviceTiltWithinTheOuterLanes) {
    player->currentPlayerState = PlayerState::DeathRocket;
    engine::Input::SetAcceleration({1.0f, 0, 0});
    test::StepFrames(1);  // the tilt and a frame time reach the engine
    // Two seconds of full tilt would carry the cat well off the track if nothing held it, so both
    // values resting at 1.5 show the limit at work.
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_FLOAT_EQ(mv().m_GliderTilt, 1.5f);
    EXPECT_FLOAT_EQ(mv().m_tilt, 1.5f);
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, 0.0f) << "the lane target is left alone";
}

TEST(SineMe, EasesFromZeroToOne) {
    EXPECT_NEAR(PlayerMovement::SineMe(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(PlayerMovement::SineMe(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(PlayerMovement::SineMe(1.0f), 1.0f, 1e-6f);
}

}  // namespace
