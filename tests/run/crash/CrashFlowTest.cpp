/*
 * Drives a runner scene through crashes, revivals, rocket rides and run ends, and checks the
 * player state, the saved data and the menus that result. The fixture swaps the run-end menu
 * callbacks for ones that write short marks into one string, so a test can read which menus opened
 * and in what order. A typical test starts a run, crashes through KillPlayer, steps frames until a
 * mark appears, then chooses revival or the death menu. Several later tests freeze the run and
 * call the coin, magnet and ring steps by hand.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "player/DailyTaskManager.h"
#include "player/SaveData.h"
#include "run/Coin.h"
#include "run/CoinCircleGenerator.h"
#include "run/ObstacleOverride.h"
#include "tests/run/runner/RunnerScene.h"

using engine::Vector3;
using Anim = KDObstacleDefinition::AnimationType;

namespace {

// Frame counts in the tests turn into seconds through this step: 54 frames are 0.9 s, 300 frames
// are 5 s.
constexpr float kDt = 1.0f / 60.0f;

class CrashFlowTest : public runnertest::RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        using M = GamePlayer::RunEndMenus;
        // Each mark ends in a semicolon, and "!" means the call had show set, so "pop;+end;+box!;"
        // is a pop without show, the death menu pushed, then a box menu pushed and shown. The
        // callbacks hold a pointer to this fixture and must not be called once it is gone; the
        // hook in CrashReset.cpp resets them.
        M::OpenResurrectionMenu = [this] { menus += "prompt;"; };
        M::OpenResurrectionWhiteBack = [this] { menus += "white;"; };
        M::CloseResurrectionWhiteBack = [this] { menus += "/white;"; };
        // Leaves no mark, so tests recognise a revival by the overlay marks and by
        // RevivalsThisProcess.
        M::OnResurrectionUsed = [] {};
        M::OnDeathMenuShow = [this] { menus += "end;"; };
        M::PushDeathMenu = [this] { menus += "+end;"; };
        M::PopMenu = [this](bool show) { menus += show ? "pop!;" : "pop;"; };
        M::PushGiftBoxMenu = [this](bool show) { menus += show ? "+box!;" : "+box;"; };
        M::PushMegaGiftBoxMenu = [this](bool show) { menus += show ? "+mega!;" : "+mega;"; };
    }
    // A run under way, past the opening camera move.
    void Running() {
        StartRun();
        // 80 frames are 1.33 s. A failed ASSERT below leaves only this helper, not the test that
        // called it, so a bad start can cause more failures further on.
        Frames(80, kDt);
        ASSERT_EQ(player->currentPlayerState, PlayerState::Running);
        ASSERT_FALSE(TempData::InCutscene);
    }
    // A true first argument to KillPlayer is the forced end of a run, which tests call directly.
    // With instant set, an armed rocket is passed over.
    void Crash(bool instant = false) { player->KillPlayer(false, nullptr, instant); }
    // Run-clock seconds until the text appears in the menu log (or the limit).
    float SecondsUntil(const std::string& text, float limit = 30.0f) {
        // The whole log is searched, so a second wait for the same mark needs menus cleared first,
        // or it ends at once on the old one. A mark that does not come gives about 30 s, which the
        // EXPECT_NEAR checks reject; a caller that ignores the result just goes on.
        int n = RunUntil([&] { return menus.find(text) != std::string::npos; }, kDt, int(limit / kDt));
        return float(n) * kDt;
    }
    // Marks in the order the callbacks ran. Comparing the whole string also catches a menu that
    // opened when it should not have.
    std::string menus;
};

// From crash to prompt is 1.6 s of run time: 0.9 s before the pause and 0.7 s after it. The 300
// paused frames add nothing; had they counted, the prompt would already be in the log.
TEST_F(CrashFlowTest, CrashOpensThePromptAfterTheDeathClipAndPauseHoldsTheWait) {
    Running();
    const int distance = TempData::DistanceThisRun;
    Crash();
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    Crash();  // the same obstacle again in the same frame
    // The second call finds the cat already dead and is not counted.
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 1);
    EXPECT_EQ(TempData::DistanceThisRun, distance) << "the cell's part is added at the end of the run";

    Frames(54, kDt);  // 0.9 s
    TempData::GameState = GameState::Pause;
    Frames(300, kDt);
    EXPECT_EQ(menus, "");
    TempData::GameState = GameState::Playing;
    EXPECT_NEAR(SecondsUntil("prompt"), 0.7f, 2 * kDt);
    EXPECT_TRUE(player->m_IsInResurrectionMenu);
    EXPECT_EQ(menus, "prompt;");
}

// The 2 s stepped before the search are added back, so 17.45 s runs from the crash to the prompt.
// The arming flag is spent as the ride starts, and the whole sequence counts as one crash although
// Crash is called twice.
TEST_F(CrashFlowTest, ArmedRocketRidesForAboutSeventeenSecondsThenAsks) {
    Running();
    TempData::ShouldDeathRocket = true;
    Crash();
    EXPECT_EQ(player->currentPlayerState, PlayerState::DeathRocket);
    EXPECT_FALSE(TempData::ShouldDeathRocket);
    Frames(120, kDt);
    EXPECT_GT(cat().y, 1.0f) << "climbing";
    Crash();  // nothing harms the ride
    EXPECT_EQ(player->currentPlayerState, PlayerState::DeathRocket);
    const float t = 2.0f + SecondsUntil("prompt");
    EXPECT_NEAR(t, 17.45f, 0.1f);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 1);
}

// With instant set the cat goes straight to Dead and waits the same 1.6 s as after an ordinary
// crash, while the rocket flag stays set.
TEST_F(CrashFlowTest, WaterPlaysTheDeathClipAndKeepsTheRocketArmed) {
    Running();
    TempData::ShouldDeathRocket = true;
    Crash(true);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    EXPECT_TRUE(TempData::ShouldDeathRocket);
    EXPECT_NEAR(SecondsUntil("prompt"), 1.6f, 2 * kDt);
}

TEST_F(CrashFlowTest, RevivalPastAThirdOfACellProtectsTheRestOfIt) {
    Running();
    Crash();
    SecondsUntil("prompt");
    // PlayerTimer is the share of the current cell already covered. It is set while the cat is
    // dead, so the value found at the revival decides the protection, not the one at the crash:
    // 0.5 is past a third, the 0.1 of the next test is not.
    TempData::PlayerTimer = 0.5f;
    player->OnMenuResurrect();
    EXPECT_EQ(menus, "prompt;white;");
    // The white overlay lasts 0.5 s. Once it has closed, the cat is running and the revival is
    // counted.
    EXPECT_NEAR(SecondsUntil("/white"), 0.5f, 2 * kDt);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
    EXPECT_FALSE(player->m_IsInResurrectionMenu);
    EXPECT_EQ(GamePlayer::RevivalsThisProcess, 1);
    Frames(2, kDt);
    ASSERT_TRUE(TempData::IsResurrectionActive);
    EXPECT_TRUE(TempData::PlayerCurrentCell->RezUsedOnCell);

    // A crash on the protected cell revives at once: no prompt, no cost.
    menus.clear();
    Crash();
    // 1.6 s of death clip and 0.5 s of overlay make 2.1 s. The crash and the free revival are both
    // counted, which brings each counter to 2.
    EXPECT_NEAR(SecondsUntil("/white"), 2.1f, 3 * kDt);
    EXPECT_EQ(menus, "white;/white;");
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
    EXPECT_EQ(GamePlayer::RevivalsThisProcess, 2);
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 2);
}

// The revival itself works as before, but the next crash opens the prompt again instead of
// reviving the cat for free.
TEST_F(CrashFlowTest, RevivalBeforeAThirdOfACellGivesNoProtection) {
    Running();
    Crash();
    SecondsUntil("prompt");
    TempData::PlayerTimer = 0.1f;
    player->OnMenuResurrect();
    SecondsUntil("/white");
    Frames(1, kDt);
    EXPECT_FALSE(TempData::IsResurrectionActive);
    menus.clear();
    Crash();
    SecondsUntil("prompt");
    EXPECT_EQ(menus, "prompt;");
}

TEST_F(CrashFlowTest, LeavingForTheMainMenuCutsTheWaitsShort) {
    Running();
    Crash();
    // This is 0.5 s into the 1.6 s wait. The 200 frames spent in the main menu, 3.3 s, outlast the
    // remaining 1.1 s, so a wait that was still alive would show its prompt.
    Frames(30, kDt);
    TempData::GameState = GameState::MainMenu;
    Frames(200, kDt);
    EXPECT_EQ(menus, "") << "no prompt after the run was left";

    // The revival's white overlay is closed when its wait is cut short.
    TempData::GameState = GameState::Playing;
    player->OnMenuResurrect();
    // The run is left before the 0.5 s overlay wait can finish. The overlay still closes, but the
    // cat is not set running and the revival is not counted.
    TempData::GameState = GameState::MainMenu;
    Frames(2, kDt);
    EXPECT_EQ(menus, "white;/white;");
    EXPECT_NE(player->currentPlayerState, PlayerState::Running);
    EXPECT_EQ(GamePlayer::RevivalsThisProcess, 0);
}

TEST_F(CrashFlowTest, ForcedEndSavesOnlyTheDailyWord) {
    auto* daily = engine::SceneObject::Create("Daily")->AddComponent<DailyTaskManager>();
    (void)daily;
    Running();
    const int totalDistance = SaveData::TotalDistance();
    // Deleted first, so that finding the key afterwards proves the forced end wrote it.
    engine::Prefs::DeleteKey("CurrentWord");
    TempData::GameState = GameState::Pause;
    // A forced end takes effect even from Pause. It opens no menu, counts no crash and leaves the
    // total distance alone, unlike SendToDeathMenu, which adds the run's distance.
    player->KillPlayer(true, nullptr, false);
    TempData::GameState = GameState::MainMenu;
    Frames(200, kDt);
    EXPECT_EQ(menus, "");
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 0);
    EXPECT_TRUE(engine::Prefs::HasKey("CurrentWord"));
    EXPECT_EQ(SaveData::TotalDistance(), totalDistance);
    EXPECT_FALSE(player->PlayerTransform) << "the cat model is gone";
}

TEST_F(CrashFlowTest, RunEndAddsTheCellsPartOnceAndSavesTheRecords) {
    Running();
    SaveData::SetFurthestDistance(1000);
    SaveData::SetMostCoins(0);
    // 0.99 of a 25 m cell is 24.75 m, and 50 + 24.75 = 74.75 is kept as 74. That is below the
    // saved 1000, so the furthest distance stays, while 7 coins beat the saved 0.
    TempData::DistanceThisRun = 50;
    TempData::CoinsCollectedOnRun = 7;
    TempData::PlayerTimer = 0.99f;
    Crash();
    SecondsUntil("prompt");
    player->SendToDeathMenu();
    EXPECT_EQ(TempData::DistanceThisRun, 74) << "24.75 m of the last cell, truncated";
    EXPECT_EQ(TempData::GameState, GameState::Death);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    EXPECT_EQ(menus, "prompt;end;");
    EXPECT_EQ(SaveData::FurthestDistance(), 1000);
    EXPECT_EQ(SaveData::MostCoins(), 7);
    EXPECT_EQ(SaveData::TotalDistance(), 74);
}

// Beating a saved score of 0 counts as the first record and leaves the Rate object hidden; beating
// the 120 with 300 shows it. TempData keeps the best score as a whole number, so 120.7 becomes
// 120.
TEST_F(CrashFlowTest, BestScoreAsksForARatingOnlyAfterTheFirst) {
    auto* rate = engine::SceneObject::Create("Rate");
    rate->SetActive(false);
    player->Rate1 = engine::Ref<engine::SceneObject>(rate);
    SaveData::SetBestScore(0);
    TempData::ScoreThisRun = 120.7f;
    player->SavePlayerData();
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_EQ(TempData::BestScore, 120);
    EXPECT_TRUE(TempData::HitHighscore);
    TempData::ScoreThisRun = 300.0f;
    player->SavePlayerData();
    EXPECT_TRUE(rate->activeSelf());
    EXPECT_FLOAT_EQ(SaveData::BestScore(), 300.0f);
}

// With nothing to open, the end menu simply shows. Otherwise the current menu is popped, the death
// menu is pushed, and one box menu follows per box, with show set on the last push alone. Mega
// boxes share a single push on top: 3 boxes and 1 mega give three box menus without show and a
// mega menu with it, and 2 mega boxes still give one mega menu.
TEST_F(CrashFlowTest, GiftBoxMenusStackOnTheRunEndMenu) {
    struct Case {
        int boxes, mega;
        const char* menus;
    };
    const Case cases[] = {
        {0, 0, "end;"},
        {1, 0, "pop;+end;+box!;"},
        {3, 0, "pop;+end;+box;+box;+box!;"},
        {3, 1, "pop;+end;+box;+box;+box;+mega!;"},
        {0, 1, "pop;+end;+mega!;"},
        {0, 2, "pop;+end;+mega!;"},
    };
    for (const Case& c : cases) {
        // Both counts are set anew in each round because SendToDeathMenu leaves them at 0.
        SaveData::SetUnopenedBoxes(c.boxes);
        SaveData::SetUnopenedMegaBoxes(c.mega);
        menus.clear();
        player->SendToDeathMenu();
        EXPECT_EQ(menus, c.menus) << c.boxes << " boxes, " << c.mega << " mega";
        EXPECT_EQ(SaveData::UnopenedBoxes(), 0);
        EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 0);
    }
}

// What an object met by the forward probe does, by its tag and its parent's tag.
TEST_F(CrashFlowTest, TagTable) {
    struct Case {
        const char* tag;
        const char* parentTag;
        bool hitBoth;
        // The effects expected from the hit. A row with none of them set is an object the cat
        // passes without harm.
        bool crash, stumble, slide, pipe, spring;
    };
    // An untagged object crashes the cat head-on but makes it stumble when brushed; Grind does
    // nothing when brushed and crashes it head-on. SlideStart and Pipe are put on the parent, the
    // other tags on the object itself.
    const Case cases[] = {
        {"", "", true, true, false, false, false, false},
        {"", "", false, false, true, false, false, false},
        {"HarmlessObstacle", "", true, false, false, false, false, false},
        {"Grind", "", false, false, false, false, false, false},
        {"Grind", "", true, true, false, false, false, false},
        {"", "SlideStart", true, false, false, true, false, false},
        {"", "Pipe", true, false, false, false, true, false},
        {"Spring", "", true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "/" + c.parentTag + (c.hitBoth ? " head-on" : " brushed"));
        pellow->CreateResurrectionCells();  // empty track for every case
        Running();
        // Pipes are entered only from the ground.
        mv().m_GroundHit = true;
        mv().m_GroundRayCast.distance = 0.3f;
        auto* parent = engine::SceneObject::Create("Parent");
        parent->setTag(c.parentTag);
        // The override sits on the parent while the call below gets the child, so a changed
        // deathAnim shows that the lookup reaches the parent.
        parent->AddComponent<ObstacleOverride>()->animationToPlay = Anim::HIT_MOVING;
        auto* obj = runnertest::Box(cat() + Vector3(0, 0.5f, 3), Vector3(1));
        obj->setTag(c.tag);
        obj->transform()->SetParent(parent->transform(), true);
        // SWIM differs from what the override gives, so the check below can tell whether deathAnim
        // was replaced.
        player->deathAnim = Anim::SWIM;
        player->m_Stumble = 0.0f;
        // Called directly, so the result does not depend on when the forward probe would reach the
        // box.
        player->CheckFrontRayTran(obj->transform(), true, c.hitBoth);
        EXPECT_EQ(player->currentPlayerState == PlayerState::Dead, c.crash);
        EXPECT_EQ(player->m_Stumble > 0.0f, c.stumble);
        EXPECT_EQ(mv().m_PlayerSlide > 0.0f, c.slide);
        EXPECT_EQ(player->inPipe, c.pipe);
        EXPECT_EQ(mv().m_PlayerJumpVelocity > 0.0f, c.spring);
        // The override is taken on a head-on hit even where the tag leads to a slide, a pipe or a
        // spring instead of a crash; among these rows HarmlessObstacle is the exception.
        const bool headOnObstacle = c.hitBoth && std::string(c.tag) != "HarmlessObstacle";
        EXPECT_EQ(player->deathAnim, headOnObstacle ? Anim::HIT_MOVING : Anim::SWIM);
        if (c.spring) {
            // A second spring within 0.5 s does nothing and does not harm.
            mv().m_PlayerJumpVelocity = 0.0f;
            // The jump velocity was zeroed just above, so a second launch would show.
            player->CheckFrontRayTran(obj->transform(), true, true);
            EXPECT_FLOAT_EQ(mv().m_PlayerJumpVelocity, 0.0f);
            EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
        }
        engine::World::Destroy(parent);
        Frames(1, kDt);
    }
}

// Both boxes stand 4 units ahead, and the cat gets 1.5 s to meet each. The second one, met without
// the shield, shows that such a box does stop the cat, so the first half does not pass merely
// because the box was missed.
TEST_F(CrashFlowTest, ShieldLetsTheCatRunThroughAnObstacle) {
    Running();
    TempData::InvincibilityTimeRemaining = 30.0f;
    runnertest::Box(cat() + Vector3(0, 0.5f, 4), Vector3(1));
    Frames(90, kDt);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running);
    TempData::InvincibilityTimeRemaining = 0.0f;
    runnertest::Box(cat() + Vector3(0, 0.5f, 4), Vector3(1));
    Frames(90, kDt);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
}

TEST_F(CrashFlowTest, CoinsAreTakenFromAboveOnTheGroundAndPulledByTheMagnet) {
    Running();
    TempData::GameState = GameState::Death;  // the runner stands still; the checks are driven by hand
    // From here the player has no coin manager. The coins below are built by hand, and a taken one
    // is recognised by IsActive turning false.
    player->CoinManager.reset();
    auto cell = std::make_shared<stCell>(Vector3(0, 0, 400), enCellDir::North, enCellType::Run, nullptr);
    auto coinAt = [&](const Vector3& at) {
        auto* c = engine::SceneObject::Create("Coin")->AddComponent<Coin>();
        c->m_ObjectTransform = c->transform();
        c->transform()->setPosition(at);
        c->Position = at;
        c->IsActive = true;
        cell->m_Coins.push_back(c);
        return c;
    };
    const Vector3 p(0, 1, 400);
    ASSERT_TRUE(player->IsOnGround());
    // One coin lies half a unit below the checked point and one half a unit above. On the ground
    // only the upper one is taken, so the count rises by 1; in the air the lower one goes too.
    Coin* low = coinAt(p + Vector3(0, -0.5f, 0));
    Coin* high = coinAt(p + Vector3(0, 0.5f, 0));
    const int coins = TempData::CoinsCollectedOnRun;
    player->CheckCoins(p, cell);
    EXPECT_TRUE(low->IsActive) << "on the ground a coin below the cat stays";
    EXPECT_FALSE(high->IsActive);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, coins + 1);
    mv().m_GroundHit = false;  // in the air
    player->CheckCoins(p, cell);
    EXPECT_FALSE(low->IsActive);

    // The magnet: 10 units a second toward the cat.
    cell->m_Coins.clear();
    TempData::MagnetTimeRemaining = 5.0f;
    Coin* far = coinAt(p + Vector3(0, 0, 2));
    // One frame at 10 units a second is 1/6 of a unit, so the coin comes from 2 to about 1.833
    // units away. CheckCoins is passed no time step, so a frame of known length is stepped first.
    Frames(1, 1.0f / 60.0f);
    player->CheckCoins(p, cell);
    EXPECT_NEAR(far->Position.z, p.z + 2.0f - 1.0f / 6.0f, 1e-4f);
}

// The magnet pulls coins and ring coins 10 units a second at any frame rate.
TEST_F(CrashFlowTest, TheMagnetsPullDoesNotDependOnTheFrameRate) {
    Running();
    TempData::GameState = GameState::Death;  // the runner stands still; the sweep is driven by hand
    TempData::MagnetTimeRemaining = 100.0f;
    const auto cell = TempData::PlayerCurrentCell;
    float ringPullAt60 = 0.0f;
    // 60 has to come first, because its ring pull is the yardstick for the other two rates.
    for (int fps : {60, 30, 20}) {
        SCOPED_TRACE(fps);
        const Vector3 at = cat();
        Coin* coin = coins->SpawnCoin(at + Vector3(0, 0, 6));
        cell->m_Coins.push_back(coin);
        auto ring = std::make_shared<CoinCircleGenerator>();
        ring->OnStart(cell, coins, 5, at + Vector3(0, 0.5f, 8));
        cell->m_CoinCircles.push_back(ring);
        const Vector3 ringCoin = ring->RingCoins()[0]->Position;
        // The count is a whole number at each rate, 18, 9 and 6 steps, so each round covers
        // exactly 0.3 s. That is 3 units of pull, which brings the coin from 6 units ahead to 3.
        for (int i = 0; i < fps * 3 / 10; ++i) {  // 0.3 s
            Frames(1, 1.0f / float(fps));
            player->UpdateCollisions(1.0f / float(fps));
        }
        EXPECT_NEAR(coin->Position.z, at.z + 3.0f, 1e-3f);
        const float ringPull = glm::distance(ring->RingCoins()[0]->Position, ringCoin);
        if (fps == 60) ringPullAt60 = ringPull;
        EXPECT_NEAR(ringPull, ringPullAt60, 1e-2f);
        // The coin and the ring are removed so that the next rate starts with only its own pair on
        // the cell.
        coins->DestroyCoin(coin, CoinDestroyReason::PLAYER_PICKUP);
        ring->Release();
        cell->m_Coins.clear();
        cell->m_CoinCircles.clear();
    }
}

TEST_F(CrashFlowTest, SprintRingsComeEveryNineTenthsOfASecondFarAhead) {
    Running();
    // The opening cells have no tile definition, and rings need one under the cat.
    auto tile = runtest::Tile("plain");
    for (auto& c : pellow->m_cells)
        if (!c->TileDefinition) c->TileDefinition = tile;
    TempData::CoinSprintTime = 100.0f;
    // Rings are gathered in track order, so a new one, laid far ahead, comes last.
    auto rings = [&] {
        std::vector<std::shared_ptr<CoinCircleGenerator>> all;
        for (auto& c : pellow->m_cells)
            for (auto& r : c->m_CoinCircles) all.push_back(r);
        return all;
    };
    const size_t before = rings().size();
    // The timer has to rise above 0.9 s, so 54 frames are not enough and the 55th makes the ring.
    // The timer then starts from 0, and the next ring takes another 55 frames.
    Frames(54, kDt);  // 0.9 s: not yet above
    EXPECT_EQ(rings().size(), before);
    Frames(1, kDt);
    auto now = rings();
    ASSERT_EQ(now.size(), before + 1);
    const float z = now.back()->GetRingPos().z;
    // Above a run speed of 0.425 a ring is laid 75 units ahead of the cat, otherwise 55.
    const float ahead = TempData::PlayerRunSpeed > 0.425f ? 75.0f : 55.0f;
    EXPECT_NEAR(z - TempData::PlayerPosition.z, ahead, 1e-3f) << "from this frame's position";
    Frames(55, kDt);
    EXPECT_EQ(rings().size(), before + 2);
    for (auto& r : rings()) EXPECT_LE(std::abs(r->GetRingPos().x), 1.5f);
}

// A ring is due, but with the cat on the last cell but one there is no cell two ahead to hold it; one
// cell further back the same call makes its ring.
TEST_F(CrashFlowTest, NoSprintRingWithoutACellToHoldIt) {
    Running();
    TempData::GameState = GameState::Death;  // the frame loop leaves the rings to this test
    TempData::CoinSprintTime = 100.0f;
    // The walk stops at the cell whose next but one is missing, which is the cell before the last.
    std::shared_ptr<stCell> lastButOne = pellow->m_cells.front();
    while (lastButOne->GetNextCell() && lastButOne->GetNextCell()->GetNextCell())
        lastButOne = lastButOne->GetNextCell();
    ASSERT_TRUE(lastButOne->GetNextCell());
    auto ringDueWithCatOn = [&](const std::shared_ptr<stCell>& cell) {
        TempData::PlayerCurrentCell = cell;
        cell->TileDefinition = runtest::Tile("plain");
        // 0.95 s is above the 0.9 s interval, so a ring is due at once. The timer returns to 0
        // even when no cell can hold the ring, so a skipped ring is not tried again on the next
        // frame.
        player->timeSinceLastCoin = 0.95f;
        player->CreateCoinRings();
        EXPECT_EQ(player->timeSinceLastCoin, 0.0f) << "the ring was due";
    };
    ringDueWithCatOn(lastButOne);
    // This case must come first: the ring made by the second call would be found here.
    EXPECT_EQ(engine::World::Find("CoinRing"), nullptr);
    ringDueWithCatOn(lastButOne->Previous());
    EXPECT_NE(engine::World::Find("CoinRing"), nullptr);
}

// The fresh cells of a revival lie where the old ones did: the first sweep after it
// must start where the cat now is, not at the crash point on the old chain.
TEST_F(CrashFlowTest, TheFirstSweepAfterARevivalStartsAtTheCat) {
    Running();
    // Runs on until the crash point lies well away from the start of the fresh track; the ASSERT
    // on z below guards that distance.
    RunUntil([&] { return CellIndex() >= 2 && TempData::PlayerTimer > 0.6f; }, kDt, 2000);
    const Vector3 crashedAt = cat();
    Crash();
    SecondsUntil("prompt");
    player->OnMenuResurrect();
    SecondsUntil("/white");
    ASSERT_EQ(player->currentPlayerState, PlayerState::Running);
    ASSERT_GT(crashedAt.z, 60.0f) << "away from the fresh first cell at the origin";
    // The coin lies at the crash point but is listed on the cat's new cell. A sweep that still
    // began at the old position would pass through it; one that begins at the cat does not reach
    // it.
    Coin* coin = coins->SpawnCoin(crashedAt + Vector3(0, 0.5f, 0));
    TempData::PlayerCurrentCell->m_Coins.push_back(coin);
    const int taken = TempData::CoinsCollectedOnRun;
    Frames(1, kDt);
    EXPECT_TRUE(coin->IsActive);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, taken);
}

TEST_F(CrashFlowTest, ADeathRocketRideRunsOverEmptyTrackAndEndsWithTheRun) {
    Running();
    TempData::ShouldDeathRocket = true;
    const auto crashCell = TempData::PlayerCurrentCell;
    Crash();
    ASSERT_EQ(player->currentPlayerState, PlayerState::DeathRocket);
    const auto& c = pellow->m_cells;
    const int at = CellIndex();
    ASSERT_GE(at, 0);
    // The check starts three cells ahead of the cat. The crash cell itself is only checked for
    // having lost its obstacles.
    for (size_t i = size_t(at) + 3; i < c.size(); ++i) {
        EXPECT_EQ(c[i]->TileDefinition, QVTile::StraightEmpty) << i;
        EXPECT_TRUE(c[i]->m_ObstacleList.empty()) << i;
    }
    EXPECT_TRUE(crashCell->m_ObstacleList.empty());

    Frames(180, kDt);  // 3 s into the ride: the speed factor climbs toward 4
    // Makes sure the ride has really sped up before it is cut short, so the checks at the end see
    // a reset and not a factor that had stayed at 1.
    ASSERT_GT(player->boostMult, 2.0f);
    // Leaving for the main menu during the ride: the next track and run are ordinary again.
    TempData::GameState = GameState::Pause;
    player->KillPlayer(true, nullptr, false);
    TempData::GameState = GameState::MainMenu;
    Frames(2, kDt);
    pellow->DestroyAllCells();
    // Emptied along with the cells, so that nothing listed during the ride goes into the new
    // track.
    TempData::TileSpawnList.clear();
    pellow->CreateCells();
    int ordinary = 0;
    for (auto& cell : pellow->m_cells)
        if (cell->TileDefinition && cell->TileDefinition != QVTile::StraightEmpty) ++ordinary;
    EXPECT_GT(ordinary, 0) << "the title track is not empty";
    StartRun();
    EXPECT_FLOAT_EQ(player->boostMult, 1.0f);
    Frames(1, kDt);
    EXPECT_NEAR(TempData::PlayerRunSpeed, 0.3f, 1e-3f);
}

// The crashes here come from running into boxes, not from calling Crash. Each gets up to 600
// frames, 10 s, to happen.
TEST_F(CrashFlowTest, ScriptedRunCrashReviveCrashEnd) {
    Running();
    auto* first = runnertest::Box(cat() + Vector3(0, 0.5f, 5), Vector3(1));
    RunUntil([&] { return player->currentPlayerState == PlayerState::Dead; }, kDt, 600);
    ASSERT_EQ(player->currentPlayerState, PlayerState::Dead);
    // The fresh cells of the revival start at the origin, where this box stands.
    engine::World::Destroy(first);
    SecondsUntil("prompt");
    player->OnMenuResurrect();
    SecondsUntil("/white");
    ASSERT_EQ(player->currentPlayerState, PlayerState::Running);
    Frames(120, kDt);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Running) << "the fresh cells are empty";
    runnertest::Box(cat() + Vector3(0, 0.5f, 5), Vector3(1));
    RunUntil([&] { return player->currentPlayerState == PlayerState::Dead; }, kDt, 600);
    ASSERT_EQ(player->currentPlayerState, PlayerState::Dead);
    // Without this the wait would end at once on the first prompt. The second crash ends the run,
    // which leaves 2 crashes and 1 revival.
    menus.clear();
    SecondsUntil("prompt");
    player->SendToDeathMenu();
    EXPECT_EQ(menus, "prompt;end;");
    EXPECT_EQ(TempData::GameState, GameState::Death);
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 2);
    EXPECT_EQ(GamePlayer::RevivalsThisProcess, 1);
}

}  // namespace
