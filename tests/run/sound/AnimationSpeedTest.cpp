/*
 * Checks how animation speeds follow pausing and the tutorial slow-down, and how nested pause
 * requests act on the engine's time scale. The fixture registers one object with two clips, then
 * changes the static game state and steps a frame so that the speeds are updated. Each state's
 * normal speed is remembered in prevSpeed, and restoring or scaling starts from that value. The
 * last test drives PauseController alone, without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "player/SaveData.h"
#include "run/AnimationSpeed.h"
#include "run/AnimationSpeedController.h"
#include "run/PauseController.h"
#include "run/TempData.h"
#include "tests/support/TestSupport.h"

namespace {

using Speeds = std::pair<float, float>;

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->wrapMode = engine::WrapMode::Loop;
    return clip;
}

class AnimationSpeedTest : public testing::Test {
protected:
    void SetUp() override {
        // The slow-down applies only while the tutorial is unfinished, so the flag is cleared here
        // for the tests that rely on it.
        SaveData::SetCompletedTutorial(false);
        TempData::GameState = GameState::Playing;
        engine::SceneObject::Create("Speed")->AddComponent<AnimationSpeedController>();
        auto* obj = engine::SceneObject::Create("Bird");
        animation = obj->AddComponent<engine::Animation>();
        // Normal speeds of 1 and 2 differ on purpose: a speed restored to the wrong state, or one
        // value given to both, would show.
        animation->AddClip(Clip("fly"))->setSpeed(1.0f);
        animation->AddClip(Clip("flap"))->setSpeed(2.0f);
        speed = obj->AddComponent<AnimationSpeed>();
        test::StepFrames(1);
    }
    std::pair<float, float> Now() const {
        return {animation->GetState("fly")->speed(), animation->GetState("flap")->speed()};
    }
    engine::Animation* animation = nullptr;
    AnimationSpeed* speed = nullptr;
};

TEST_F(AnimationSpeedTest, RegistersItsStatesUntilDestroyed) {
    ASSERT_EQ(AnimationSpeedController::AnimationPauseList.size(), 1u);
    EXPECT_EQ(AnimationSpeedController::AnimationPauseList[0].get(), speed);
    ASSERT_EQ(speed->animationStates.size(), 2u);
    EXPECT_EQ(speed->animationStates[0].state(), animation->GetState("fly"));
    EXPECT_EQ(speed->animationStates[1].prevSpeed, 2.0f);
    engine::World::DestroyImmediate(speed->sceneObject());
    EXPECT_TRUE(AnimationSpeedController::AnimationPauseList.empty());
    test::StepFrames(1);  // the controller copes with nothing registered
}

TEST_F(AnimationSpeedTest, PauseFreezesAndResumeRestores) {
    TempData::GameState = GameState::Pause;
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(0.0f, 0.0f));
    animation->GetState("fly")->setSpeed(5.0f);  // a second pause frame captures nothing new
    test::StepFrames(1);
    TempData::GameState = GameState::Playing;
    test::StepFrames(1);
    // Fly returns to 1, not to the 5 set during the pause, because speeds are captured only on
    // entering it. Capturing again on the second frame would also have stored 0 for flap and left
    // it frozen.
    EXPECT_EQ(Now(), Speeds(1.0f, 2.0f));
}

TEST_F(AnimationSpeedTest, TutorialSlowDownScalesTheNormalSpeed) {
    // The first slow frame already knows the normal speeds: nothing freezes at 0.
    TempData::TutorialSpeed = 0.5f;
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(0.5f, 1.0f));

    // Paused during the slow-down: resuming gives the normal speed, then the slow-down again.
    TempData::GameState = GameState::Pause;
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(0.0f, 0.0f));
    TempData::GameState = GameState::Playing;
    test::StepFrames(1);
    // The frame that ends a pause only restores. The slow-down is applied one frame later, from 1
    // and 2 again, so repeated pauses cannot halve the speeds further.
    EXPECT_EQ(Now(), Speeds(1.0f, 2.0f));
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(0.5f, 1.0f));

    TempData::TutorialSpeed = 1.0f;
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(1.0f, 2.0f));
}

TEST_F(AnimationSpeedTest, AfterTheTutorialOnlyPauseApplies) {
    SaveData::SetCompletedTutorial(true);
    TempData::TutorialSpeed = 0.5f;
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(1.0f, 2.0f));
    TempData::GameState = GameState::Pause;
    test::StepFrames(1);
    EXPECT_EQ(Now(), Speeds(0.0f, 0.0f));
}

TEST_F(AnimationSpeedTest, SlowMoSetsTheGlobalMultiplierOnMovingStates) {
    animation->GetState("flap")->setSpeed(0.0f);
    TempData::UpdateTimeMultiplier = 0.25f;
    speed->SlowMoAnimations();
    EXPECT_EQ(Now(), Speeds(0.25f, 0.0f));
    // The multiplier is assigned, not multiplied in: flap's remembered 2 becomes 0.25 rather than
    // 0.5. Its current speed stays 0 because a standing state is not set moving.
    EXPECT_EQ(speed->animationStates[1].prevSpeed, 0.25f);
}

TEST(PauseController, CountsRequestsOverTheTimeScale) {
    PauseController::Pause();
    PauseController::Pause();
    // Two requests less one leave one open, so time stays stopped until the second Unpause.
    PauseController::Unpause(false);
    EXPECT_TRUE(PauseController::paused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    PauseController::setTimeScale(0.5f);  // held at 0 while paused
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(PauseController::timeScale(), 0.5f);
    PauseController::Unpause(true);
    EXPECT_FALSE(PauseController::paused());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);

    engine::LogCapture log;
    PauseController::Unpause(false);
    // The surplus call logs the count it would have reached, -1, but 0 is kept. The next Pause
    // therefore counts to 1 and really pauses.
    EXPECT_TRUE(log.Contains("pauses = -1"));
    EXPECT_FALSE(PauseController::paused());
    PauseController::Pause();  // the count did not go below 0
    EXPECT_TRUE(PauseController::paused());
    EXPECT_TRUE(log.Contains("pauses = 1"));
}

}  // namespace
