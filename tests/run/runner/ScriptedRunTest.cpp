#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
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

namespace {

// The same run at three frame rates, from the start to past a jump and a slide.
class ScriptedRunAtRate : public runnertest::RunnerScene, public testing::WithParamInterface<int> {
protected:
    float dt() const { return 1.0f / static_cast<float>(GetParam()); }
    static float CellZ() {
        return TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellPosition.z : -1.0f;
    }
};

TEST_P(ScriptedRunAtRate, ReachesTheSameCellAtTheSameDistanceAndTime) {
    engine::Random::Seed(7);
    StartRun();
    const int frames = RunUntil([] { return CellZ() >= 3 * 39.99f - 1.0f; }, dt());
    const float seconds = static_cast<float>(frames) * dt();
    EXPECT_EQ(TempData::DistanceThisRun, 75);
    // At 60 fps: 1 s of camera move, then (1 - 0.348) + 2 cells at about 0.3 to 0.31 a second.
    // Each rate lands within one of its frames, and each cell change drops at most one frame of progress.
    const float reference = 1.0f + (3.0f - 0.348f) / 0.3015f;
    EXPECT_NEAR(seconds, reference, 4 * (1.0f / 20.0f) + 0.05f) << GetParam() << " fps";
    // The model still stands where the last sub-step put it, past the old cell's end by up to one frame of
    // travel.
    EXPECT_GE(cat().z, 3 * 39.99f - 19.995f - 1e-3f);
    EXPECT_LE(cat().z, 3 * 39.99f - 19.995f + 0.32f * dt() * 39.99f);
}

TEST_P(ScriptedRunAtRate, ChangesLaneJumpsOverAnObstacleAndSlidesUnderABar) {
    engine::Random::Seed(11);
    StartRun();
    RunUntil([] { return !TempData::InCutscene; }, dt());
    RunUntil([&] { return cat().z > 0.0f; }, dt());
    Swipe(Swipe::SwipeDirection::Left);
    Frames(static_cast<int>(0.3f / dt()) + 1, dt());
    EXPECT_NEAR(cat().x, -1.5f, 1e-3f) << "in the left lane";

    // A low block in the left lane, 2 units long, and a bar to slide under further on.
    const float blockStart = cat().z + 8.0f, blockTop = 0.45f;
    runnertest::Box({-1.5f, blockTop / 2, blockStart + 1.0f}, {1.0f, blockTop, 2.0f});
    const float barStart = blockStart + 20.0f;
    runnertest::Box({-1.5f, 1.5f, barStart + 1.0f}, {1.0f, 1.2f, 2.0f}, GamePlayer::SLIDABLE_LAYER);

    RunUntil([&] { return cat().z > blockStart - 2.0f; }, dt());
    Swipe(Swipe::SwipeDirection::Up);
    float lowestOverBlock = 10.0f;
    int framesOverBlock = 0;
    RunUntil(
        [&] {
            if (cat().z >= blockStart && cat().z <= blockStart + 2.0f) {
                lowestOverBlock = std::min(lowestOverBlock, cat().y - blockTop);
                ++framesOverBlock;
            }
            return cat().z > blockStart + 2.5f;
        },
        dt());
    EXPECT_GT(framesOverBlock, 0);
    EXPECT_GT(lowestOverBlock, 0.1f) << "the feet stay clear above the block";
    RunUntil([&] { return player->IsOnGround() && mv().m_PlayerJumpVelocity <= 0.0f; }, dt());
    EXPECT_NEAR(cat().y, 0.0f, 0.02f) << "lands on the track";

    RunUntil([&] { return cat().z > barStart - 2.0f; }, dt());
    Swipe(Swipe::SwipeDirection::Down);
    bool slidingUnderBar = true;
    int framesUnderBar = 0;
    RunUntil(
        [&] {
            if (cat().z >= barStart && cat().z <= barStart + 2.0f) {
                slidingUnderBar &= mv().m_PlayerSlide > 0.0f && cat().y < 0.05f;
                ++framesUnderBar;
            }
            return cat().z > barStart + 2.5f;
        },
        dt());
    EXPECT_GT(framesUnderBar, 0);
    EXPECT_TRUE(slidingUnderBar) << "sliding on the ground all the way under the bar";
    EXPECT_EQ(player->playerAnim->m_playerAnimationState, PlayerAnimation::AnimationState::SLIDING);
    EXPECT_NEAR(cat().x, -1.5f, 1e-3f) << "still in its lane";
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
}

// A slow device plays the sub-steps a fast one plays: at every tenth of a second of the same scripted run
// the cat stands where it stands at 60 frames a second, across cell changes, lane changes, a jump and a
// slide, and it has run as far.
TEST_F(ScriptedRunTest, LongFramesPlayTheSameRunAsShortOnes) {
    struct Played {
        std::vector<Vector3> path;  // the cat at every tenth of a second
        int distance = 0;
    };
    auto play = [&](int fps) {
        engine::Random::Seed(3);
        StartRun();
        TempData::InCutscene = false;  // the camera move's end falls on a frame
        const std::map<int, Dir> swipes = {{15, Dir::Left},   {40, Dir::Up},     {70, Dir::Down},
                                           {100, Dir::Right}, {101, Dir::Right}, {130, Dir::Up},
                                           {160, Dir::Left}};
        Played p;
        const int framesPerTenth = fps / 10;
        for (int tenth = 1; tenth <= 250; ++tenth) {
            if (auto it = swipes.find(tenth); it != swipes.end()) Swipe(it->second);
            Frames(framesPerTenth, 1.0f / static_cast<float>(fps));
            p.path.push_back(cat());
        }
        p.distance = TempData::DistanceThisRun;
        return p;
    };
    const Played at60 = play(60);
    EXPECT_GE(at60.distance, 150) << "several cell changes";
    for (int fps : {30, 20}) {
        TearDown();
        test::ResetAll();
        SetUp();
        const Played p = play(fps);
        EXPECT_EQ(p.distance, at60.distance) << fps << " fps";
        for (size_t i = 0; i < p.path.size(); ++i) {
            ASSERT_NEAR(p.path[i].z, at60.path[i].z, 0.001f) << fps << " fps at " << (i + 1) / 10.0f << " s";
            ASSERT_NEAR(p.path[i].x, at60.path[i].x, 0.001f) << fps << " fps at " << (i + 1) / 10.0f << " s";
            ASSERT_NEAR(p.path[i].y, at60.path[i].y, 0.001f) << fps << " fps at " << (i + 1) / 10.0f << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ScriptedRunAtRate, testing::Values(60, 30, 20),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::to_string(i.param) + "fps";
                         });

}  // namespace

namespace {

TEST_F(ScriptedRunTest, TouchSwipesReachTheRunnerThroughTheHub) {
    engine::Screen::SetSize(640, 960);
    StartRun();
    RunUntil([] { return !TempData::InCutscene; }, 1.0f / 60.0f);
    auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
        engine::Input::TouchDown(0, from);
        Frames(1, 1.0f / 60.0f);
        engine::Input::TouchMove(0, to);
        Frames(1, 1.0f / 60.0f);
        engine::Input::TouchUp(0, to);
        Frames(1, 1.0f / 60.0f);
    };
    drag({320, 480}, {420, 480});
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, 1.5f);
    drag({320, 480}, {320, 600});
    EXPECT_GT(mv().m_PlayerJumpVelocity, 0.0f);
}

}  // namespace
