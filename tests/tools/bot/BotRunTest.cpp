// The bot steering the real runner through a short course it would otherwise crash on.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "foundation/audio/AudioManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "tests/run/runner/RunnerScene.h"
#include "tools/bot/TrackView.h"

namespace {

class BotRunTest : public runnertest::RunnerScene {
protected:
    // A block to jump, a bar to slide under and a wall to go round, all in the middle lane.
    float BuildCourse() {
        float z = cat().z;
        runnertest::Box({0.0f, 0.225f, z + 16.0f}, {1.0f, 0.45f, 2.0f});
        runnertest::Box({0.0f, 1.5f, z + 40.0f}, {1.0f, 1.2f, 2.0f}, GamePlayer::SLIDABLE_LAYER);
        runnertest::Box({0.0f, 1.25f, z + 65.0f}, {1.0f, 2.5f, 1.0f});
        return z + 72.0f;
    }
};

TEST_F(BotRunTest, WithTheBotTheCatGetsThroughTheCourseUntouchedAndWithoutItDoesNot) {
    engine::Screen::SetSize(640, 960);
    for (bool withBot : {false, true}) {
        SCOPED_TRACE(withBot ? "with the bot" : "without the bot");
        if (withBot) {
            TearDown();
            test::ResetAll();
            SetUp();
            engine::Screen::SetSize(640, 960);
        }
        engine::Random::Seed(3);
        StartRun();
        RunUntil([] { return !TempData::InCutscene; }, 1.0f / 60.0f);
        bot::RunBot* b = withBot ? bot::Attach() : nullptr;
        float end = BuildCourse();
        // Frames in which the cat's body meets an obstacle: at the knees, and at the head unless sliding.
        int hits = 0;
        RunUntil(
            [&] {
                const int mask = GamePlayer::m_ForwardCollisionMask;
                bool knees = engine::Physics::CheckSphere(cat() + engine::Vector3(0, 0.3f, 0), 0.1f, mask);
                bool head = mv().m_PlayerSlide <= 0.0f &&
                            engine::Physics::CheckSphere(cat() + engine::Vector3(0, 1.1f, 0), 0.1f, mask);
                hits += knees || head;
                return cat().z > end || player->currentPlayerState == PlayerState::Dead;
            },
            1.0f / 60.0f, 3000);
        if (!withBot) {
            EXPECT_TRUE(hits > 0 || player->currentPlayerState == PlayerState::Dead)
                << "the course stops a cat that runs straight on";
            continue;
        }
        EXPECT_EQ(hits, 0);
        EXPECT_EQ(player->currentPlayerState, PlayerState::Running) << "at z " << cat().z;
        EXPECT_GT(cat().z, end);
        EXPECT_GE(b->moves(), 3) << "a jump, a slide and a lane change at least";
        EXPECT_NEAR(std::abs(cat().x), 1.5f, 1e-3f) << "round the wall into a side lane";
    }
}

}  // namespace
