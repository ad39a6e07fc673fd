/*
 * Feeds swipes, double taps and raw touches to a runner in a live scene and checks the lane
 * target, jump velocity, stumble, shield and death that follow. Conditions such as the current
 * cell, pause flag and power-up times are static values in TempData and SaveData, so a test writes
 * them first, then sends the input, then steps frames or reads the result. Frames are 1/60 s long,
 * which lets times be counted in frames: 30 frames are half a second. Tutorial tests depend on the
 * name of the tile under the runner and on how far PlayerTimer has got along it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "player/SaveData.h"
#include "run/NoJumpZone.h"
#include "run/runner/PlayerPowerups.h"
#include "tests/run/runner/RunnerScene.h"

using engine::Vector3;
using Dir = Swipe::SwipeDirection;

namespace {

// The base set-up runs first, then the run starts, then 30 frames (0.5 s) pass, so a test's first
// input meets a runner already in motion.
class ControlsTest : public runnertest::RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        StartRun();
        // UpdateRunSpeed makes no progress while this flag is set, so it has to be cleared before
        // the frames below.
        TempData::InCutscene = false;
        Frames(30, 1.0f / 60.0f);  // running, on the ground
    }
    // Puts the runner on a fresh cell made from a tile of this name.
    std::shared_ptr<stCell> OnTile(const std::string& name, float timer = 0.5f) {
        auto cell =
            std::make_shared<stCell>(Vector3(0, 0, 2 * 39.99f), enCellDir::North, enCellType::Run, nullptr);
        // The fixture's tile and the cell end up pointing to one definition, so a test can read
        // through tile whether a step altered the definition or just the cell.
        cell->TileDefinition = tile = runtest::Tile(name);
        TempData::PlayerCurrentCell = cell;
        TempData::PlayerTimer = timer;
        return cell;
    }
    // Turns the four flags into text in the fixed order U, D, L, R: "UDLR" means all are open and
    // "" means none. Expected values must keep that order.
    std::string Allowed() {
        GamePlayer::Allowed a = player->AllowedDirections();
        return std::string(a.up ? "U" : "") + (a.down ? "D" : "") + (a.left ? "L" : "") +
               (a.right ? "R" : "");
    }
    std::shared_ptr<QVTile> tile;
};

// With the tutorial unfinished, the tile name picks the open directions and the timer can hold
// them back. Sliding is still closed at 0.25 and open at 0.26; jumping is closed at 0.3 and open
// at 0.31. "Swipe Left" without a tutorial prefix opens nothing, just as an ordinary or empty name
// does.
TEST_F(ControlsTest, TutorialGatesByTileName) {
    SaveData::SetCompletedTutorial(false);
    struct Case {
        const char* name;
        float timer;
        const char* allowed;
    } cases[] = {
        {"Tutorial Swipe Left", 0.1f, "L"},
        {"Tut 3 Swipe Left 2", 0.1f, "L"},
        {"Tutorial Swipe Right", 0.1f, "R"},
        {"Tutorial Slow Sliding", 0.25f, ""},
        {"Tutorial Slow Sliding", 0.26f, "D"},
        {"Tutorial Jumping 2", 0.3f, ""},
        {"Tutorial Jumping 2", 0.31f, "U"},
        {"Tutorial FreeMove 1", 0.1f, "UDLR"},
        {"Tut FreeMove", 0.1f, "UDLR"},
        {"City a", 0.5f, ""},
        {"Swipe Left", 0.5f, ""},
        {"", 0.5f, ""},
    };
    for (const Case& c : cases) {
        OnTile(c.name, c.timer);
        EXPECT_EQ(Allowed(), c.allowed) << c.name << " at " << c.timer;
    }
    // A null cell must be tolerated: it yields no directions rather than a failure.
    TempData::PlayerCurrentCell = nullptr;
    EXPECT_EQ(Allowed(), "") << "no cell";
    // The cell is still null here, so the open directions can come from the sprint time alone.
    TempData::CoinSprintTime = 1.0f;
    EXPECT_EQ(Allowed(), "UDLR") << "a coin sprint opens every direction";
    // The sprint is switched off again so that the last check shows the finished tutorial opening
    // everything, even on a tile that otherwise allows left only.
    TempData::CoinSprintTime = 0.0f;
    SaveData::SetCompletedTutorial(true);
    OnTile("Tutorial Swipe Left");
    EXPECT_EQ(Allowed(), "UDLR");
}

// Here before is the multiplier going in and want the one after a single UpdateTutorial call. Slow
// Jumping at 0.30 gives 0.84 and at 0.37 gives 0, while at 0.25 the old 0.7 stays. A tutorial tile
// without "Slow" goes back to 1 (0.3 becomes 1), but an ordinary tile leaves even 1.2 alone.
TEST_F(ControlsTest, TutorialSlowDownByTileNameAndProgress) {
    struct Case {
        const char* name;
        float t, before, want;
    } cases[] = {
        {"Tutorial Slow Jumping", 0.37f, 1.0f, 0.0f},
        {"Tutorial Slow Jumping", 0.30f, 1.0f, 0.84f},
        {"Tutorial Slow Jumping", 0.25f, 0.7f, 0.7f},
        {"Tutorial Slow Sliding 2", 0.41f, 1.0f, 0.0f},
        {"Tutorial Slow Sliding", 0.35f, 1.0f, 0.5f},
        {"Tutorial Slow Swipe Left", 0.3f, 1.0f, 0.5f},
        {"Tutorial Slow Swipe Left", 0.2f, 0.9f, 0.9f},
        {"Tutorial Swipe Left", 0.5f, 0.3f, 1.0f},
        {"City a", 0.5f, 1.2f, 1.2f},
    };
    for (const Case& c : cases) {
        OnTile(c.name, c.t);
        player->tutorialMult = c.before;
        player->UpdateTutorial();
        EXPECT_NEAR(player->tutorialMult, c.want, 1e-4f) << c.name << " at " << c.t;
        // The static speed has to follow the member on every call, including the cases that leave
        // the multiplier unchanged.
        EXPECT_FLOAT_EQ(TempData::TutorialSpeed, player->tutorialMult);
    }
}

TEST_F(ControlsTest, ASlowJumpingTileStopsTheCatUntilTheJumpThenRunsOnAndASecondPassWorksToo) {
    SaveData::SetCompletedTutorial(false);
    for (int pass = 0; pass < 2; ++pass) {
        auto cell = OnTile("Tutorial Slow Jumping", 0.2f);
        if (pass == 1) cell->TileDefinition = tile;  // the same shared definition again
        // Starts at 0.2, ahead of the slow stretch, and lets the cat run in by itself. The limit
        // of 300 frames allows 5 s, since progress shrinks as the multiplier falls.
        RunUntil([] { return TempData::PlayerTimer > 0.36f; }, 1.0f / 60.0f, 300);
        Frames(30, 1.0f / 60.0f);
        // Sampled after 30 frames of settling; a further 30 frames must then add nothing to the
        // timer.
        const float stopped = TempData::PlayerTimer;
        Frames(30, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(TempData::PlayerTimer, stopped) << "pass " << pass << ": stands at the stop point";
        Swipe(Dir::Up);
        EXPECT_GT(mv().m_PlayerJumpVelocity, 0.0f) << "pass " << pass;
        // The finished step shows as an empty name from CurrentTileName while the definition keeps
        // its own. Clearing the name in the definition would end the step for other cells that
        // share it.
        EXPECT_EQ(player->CurrentTileName(), "") << "the step counts as done on this cell";
        EXPECT_EQ(tile->Name, "Tutorial Slow Jumping") << "the shared definition keeps its name";
        Frames(2, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(player->tutorialMult, 1.0f);
        EXPECT_GT(TempData::PlayerTimer, stopped);
    }
}

// Each case breaks one condition and leaves the other two good, so a missing check for any of them
// shows up. Both the lane target and the jump velocity must stay at 0.
TEST_F(ControlsTest, SwipesOutsideAPlayingAliveUnpausedRunAreDropped) {
    struct Case {
        GameState state;
        bool paused;
        PlayerState runner;
    } cases[] = {{GameState::MainMenu, false, PlayerState::Running},
                 {GameState::Playing, true, PlayerState::Running},
                 {GameState::Playing, false, PlayerState::Dead},
                 {GameState::Playing, false, PlayerState::DeathRocket}};
    for (const Case& c : cases) {
        TempData::GameState = c.state;
        TempData::IsPaused = c.paused;
        player->currentPlayerState = c.runner;
        Swipe(Dir::Right);
        Swipe(Dir::Up);
        EXPECT_FLOAT_EQ(mv().m_TargetTilt, 0.0f);
        EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, 0.0f);
    }
}

TEST_F(ControlsTest, ASwipeOutOfTheLeftLaneStumblesAndTheCatKeepsItsLane) {
    Swipe(Dir::Left);
    Frames(20, 1.0f / 60.0f);
    EXPECT_NEAR(cat().x, -1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(player->m_Stumble, 0.0f);
    // The cat is already at x -1.5, so this swipe aims at -3, outside the lanes. The target holds
    // -3 until the next frame puts it back to -1.5, and the cat's own x does not follow.
    Swipe(Dir::Left);
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, -3.0f);
    EXPECT_FLOAT_EQ(player->m_Stumble, 1.0f);
    Frames(1, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, -1.5f);
    EXPECT_NEAR(cat().x, -1.5f, 1e-3f);
    // The single frame above counts too: 1 + 29 = 30 frames, which is the half second.
    Frames(29, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(player->m_Stumble, 0.0f) << "a stumble lasts half a second";
}

TEST_F(ControlsTest, ASideWallBouncesTheCatBackIntoItsLane) {
    // A wall just beside the left lane.
    runnertest::Box(cat() + Vector3(-1.7f, 0.5f, 0), {0.1f, 2, 60});
    Swipe(Dir::Left);
    EXPECT_LT(RunUntil([&] { return player->m_Stumble > 0.0f; }, 1.0f / 60.0f, 30), 30);
    // The side check is off after the hit, while the cat travels back to x 0.
    EXPECT_FALSE(player->checkSides);
    Frames(40, 1.0f / 60.0f);
    EXPECT_NEAR(cat().x, 0.0f, 1e-3f);
}

TEST_F(ControlsTest, AJumpAskedForWhileFallingIsMadeAtALandingWithinPointFourSeconds) {
    // Rising: dropped.
    Swipe(Dir::Up);
    // Two frames after take-off the cat is still rising, so the second swipe must leave no queued
    // action.
    Frames(2, 1.0f / 60.0f);
    Swipe(Dir::Up);
    EXPECT_TRUE(player->m_ActionQueue.empty());
    // Falling, landing soon: jumps again at the landing.
    RunUntil([&] { return mv().m_PlayerJumpVelocity < -3.0f; }, 1.0f / 60.0f);
    // At a velocity below -3 the fall is well under way, so the landing comes before the request
    // runs out.
    Swipe(Dir::Up);
    ASSERT_EQ(player->m_ActionQueue.size(), 1u);
    RunUntil([&] { return mv().m_PlayerJumpVelocity > 0.0f; }, 1.0f / 60.0f, 30);
    EXPECT_GT(mv().m_PlayerJumpVelocity, 3.0f);
    EXPECT_TRUE(player->m_ActionQueue.empty());
    // Asked for too early: expires before the landing.
    RunUntil([&] { return mv().m_PlayerJumpVelocity < 0.0f; }, 1.0f / 60.0f);
    // Sent as soon as the velocity turns negative, near the top of the flight, which leaves more
    // than 0.4 s to the ground.
    Swipe(Dir::Up);
    RunUntil([&] { return player->IsOnGround() && mv().m_PlayerJumpVelocity <= 0.0f; }, 1.0f / 60.0f);
    // A few extra frames give a request that had wrongly survived the time to show itself as a
    // jump.
    Frames(5, 1.0f / 60.0f);
    EXPECT_TRUE(player->IsOnGround()) << "no jump from an expired request";
    EXPECT_TRUE(player->m_ActionQueue.empty());
}

TEST_F(ControlsTest, DoubleJumpGivesOneExtraJumpPerFlight) {
    // The double-jump power-up is running.
    TempData::DoubleJumpTimeRemaining = 10.0f;
    // Two flags with nearly the same name are in play: this one belongs to the power-up, while
    // canDoubleJump on the player is the one spent in flight and is false after the second jump.
    player->playerPowerups->CanDoubleJump = true;
    Swipe(Dir::Up);
    Frames(10, 1.0f / 60.0f);
    Swipe(Dir::Up);
    EXPECT_EQ(player->playerAnim->m_playerAnimationState, PlayerAnimation::AnimationState::DOUBLE_JUMPING);
    EXPECT_FALSE(player->canDoubleJump);
    RunUntil([&] { return mv().m_PlayerJumpVelocity < 0.0f; }, 1.0f / 60.0f);
    Swipe(Dir::Up);
    EXPECT_EQ(player->m_ActionQueue.size(), 1u) << "a third swipe while falling is buffered";
}

TEST_F(ControlsTest, NoJumpInANoJumpZone) {
    engine::LogCapture log;
    auto* zone = engine::SceneObject::Create("Zone");
    // The zone is centred on the cat. One frame at speed 0.3 moves it about 0.3 * 39.99 / 60 =
    // 0.2, so it is still well inside the radius of 3 when the swipe comes.
    zone->transform()->setPosition(cat());
    zone->AddComponent<NoJumpZone>()->Radius = 3.0f;
    Frames(1, 1.0f / 60.0f);
    Swipe(Dir::Up);
    EXPECT_LE(mv().m_PlayerJumpVelocity, 0.0f);
    EXPECT_TRUE(log.Contains("Was in no jump zone!"));
}

TEST_F(ControlsTest, SpringsLaunchHigherAndReArmAfterHalfASecondOfRunClock) {
    auto* spring =
        runnertest::Box(cat() + Vector3(0, 0.05f, 4), {4, 0.1f, 1.0f}, GamePlayer::SPRING_LAYER, "Spring");
    // The spring's near edge is 3.5 ahead, about 0.3 s at 12 units a second, so the limit of 120
    // frames is ample. No swipe is sent: contact alone launches the cat.
    RunUntil([&] { return mv().m_PlayerJumpVelocity > 5.0f; }, 1.0f / 60.0f, 120);
    EXPECT_NEAR(mv().m_PlayerJumpVelocity, 5.94f, 0.2f);
    EXPECT_FALSE(player->canSpring);
    // Removed so that another contact cannot launch the cat again and disturb the re-arm check.
    engine::World::DestroyImmediate(spring);
    // Paused time does not count toward the re-arm.
    TempData::GameState = GameState::Pause;
    // A whole second, twice the re-arm time, passes here without effect.
    Frames(60, 1.0f / 60.0f);
    EXPECT_FALSE(player->canSpring);
    TempData::GameState = GameState::Playing;
    // The frame of the launch counts: 28 more frames are short of 0.5 s, a frame or two more reach it.
    Frames(28, 1.0f / 60.0f);
    EXPECT_FALSE(player->canSpring);
    // In numbers, 1 + 28 = 29 frames make 0.483 s, and two more make 0.517 s.
    Frames(2, 1.0f / 60.0f);
    EXPECT_TRUE(player->canSpring);
}

TEST_F(ControlsTest, WaterDrownsTheCatExceptDuringAHeadStart) {
    // The pond is 1 high and centred 0.45 below the cat, so its surface lies 0.05 above the cat's
    // position and the two overlap from the first frame.
    auto* pond = runnertest::Box(cat() + Vector3(0, -0.45f, 0), {4, 1.0f, 4}, 0, "Water");
    auto* splash = engine::SceneObject::Create("Splash")->AddComponent<engine::ParticleSystem>();
    // Stopped first, so that finding it playing later proves the drowning started it.
    splash->Stop();
    player->SplashParticles = {engine::Ref<engine::ParticleSystem>(splash)};
    TempData::SuperBoostTime = 10.0f;
    player->currentPlayerState = PlayerState::SuperBoost;
    Frames(2, 1.0f / 60.0f);
    EXPECT_EQ(player->currentPlayerState, PlayerState::SuperBoost);
    player->currentPlayerState = PlayerState::Running;
    // Both the state and the remaining time are taken back, since a head start consists of the two
    // together.
    TempData::SuperBoostTime = 0.0f;
    Frames(2, 1.0f / 60.0f);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    EXPECT_EQ(player->deathAnim, KDObstacleDefinition::AnimationType::SWIM);
    EXPECT_FALSE(player->m_PlayerShadow->activeSelf());
    EXPECT_TRUE(splash->isPlaying());
    // Half the pond's height above its centre is the surface: -0.45 + 0.5 = 0.05 relative to the
    // cat's start.
    EXPECT_NEAR(splash->transform()->position().y, pond->transform()->position().y + 0.5f, 1e-3f)
        << "played where the cat met the water";
}

// Each refused case changes one thing from a state in which the shield may rise; the last changes
// nothing and proves that state is good. A tutorial tile blocks the shield even with the tutorial
// finished, and an unfinished tutorial blocks it even on an ordinary tile.
TEST_F(ControlsTest, DoubleTapRaisesTheShieldOnlyWhenItMay) {
    SaveData::SetHelmet(2);
    struct Case {
        const char* what;
        std::function<void()> set;
        bool raises;
    } cases[] = {
        {"outside a run", [] { TempData::GameState = GameState::MainMenu; }, false},
        {"paused", [] { TempData::IsPaused = true; }, false},
        {"cooling down", [] { TempData::InvincibilityCooldown = 1.0f; }, false},
        {"shield running", [] { TempData::InvincibilityTimeRemaining = 1.0f; }, false},
        {"head start", [] { TempData::SuperBoostTime = 0.5f; }, false},
        {"dead", [this] { player->currentPlayerState = PlayerState::Dead; }, false},
        {"tutorial not done", [] { SaveData::SetCompletedTutorial(false); }, false},
        {"other tutorial tile", [this] { OnTile("Tutorial Swipe Left"); }, false},
        {"plain tile", [] {}, true},
    };
    for (const Case& c : cases) {
        // Everything a case can change is put back here, including the cell replaced by OnTile, so
        // the order of the cases does not matter.
        TempData::GameState = GameState::Playing;
        TempData::IsPaused = false;
        TempData::InvincibilityCooldown = TempData::InvincibilityTimeRemaining = TempData::SuperBoostTime =
            0.0f;
        player->currentPlayerState = PlayerState::Running;
        SaveData::SetCompletedTutorial(true);
        TempData::PlayerCurrentCell = pellow->m_cells.front();
        const int stock = SaveData::Helmet();
        c.set();
        player->OnDoubleTap(hub, engine::Touch{});
        // Compared with 1 and not 0, because the "shield running" case itself sets exactly 1.
        // Success also costs one helmet, 2 to 1, and a refusal costs none.
        EXPECT_EQ(TempData::InvincibilityTimeRemaining > 1.0f, c.raises) << c.what;
        EXPECT_EQ(SaveData::Helmet(), c.raises ? stock - 1 : stock) << c.what;
    }
}

// The stock is 0, so the shield can rise only because of the tile. The empty tile name afterwards
// marks the step as done on this cell.
TEST_F(ControlsTest, TheShieldTutorialTileRaisesItFreeOnce) {
    SaveData::SetCompletedTutorial(false);
    SaveData::SetHelmet(0);
    OnTile("Tutorial Invincibility");
    player->OnDoubleTap(hub, engine::Touch{});
    EXPECT_FLOAT_EQ(TempData::InvincibilityTimeRemaining, SaveData::InvincibilityTime);
    EXPECT_EQ(SaveData::Helmet(), 0);
    EXPECT_EQ(player->CurrentTileName(), "");
}

TEST_F(ControlsTest, DoubleTapThroughTheTouchHub) {
    SaveData::SetHelmet(1);
    Frames(30, 1.0f / 60.0f);
    // Goes through engine input instead of calling OnDoubleTap. A tap is one frame down and one
    // frame up, so both taps fit in 4 frames at the same point.
    for (int i = 0; i < 2; ++i) {
        engine::Input::TouchDown(0, {320, 480});
        Frames(1, 1.0f / 60.0f);
        engine::Input::TouchUp(0, {320, 480});
        Frames(1, 1.0f / 60.0f);
    }
    EXPECT_GT(TempData::InvincibilityTimeRemaining, 0.0f);
    EXPECT_EQ(SaveData::Helmet(), 0);
}

}  // namespace

namespace {

// The 5 grounded frames come first to show that running alone does not switch the trail off; the
// swipe then does.
TEST_F(ControlsTest, AJumpEndsTheTrailAndAGroundedRunLeavesItOn) {
    auto* trail = engine::SceneObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
    player->trailEmmiter = engine::Ref<engine::TrailRenderer>(trail);
    Frames(5, 1.0f / 60.0f);
    EXPECT_TRUE(trail->emitting);
    Swipe(Dir::Up);
    EXPECT_FALSE(trail->emitting);
}

}  // namespace

namespace {

TEST_F(ControlsTest, GrindChecksAlignTheLaneWithARailAndSeeAGrindAhead) {
    // A rail on layer 19 to the right, its near face at x 2.
    runnertest::Box(cat() + Vector3(2.5f, -0.2f, 0), {1, 0.2f, 20}, GamePlayer::GRIND_LAYER);
    // The rail is 1 wide around x 2.5. Its near face at 2 is more than 0.75 from the target of 0,
    // so the target moves to the lane at 1.5 and grindMod keeps the remaining 0.51.
    player->CheckGrindCurve();
    EXPECT_FLOAT_EQ(mv().m_TargetTilt, 1.5f) << "the hit lies more than 0.75 right of the target";
    EXPECT_NEAR(mv().grindMod, 2.01f - 1.5f, 1e-4f);
    // The rail at the side does not count as a grind ahead. The bar added next lies straight in
    // front on layer 0 and is marked "Grind", and that one is found.
    EXPECT_FALSE(player->CheckFutureGrind());
    runnertest::Box(cat() + Vector3(0, 0.3f, 1), {1, 0.2f, 1}, 0, "Grind");
    EXPECT_TRUE(player->CheckFutureGrind());
}

}  // namespace
