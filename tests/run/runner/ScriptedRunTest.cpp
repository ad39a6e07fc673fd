#include <gtest/gtest.h>

#include "tests/run/runner/RunnerScene.h"

using engine::Vector3;
using Dir = Swipe::SwipeDirection;

namespace {

class ScriptedRunTest : public runnertest::RunnerScene {};

TEST_F(ScriptedRunTest, RunStartHoldsTheCatUntilTheCameraMoveEndsThenRuns) {
    StartRun();
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
    EXPECT_TRUE(TempData::InCutscene);
    Frames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(TempData::PlayerTimer, 0.348f) << "no progress during the camera move";
    EXPECT_NEAR(cat().z, GamePlayer::kStartZ, 1e-4f);
    EXPECT_NEAR(cat().y, 0.0f, 0.05f) << "standing on the start tile's ground";
    Frames(40, 1.0f / 60.0f);
    EXPECT_FALSE(TempData::InCutscene);
    EXPECT_GT(TempData::PlayerTimer, 0.348f);
    Frames(120, 1.0f / 60.0f);
    EXPECT_GT(cat().z, GamePlayer::kStartZ + 5.0f);
    EXPECT_TRUE(player->IsOnGround());
}

}  // namespace
