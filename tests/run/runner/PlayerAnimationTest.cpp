/*
 * Exercises the choice of animation clips on a loaded cat model, without a run or a player object.
 * PlayerAnimation keeps a state beside the clip that is actually playing, and the two can differ,
 * so tests set both, call one method and then read both back. Many calls depend on that pair: a
 * clip may block a change, or a state may change while the clip goes on.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"
#include "tests/run/runner/RunnerScene.h"

using AS = PlayerAnimation::AnimationState;
using AT = KDObstacleDefinition::AnimationType;

namespace {

class PlayerAnimationTest : public testing::Test {
protected:
    void SetUp() override {
        // The resources path is global to the process, so the old one is kept and put back in
        // TearDown. The new path has to be in place before the model is loaded.
        previousResources_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        cat = engine::World::Instantiate(runnertest::Model("Characters/Cat1")).get();
        basket = engine::SceneObject::Create("Basket");
        basket->SetActive(false);
        anim = std::make_unique<PlayerAnimation>(cat, basket);
        a = anim->animation();
        // A fatal failure here keeps the test body from running, so tests can use the pointer
        // without checking it.
        ASSERT_NE(a, nullptr);
    }
    void TearDown() override { engine::Application::setResourcesPath(previousResources_); }
    // Stops everything first, so the named clip is the only one playing. With null nothing plays,
    // which is how tests stand for a clip that has run out.
    void OnlyPlaying(const char* clip) {
        a->Stop();
        if (clip) a->Play(clip);
    }
    engine::SceneObject* cat = nullptr;
    engine::SceneObject* basket = nullptr;
    std::unique_ptr<PlayerAnimation> anim;
    engine::Animation* a = nullptr;
    std::string previousResources_;
};

// A multiplier of 1 leaves the constructor's speeds alone, even 0.2 for jump1. Other values
// replace the speed instead of scaling it: 0.5 gives jump1 0.5, not 0.1. Slides take 0.7 of the
// multiplier, so 0.35 at 0.5. At 2 the results are 1.0 and 0.7, as if the multiplier stopped at 1,
// and run is untouched.
TEST_F(PlayerAnimationTest, ConstructionSetsTheJumpClipSpeedsAndAMultiplierOfOneKeepsThem) {
    anim->UpdateAnimationSpeeds(1.0f);
    EXPECT_FLOAT_EQ(a->GetState("jump1")->speed(), 0.2f);
    EXPECT_FLOAT_EQ(a->GetState("jump2")->speed(), 0.5f);
    anim->UpdateAnimationSpeeds(0.5f);
    EXPECT_FLOAT_EQ(a->GetState("jump1")->speed(), 0.5f);
    EXPECT_FLOAT_EQ(a->GetState("jump3")->speed(), 0.5f);
    EXPECT_FLOAT_EQ(a->GetState("slide2")->speed(), 0.35f);
    anim->UpdateAnimationSpeeds(2.0f);
    EXPECT_FLOAT_EQ(a->GetState("jump2")->speed(), 1.0f);
    EXPECT_FLOAT_EQ(a->GetState("slide1")->speed(), 0.7f);
    EXPECT_FLOAT_EQ(a->GetState("run")->speed(), 1.0f);
}

// The call restarts run when the current clip no longer suits the state. RUNNING with nothing
// playing restarts even in the air, while FALLING waits for the ground and then replaces drop but
// not jump1. JUMPING is left alone, and so is a dead runner, whatever is missing.
TEST_F(PlayerAnimationTest, KeepingTheRightClipByStateGroundAndWhatPlays) {
    struct Case {
        AS state;
        const char* playing;
        bool ground;
        PlayerState runner;
        bool runStarts;
    } cases[] = {
        {AS::RUNNING, nullptr, false, PlayerState::Running, true},
        {AS::RUNNING, "turn left", true, PlayerState::Running, false},
        {AS::FALLING, nullptr, false, PlayerState::Running, false},
        {AS::FALLING, "drop", true, PlayerState::Running, true},
        {AS::FALLING, "jump1", true, PlayerState::Running, false},
        {AS::SLIDING, "slide3", true, PlayerState::Running, false},
        {AS::SLIDING, "drop", true, PlayerState::SuperBoost, true},
        {AS::STUMBLE_RIGHT, "stumble", true, PlayerState::Running, false},
        {AS::STUMBLE_RIGHT, nullptr, true, PlayerState::Running, true},
        {AS::HELMET_HIT, nullptr, true, PlayerState::Running, true},
        {AS::JUMPING, nullptr, true, PlayerState::Running, false},
        {AS::RUNNING, nullptr, true, PlayerState::Dead, false},
        {AS::RUNNING, nullptr, true, PlayerState::DeathRocket, false},
    };
    for (const Case& c : cases) {
        anim->m_playerAnimationState = c.state;
        OnlyPlaying(c.playing);
        anim->CheckRightAnimationPlaying(c.ground, c.runner);
        EXPECT_EQ(a->IsPlaying("run"), c.runStarts)
            << static_cast<int>(c.state) << " " << (c.playing ? c.playing : "-");
        // Starting run must also bring the state back to RUNNING, or the next call would judge the
        // new clip by the old state.
        if (c.runStarts) {
            EXPECT_EQ(anim->m_playerAnimationState, AS::RUNNING);
        }
    }
}

// The drop clip needs a downward velocity and a distance above 0.75; exactly 0.75 is too little.
// The state turns to FALLING even when the clip is not started, as with velocity 1. If run or a
// slide is playing, neither clip nor state changes.
TEST_F(PlayerAnimationTest, JumpDropStartsTheDropOnlyForARealFallAndNeverOverRun) {
    struct Case {
        const char* playing;
        float velocity, distance;
        bool drop;
        AS state;
    } cases[] = {
        {"jump1", -1.0f, 1.0f, true, AS::FALLING},   {"jump1", -1.0f, 0.75f, false, AS::FALLING},
        {"jump1", 1.0f, 1.0f, false, AS::FALLING},   {"run", -1.0f, 1.0f, false, AS::JUMPING},
        {"slide2", -1.0f, 1.0f, false, AS::JUMPING},
    };
    for (const Case& c : cases) {
        anim->m_playerAnimationState = AS::JUMPING;
        OnlyPlaying(c.playing);
        anim->JumpDrop(c.velocity, false, c.distance);
        EXPECT_EQ(a->IsPlaying("drop"), c.drop) << c.playing << " " << c.velocity << " " << c.distance;
        EXPECT_EQ(anim->m_playerAnimationState, c.state);
    }
    anim->m_playerAnimationState = AS::JUMPING;
    OnlyPlaying("jump1");
    // Velocity and distance would both allow a drop here, so only the second argument, true for a
    // dead runner, can prevent it.
    anim->JumpDrop(-1.0f, true, 2.0f);
    EXPECT_EQ(anim->m_playerAnimationState, AS::JUMPING) << "not when dead";
}

TEST_F(PlayerAnimationTest, SlideClipByDrawAndOnTheBellyAlwaysTheSecondYetStillADraw) {
    struct Case {
        int draw;
        bool belly;
        const char* clip;
    } cases[] = {{0, false, "slide1"}, {1, false, "slide2"}, {2, false, "slide3"}, {0, true, "slide2"}};
    for (const Case& c : cases) {
        anim->m_playerAnimationState = AS::RUNNING;
        // Scripts the next random number so that the clip is known in advance. On the belly a draw
        // of 0 still gives slide2, where it would otherwise give slide1.
        engine::Random::ScriptInts({c.draw});
        const uint64_t before = engine::Random::Draws();
        anim->Slide(c.belly);
        // One number is used up even when the belly settles the clip, so later draws from the same
        // sequence do not shift.
        EXPECT_EQ(engine::Random::Draws(), before + 1);
        EXPECT_TRUE(a->IsPlaying(c.clip)) << c.draw << c.belly;
        EXPECT_EQ(anim->m_playerAnimationState, AS::SLIDING);
    }
}

TEST_F(PlayerAnimationTest, LaneChangeRewindsTheSameTurnClip) {
    anim->ChangeLane(true, true);
    EXPECT_TRUE(a->IsPlaying("turn left"));
    // Moved to 0.2 by hand, so that a time of 0 after the second call shows the clip was rewound
    // and not simply left playing.
    a->GetState("turn left")->setTime(0.2f);
    anim->ChangeLane(true, true);
    EXPECT_FLOAT_EQ(a->GetState("turn left")->time(), 0.0f);
    EXPECT_TRUE(a->IsPlaying("turn left"));
    EXPECT_EQ(anim->m_playerAnimationState, AS::RUNNING) << "the state is left alone";
}

TEST_F(PlayerAnimationTest, HeadStartBasketAndItsBlockingOfOtherClips) {
    anim->StartBoost();
    EXPECT_TRUE(basket->activeSelf());
    EXPECT_EQ(basket->transform()->parent(), cat->transform());
    EXPECT_TRUE(a->IsPlaying("basket"));
    // None of these three calls may replace the basket clip or leave SUPER_BOOST; the cat has to
    // stay in the basket until EndBoost.
    anim->Jump();
    anim->Slide(false);
    anim->ChangeLane(false, true);
    EXPECT_EQ(anim->m_playerAnimationState, AS::SUPER_BOOST);
    EXPECT_TRUE(a->IsPlaying("basket"));
    anim->CheckRightAnimationPlaying(true, PlayerState::SuperBoost);
    anim->Stumble(true);
    EXPECT_EQ(anim->m_playerAnimationState, AS::SUPER_BOOST) << "no stumble during a head start";
    a->Stop();
    anim->CheckRightAnimationPlaying(true, PlayerState::SuperBoost);
    EXPECT_FALSE(a->IsPlaying("basket")) << "nothing restarts a stopped basket clip";
    // The handle is taken before EndBoost because the raw pointer must not be used once the basket
    // is destroyed. The frame step lets the removal take effect before the handle is read.
    engine::Ref<engine::SceneObject> b(basket);
    anim->EndBoost();
    test::StepFrames(1);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(anim->m_playerAnimationState, AS::RUNNING);
}

// AT and AS share names such as HIT_LARGE but are separate enums, and the mapping is not one to
// one: HIT_BANANA and SWIM both lead to HIT_MOVING, and DEFAULT leads to HIT_LARGE. SWIM is the
// one type that plays run instead of crash1. A value outside the enum, 42, is treated like
// HIT_LARGE.
TEST_F(PlayerAnimationTest, CrashClipAndStateByAnimationType) {
    struct Case {
        AT type;
        const char* clip;
        AS state;
    } cases[] = {{AT::HIT_LARGE, "crash1", AS::HIT_LARGE},   {AT::DEFAULT, "crash1", AS::HIT_LARGE},
                 {AT::HIT_MOVING, "crash1", AS::HIT_MOVING}, {AT::HIT_DUCK, "crash1", AS::HIT_DUCK},
                 {AT::HIT_JUMP, "crash1", AS::HIT_JUMP},     {AT::HIT_BANANA, "crash1", AS::HIT_MOVING},
                 {AT::SWIM, "run", AS::HIT_MOVING},          {static_cast<AT>(42), "crash1", AS::HIT_LARGE}};
    for (const Case& c : cases) {
        // Silence beforehand means that whatever plays afterwards was started by this call, which
        // matters most for SWIM, where the expected clip is run.
        OnlyPlaying(nullptr);
        anim->PlayDeathAnim(c.type);
        EXPECT_TRUE(a->IsPlaying(c.clip)) << static_cast<int>(c.type);
        EXPECT_EQ(anim->m_playerAnimationState, c.state) << static_cast<int>(c.type);
    }
}

TEST_F(PlayerAnimationTest, LandingEndsADropAndRampJumpsPlayRun) {
    OnlyPlaying("drop");
    anim->m_playerAnimationState = AS::FALLING;
    anim->JumpLand();
    EXPECT_TRUE(a->IsPlaying("run"));
    EXPECT_EQ(anim->m_playerAnimationState, AS::RUNNING);
    // The counterpart: with jump1 playing in the JUMPING state, a landing changes nothing.
    // RampJump then does take over, with a state of its own but the ordinary run clip.
    OnlyPlaying("jump1");
    anim->m_playerAnimationState = AS::JUMPING;
    anim->JumpLand();
    EXPECT_EQ(anim->m_playerAnimationState, AS::JUMPING);
    anim->RampJump();
    EXPECT_EQ(anim->m_playerAnimationState, AS::RAMP_JUMP);
    EXPECT_TRUE(a->IsPlaying("run"));
}

}  // namespace
