/*
 * Checks how the run camera places its look-at point and how the follow behaviour moves the real
 * camera after it. GameCamera is stepped by hand through Step, which passes in a cat height and
 * ground flag, while csSmoothFollow runs inside engine frames. The two meet at the look-at
 * transform: GameCamera creates and moves it, and the follow tests hand it over with SetNewTarget
 * before any frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/TempData.h"
#include "run/runner/GameCamera.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/csSmoothFollow.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

class RunCameraTest : public testing::Test {
protected:
    void SetUp() override {
        auto* camObj = engine::SceneObject::Create("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->AddComponent<engine::Camera>();
        follow = camObj->AddComponent<csSmoothFollow>();
        catObj = engine::SceneObject::Create("Cat");
        gc.CreateNewCameraTarget(catObj->transform());
    }
    // One sub-step with the cat at height y.
    void Step(float y, bool ground, float dt = 1.0f / 60.0f) {
        gc.UpdatePosition({0, y, 0}, engine::math::Identity(), ground, 0, dt, PlayerState::Running, follow,
                          false, false);
    }
    engine::Camera* cam = nullptr;
    csSmoothFollow* follow = nullptr;
    engine::SceneObject* catObj = nullptr;
    GameCamera gc;
};

TEST_F(RunCameraTest, LookAtPointIsMadeBesideTheCat) {
    // The point sits 0.25 above and 0.1 behind the cat, so (1, 2, 3) gives (1, 2.25, 2.9).
    catObj->transform()->setPosition({1, 2, 3});
    GameCamera other;
    other.CreateNewCameraTarget(catObj->transform());
    EXPECT_EQ(other.cameraTarget->name(), "Camera Lookat");
    EXPECT_EQ(other.cameraTran->position(), Vector3(1, 2.25f, 2.9f));
}

TEST_F(RunCameraTest, HeightKeepsTheTakeOffGroundThroughAJumpAndFollowsDropsFast) {
    Step(0.0f, true);
    // The flag is a one-time signal: the next step uses it up, and the ground height from before
    // the jump is then held while the cat is in the air.
    gc.jumpUp = true;
    Step(0.3f, false);
    EXPECT_FALSE(gc.jumpUp);
    for (float y : {0.6f, 0.9f, 1.0f, 0.7f}) Step(y, false);
    EXPECT_NEAR(gc.currentCameraHeight(), 0.0f, 1e-6f) << "does not rise with the jump";
    // Falling below the take-off ground: fast easing toward the cat.
    Step(-1.0f, false);
    EXPECT_NEAR(gc.currentCameraHeight(), -6.0f / 60.0f, 1e-5f);
    // Landing higher: slow easing at 3.6 per second.
    const float h = gc.currentCameraHeight();
    Step(2.0f, true);
    EXPECT_NEAR(gc.currentCameraHeight(), h + (2.0f - h) * 3.6f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(follow->height, 0.89f);
}

TEST_F(RunCameraTest, HeadStartPushesTheLookAtPointForward) {
    struct Case {
        float boostTime, push;
    } cases[] = {{5.0f, 0.8f}, {2.0f, 0.8f}, {1.75f, 0.4f}, {1.5f, 0.0f}, {0.0f, 0.0f}};
    // The push is 0.8 down to 2 seconds left and then shrinks in a straight line to nothing at
    // 1.5: at 1.75 it is 0.25 / 0.5 * 0.8 = 0.4. A single step is enough for each case, so the
    // push is set from the time left and not eased.
    for (const Case& c : cases) {
        TempData::SuperBoostTime = c.boostTime;
        Step(0.0f, true);
        EXPECT_NEAR(gc.boostMod().z, c.push, 1e-5f) << c.boostTime;
        EXPECT_NEAR(gc.cameraTran->position().z, c.push + 0.4f, 1e-5f) << "plus 0.4 ahead";
        EXPECT_NEAR(gc.cameraTran->position().y, 1.0f, 1e-5f) << "1 up";
    }
}

TEST_F(RunCameraTest, FieldOfViewEasesTowardFortyFive) {
    // The 60 is overwritten by the next step and not blended from, because the easing starts from
    // the value GameCamera keeps itself.
    cam->fieldOfView = 60.0f;
    Step(0.0f, true);
    EXPECT_NEAR(cam->fieldOfView, 45.0f, 1e-5f) << "from its own 45";
}

TEST_F(RunCameraTest, ScriptedMoveTakesOneSecondRaisesTheCutSceneAndFollowsInItsLastFrame) {
    follow->SetNewTarget(gc.cameraTran);
    follow->SetLerp({0, 1.89f, -9.67848f}, {12.54398f, 0, 0});
    EXPECT_TRUE(TempData::InCutscene);
    // Quarter-second frames add up to exactly one second.
    test::StepFrames(2, 0.25f);
    EXPECT_TRUE(follow->lerping());
    EXPECT_NEAR(follow->transform()->position().z, -9.67848f / 2.0f, 1e-3f);
    test::StepFrames(2, 0.25f);
    EXPECT_FALSE(TempData::InCutscene);
    EXPECT_FALSE(follow->lerping());
    EXPECT_NE(follow->transform()->position(), Vector3(0, 1.89f, -9.67848f))
        << "the follow ran in the same frame";
}

TEST_F(RunCameraTest, FollowStaysBehindTheTargetCapsItsDistanceAndStopsWhenTheTargetGoes) {
    follow->SetNewTarget(gc.cameraTran);
    // The wanted distance of 6 is above the maximum of 4, so the camera must settle 4 behind. The
    // 240 frames give the easing four seconds to die out before positions are compared.
    follow->TargetDistance = 6.0f;
    follow->MaxDistance = 4.0f;
    follow->height = 0.89f;
    test::StepFrames(240, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(follow->distance(), 4.0f);
    const Vector3 t = gc.cameraTran->position();
    EXPECT_NEAR(follow->transform()->position().z, t.z - 4.0f, 1e-3f);
    EXPECT_NEAR(follow->transform()->position().y, t.y + 0.89f, 1e-3f);
    gc.Cleanup();
    // One frame passes after the target is cleaned up before the reference position is taken; the
    // ten that follow must not move the camera.
    test::StepFrames(1);
    const Vector3 before = follow->transform()->position();
    test::StepFrames(10);
    EXPECT_EQ(follow->transform()->position(), before);
}

}  // namespace
