/*
 * Checks the timers and pickups of PlayerPowerups without a running game: coin sprint, shield,
 * magnet, score multiplier, double jump and the daily letter. Time enters through UpdatePowerups
 * with a chosen step, and the cat's place through UpdatePowerUpCollisions, so no frame loop is
 * needed. The two share TempData, which holds the timers and the current cell; a pickup is met
 * through that cell's PowerUps list and leaves it when taken. Saved upgrade levels set how long an
 * effect lasts.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "player/DailyTaskManager.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/runner/PlayerPowerups.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

class PowerupsTest : public testing::Test {
protected:
    // The pool manager is created first because Put takes its objects from it. The cell has to be
    // the current one in TempData, as the collision call is given only a position.
    void SetUp() override {
        engine::SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        material = std::make_shared<engine::Material>();
        auto* cat = engine::SceneObject::Create("Cat");
        magnet = cat->AddComponent<MagnetController>();
        helmet = engine::SceneObject::Create("Helmet");
        magnet->Setup(helmet, nullptr);
        pickupTemplate = engine::SceneObject::CreateTemplate("Pickup");
        cell = std::make_shared<stCell>(Vector3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr);
        TempData::PlayerCurrentCell = cell;
        powerups.Start(magnet, material);
    }
    std::shared_ptr<PowerUpObject> Put(PowerUpType type, const Vector3& at) {
        auto p = std::make_shared<PowerUpObject>(PoolingManager::Create(pickupTemplate, at), type);
        cell->PowerUps.push_back(p);
        return p;
    }
    // Steps the timers by dt, n times.
    void Tick(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) powerups.UpdatePowerups(dt);
    }

    PlayerPowerups powerups;
    std::shared_ptr<engine::Material> material;
    MagnetController* magnet = nullptr;
    engine::SceneObject* helmet = nullptr;
    engine::SceneObject* pickupTemplate = nullptr;
    std::shared_ptr<stCell> cell;
};

TEST_F(PowerupsTest, CoinSprintThresholdsClimbAndTheCountClearsAfterTheTail) {
    SaveData::SetCompletedTutorial(true);
    SaveData::SetCoinBoost(0);  // 11 s
    ASSERT_EQ(TempData::CoinSprintValue, 200);
    // Each sprint raises the next threshold from 200 to 500, 800 and 1200, where it stays; the
    // repeated 1200s check that cap.
    const int next[] = {500, 800, 1200, 1200, 1200};
    for (int expected : next) {
        TempData::CoinSprint = TempData::CoinSprintValue;
        Tick(0.1f);
        ASSERT_TRUE(TempData::CoinSprintEnabled);
        EXPECT_EQ(TempData::CoinSprintValue, expected);
        // The tick that starts the sprint takes nothing off its time, so the full 11 s are still
        // there.
        EXPECT_FLOAT_EQ(TempData::CoinSprintTime, 11.0f);
        // Reaching the new threshold during the sprint, tail included, starts nothing.
        TempData::CoinSprint = 5000;
        Tick(0.5f, 25);  // 12.5 s: past the nominal time, inside the 2 s tail
        EXPECT_TRUE(TempData::CoinSprintEnabled);
        EXPECT_EQ(TempData::CoinSprintValue, expected);
        // 12.5 + 0.5 = 13 s, the 11 s plus the 2 s tail. The count is cleared at this point, so
        // the 5000 coins from the sprint do not start the next one.
        Tick(0.5f);
        EXPECT_FALSE(TempData::CoinSprintEnabled);
        EXPECT_EQ(TempData::CoinSprint, 0);
    }
    EXPECT_FALSE(TempData::ShowEndTutorial);
}

TEST_F(PowerupsTest, FirstSprintEndBeforeTheTutorialIsDoneCompletesIt) {
    SaveData::SetCompletedTutorial(false);
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    TempData::CoinSprint = 200;
    Tick(0.1f);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default);
    // The start of the sprint has already put the theme back to Default. It is set to Tutorial
    // again so that the end can be seen to do the same.
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    Tick(1.0f, 14);
    EXPECT_TRUE(TempData::ShowEndTutorial);
    EXPECT_TRUE(SaveData::CompletedTutorial());
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default);
}

TEST_F(PowerupsTest, ShieldBlinksInItsLastSecondThenCoolsDown) {
    powerups.StartShield();
    EXPECT_FLOAT_EQ(TempData::InvincibilityTimeRemaining, 30.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.9f);
    struct Case {
        float left, alpha;
    };
    for (Case c : {Case{0.99f, 0.0f}, Case{0.5f, 1.0f}, Case{0.05f, 1.0f}}) {
        // Set 0.001 s too high so that the tick lands on the listed time, for example 0.501 -
        // 0.001 = 0.5.
        TempData::InvincibilityTimeRemaining = c.left + 0.001f;
        Tick(0.001f);
        EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), c.alpha) << c.left;
    }
    // From 0.05 s this tick goes past zero: the shield ends and the cooldown starts at its full 5
    // s in the same step.
    Tick(0.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.0f);
    EXPECT_FLOAT_EQ(TempData::InvincibilityCooldown, 5.0f);
    Tick(1.0f, 4);
    EXPECT_NEAR(TempData::InvincibilityCooldown, 1.0f, 1e-4f);
    Tick(1.0f);
    EXPECT_LE(TempData::InvincibilityCooldown, 0.0f);
}

TEST_F(PowerupsTest, PickupsStartTheirTimersWhichRestartRatherThanAdd) {
    SaveData::SetMagnet(2);       // 15 s
    SaveData::SetDoubleScore(1);  // 12 s
    SaveData::SetDoubleJump(0);   // 10 s
    // At rank 1 the multiplier is 1 without the pickup and 2 with it.
    Mission::CurrentRank = 1;
    Put(PowerUpType::Magnet, Vector3(0, 1, 40));
    powerups.UpdatePowerUpCollisions(Vector3(0, 0.5f, 40));
    EXPECT_FLOAT_EQ(TempData::MagnetTimeRemaining, 15.0f);
    EXPECT_TRUE(helmet->activeSelf());
    // 5 s leave 10 of the 15. The second magnet brings the timer back to 15, not to 25.
    Tick(5.0f);
    Put(PowerUpType::Magnet, Vector3(0, 1, 41));
    powerups.UpdatePowerUpCollisions(Vector3(0, 0.5f, 41));
    EXPECT_FLOAT_EQ(TempData::MagnetTimeRemaining, 15.0f);

    Put(PowerUpType::ScoreMultiplier, Vector3(0, 1, 42));
    Put(PowerUpType::DoubleJump, Vector3(0.2f, 1, 42.2f));
    // The second pickup is 0.2 off in x and z, still within reach, so one call takes both.
    // Removing the first from the list must not make the loop skip the second.
    powerups.UpdatePowerUpCollisions(Vector3(0, 0.5f, 42));
    EXPECT_EQ(TempData::ScoreMultiplier(), 2);
    EXPECT_FLOAT_EQ(TempData::ScoreMultiplierTimeRemaining, 12.0f);
    EXPECT_FLOAT_EQ(TempData::DoubleJumpTimeRemaining, 10.0f);
    EXPECT_TRUE(powerups.CanDoubleJump);
    EXPECT_EQ(TempData::PowerupsCollected, 4);
    EXPECT_TRUE(cell->PowerUps.empty());

    // Everything runs out; the effects end with their timers.
    Tick(0.5f, 31);
    EXPECT_FALSE(helmet->activeSelf());
    EXPECT_FALSE(powerups.CanDoubleJump);
    EXPECT_EQ(TempData::ScoreMultiplier(), 1);
}

TEST_F(PowerupsTest, ReachOfAPickup) {
    struct Case {
        Vector3 offset;
        bool picked;
    };
    // The limits are strict: less than 0.5 along x or z, and less than 1 in height, above or
    // below.
    const Case cases[] = {
        {Vector3(0.5f, 0, 0), false}, {Vector3(0.49f, 0, 0), true}, {Vector3(0, 0, -0.5f), false},
        {Vector3(0, 0.99f, 0), true}, {Vector3(0, 1.0f, 0), false}, {Vector3(0, -0.99f, 0), true},
    };
    for (const Case& c : cases) {
        // A pickup missed in the round before would still be listed and spoil the check for an
        // empty cell.
        cell->PowerUps.clear();
        Put(PowerUpType::DoubleJump, Vector3(0, 1, 40) + c.offset);
        powerups.UpdatePowerUpCollisions(Vector3(0, 1, 40));
        EXPECT_EQ(cell->PowerUps.empty(), c.picked) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
}

TEST_F(PowerupsTest, LetterPickupAwardsTheDailyLetterAndFreesItsObject) {
    auto* daily = engine::SceneObject::Create("Daily")->AddComponent<DailyTaskManager>();
    daily->LetterPrefab = engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Letter"));
    daily->SpawnLetter(cell, Vector3(0, 0, 45));
    ASSERT_EQ(cell->PowerUps.size(), 1u);
    // Kept here because the pickup clears the static LetterObject.
    auto letter = DailyTaskManager::LetterObject;
    powerups.UpdatePowerUpCollisions(Vector3(0, 0.5f, 45));
    EXPECT_TRUE(cell->PowerUps.empty());
    EXPECT_EQ(daily->GetNumLettersCollected(), 1);
    EXPECT_FALSE(DailyTaskManager::LetterObject);
    EXPECT_FALSE(letter->gameObject()->activeSelf());
    // The pool hands the same object out again exactly once.
    daily->SpawnLetter(cell, Vector3(0, 0, 50));
    EXPECT_EQ(DailyTaskManager::LetterObject, letter);
    // One object serves both spawns, so the pool still counts a single one for this prefab.
    EXPECT_EQ(PoolingManager::PoolSize(daily->LetterPrefab.get()), 1u);
}

}  // namespace
