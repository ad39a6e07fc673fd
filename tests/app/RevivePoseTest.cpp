// The cat after every way back into a run, in whole headless games answered by taps: from the first
// frame it stands on its feet over its shadow and plays its run clip.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/platform/VideoAds.h"
#include "menus/MenuResurrection.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"
#include "services/PluginInterface.h"
#include "tests/app/HeadlessRun.h"

namespace {

using engine::Vector3;

bool StepUntil(headless::Game& game, const std::function<bool()>& done, int limit = 60 * 60) {
    for (int i = 0; i < limit && !done(); ++i) game.Step();
    return done();
}

GamePlayer* Runner() {
    return GamePlayer::m_GamePlayer.get();
}
bool BackInTheRun() {
    GamePlayer* p = Runner();
    return p && TempData::GameState == GameState::Playing && p->currentPlayerState == PlayerState::Running &&
           !p->m_IsInResurrectionMenu && p->PlayerTransform;
}

// The cat as the player sees it: its body upright and above its shadow, the run clip playing.
testing::AssertionResult StandsAndRuns() {
    GamePlayer* p = Runner();
    engine::Transform* body = p->PlayerTransform->Find("Rig/Body");
    if (!body) return testing::AssertionFailure() << "the cat model has no Rig/Body";
    const float upright = engine::math::Dot(body->up(), Vector3(0.0f, 1.0f, 0.0f));
    const Vector3 centre = body->TransformPoint(Vector3(0.0f, 0.45f, 0.0f));  // the middle of its body
    engine::SceneObject* shadow = p->m_PlayerShadow.get();
    if (!shadow || !shadow->activeInHierarchy()) return testing::AssertionFailure() << "no shadow";
    const Vector3 s = shadow->transform()->position();
    const float offShadow = std::hypot(centre.x - s.x, centre.z - s.z);
    const bool running = p->playerAnim->animation()->IsPlaying(PlayerAnimation::RUN);
    if (upright > 0.99f && offShadow < 0.1f && running) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "upright " << upright << " (1 standing), body " << offShadow << " off its shadow, run clip "
           << (running ? "playing" : "not playing");
}

// A wall a few steps ahead in the cat's lane, which it runs into head-on (the crash clip plays: water
// or an obstacle with a clip of its own could play another), then the revive offer. A revived cat is
// protected for the rest of its cell: the wall waits for the next one.
void CrashAndWaitForTheOffer(headless::Game& game) {
    ASSERT_TRUE(StepUntil(game, [] { return BackInTheRun() && !TempData::IsResurrectionActive; }));
    const Vector3 cat = Runner()->PlayerTransform->position();
    auto* wall = engine::SceneObject::Create("Wall");
    wall->transform()->setPosition(cat + Vector3(0.0f, 0.75f, 4.0f));
    wall->AddComponent<engine::BoxCollider>()->setSize(Vector3(1.0f, 1.5f, 0.3f));
    ASSERT_TRUE(StepUntil(game, [] { return Runner()->m_IsInResurrectionMenu; })) << "the cat runs into it";
    EXPECT_EQ(Runner()->deathAnim, KDObstacleDefinition::AnimationType::DEFAULT) << "it ran into the wall";
    engine::World::Destroy(wall);
    game.Step(40);  // the offer scales in
}

// The tap that takes the revive, then the first frames of the run again.
void ReviveBy(headless::Game& game, const std::string& button, const char* way) {
    SCOPED_TRACE(way);
    game.Tap(button);
    ASSERT_TRUE(StepUntil(game, BackInTheRun, 60 * 20)) << "revived";
    EXPECT_TRUE(StandsAndRuns()) << "at once";
    game.Step(30);
    EXPECT_TRUE(StandsAndRuns()) << "half a second on";
}

TEST(RevivePose, AfterTheFreeReviveAndARevivePaidWithGems) {
    headless::Game game(false, [] {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(false);  // the first revive ever is free
    });
    CrashAndWaitForTheOffer(game);
    ReviveBy(game, "ButtonSaveMeBig", "free revive");
    ASSERT_EQ(TempData::BoughtResurrectionsThisRun, 1);
    const int gems = SaveData::Gems();
    CrashAndWaitForTheOffer(game);
    ReviveBy(game, "ButtonSaveMeBig", "revive for 2 gems");
    EXPECT_EQ(SaveData::Gems(), gems - 2);
}

TEST(RevivePose, AfterAReviveByVideoTheDeathRocketsEndAndARestartInPlace) {
    headless::Game game(false, [] {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(true);
    });
    engine::Settings::Set("net.offline", "false");  // a video needs a connection
    PluginInterface::VendraAdsInstance();
    engine::VideoAds::StandIn().SetNextResult(engine::ShowResult::Finished);
    CrashAndWaitForTheOffer(game);
    ReviveBy(game, "ButtonWatchVid", "revive by video");
    engine::Settings::Set("net.offline", "true");

    // A death rocket armed from the HUD: the crash starts a ride, and at its end the cat comes down
    // and is revived.
    TempData::ShouldDeathRocket = true;
    CrashAndWaitForTheOffer(game);
    ASSERT_FALSE(TempData::ShouldDeathRocket) << "the crash started the ride";
    ReviveBy(game, "ButtonSaveMeBig", "the death rocket's end");

    // Restarting in place builds the runner again on fresh cells.
    NMenuManager::Manager->RestartGame();
    game.Step();
    ASSERT_TRUE(BackInTheRun());
    EXPECT_TRUE(StandsAndRuns()) << "restarted in place";
    game.Step(90);
    EXPECT_TRUE(StandsAndRuns()) << "restarted in place, a second and a half on";
}

}  // namespace
