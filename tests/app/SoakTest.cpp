// Long headless games launched from the loading scene, the bot steering and the player answering the
// menus by taps: no error, and the live objects, pooled objects, cells and resident memory stop
// growing after the first minutes. The normal suite plays fifteen minutes; GAME_SOAK_FRAMES sets the
// length (the asan build registers the full thirty minutes, label "soak").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Store.h"
#include "engine/platform/VideoAds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "run/PoolingManager.h"
#include "run/csPellow.h"
#include "run/runner/PlayerPowerups.h"
#include "services/RatePrompts.h"
#include "services/VideoRewardHelper.h"
#include "tests/app/HeadlessRun.h"
#include "tests/run/runner/RunnerScene.h"
#include "tools/bot/RunBot.h"

namespace {

struct Sample {
    int frame;
    size_t live, pooled, cells, coins;
    long residentKb;
};

int SoakFrames() {
    if (const char* s = std::getenv("GAME_SOAK_FRAMES"); s && *s) return std::max(3600, std::atoi(s));
    return 15 * 60 * 60;
}

// Growth is allowed while the track, pools and caches fill: the pools take in each tile and obstacle
// kind as a run first meets it, which takes a running run about ten minutes. The first half, at most ten.
int WarmUp(int frames) {
    return std::min(frames / 2, 10 * 60 * 60);
}

Sample Take(int frame) {
    size_t cells = csPellow::Instance ? csPellow::Instance->m_cells.size() : 0;
    size_t coins = 0;
    for (auto* m : engine::World::FindObjectsOfType<GameCoinManager>())
        coins += m->Coins.size() + m->InactiveCoins.size();
    return {frame,
            engine::World::LiveObjectCount(),
            PoolingManager::TotalPooled(),
            cells,
            coins,
            headless::ResidentKb()};
}

// Under AddressSanitizer freed memory waits in a quarantine (256 MB unless limited), so resident memory
// only says something once the quarantine is kept small, as the long soak's registration does.
bool ResidentMemoryTells() {
#if defined(__SANITIZE_ADDRESS__)
    const char* o = std::getenv("ASAN_OPTIONS");
    return o && std::string(o).find("quarantine_size_mb") != std::string::npos;
#else
    return true;
#endif
}

void ExpectBounded(const std::vector<Sample>& samples, int warmUp) {
    ASSERT_FALSE(samples.empty());
    Sample warm{0, 0, 0, 0, 0, 0};
    for (const Sample& s : samples)
        if (s.frame <= warmUp) {
            warm.live = std::max(warm.live, s.live);
            warm.pooled = std::max(warm.pooled, s.pooled);
            warm.cells = std::max(warm.cells, s.cells);
            warm.coins = std::max(warm.coins, s.coins);
            warm.residentKb = std::max(warm.residentKb, s.residentKb);
        }
    for (const Sample& s : samples) {
        if (s.frame <= warmUp) continue;
        // A little headroom for what comes and goes (a power-up's effects, a truck on the road).
        EXPECT_LE(s.live, warm.live + warm.live / 10 + 16) << "live objects at frame " << s.frame;
        EXPECT_LE(s.pooled, warm.pooled + warm.pooled / 10 + 16) << "pooled objects at frame " << s.frame;
        // How many cells a segment adds depends on its tiles: a cell or two more is not growth.
        EXPECT_LE(s.cells, warm.cells + 2) << "cells at frame " << s.frame;
        EXPECT_LE(s.coins, warm.coins) << "coins at frame " << s.frame;
        if (ResidentMemoryTells()) {
            EXPECT_LE(s.residentKb, warm.residentKb + 16 * 1024) << "resident memory at frame " << s.frame;
        }
    }
}

void ExpectNoException(const engine::LogCapture& log) {
    for (const auto& line : log.lines()) EXPECT_NE(line.type, engine::LogType::Exception) << line.message;
}

// Launches the game from its loading scene and plays it: the player taps to play on the title and,
// where a run stops, answers by taps as a player would. With the bot, it steers each run for
// `steer(run)` seconds (negative: the whole run), then lets the cat crash. At every sample the runner
// is running and has come farther since the last one, unless the player is answering.
struct GameSoak {
    std::vector<Sample> samples;
    headless::PlayerAnswers player;
    std::function<float(int run)> steer = [](int) { return -1.0f; };
    bool online = false;  // headless games are offline unless told
    int answering = 0;    // samples taken while the player answered
    int running = 0;      // samples of a running run farther on than the sample before
    void Play(bool bot, int frames) {
        int lastDistance = -1;
        bool answered = true;  // since the last sample
        float runSeconds = 0.0f;
        int lastRestarts = 0;
        headless::RunSetup setup{2026, 60, "", bot, "Loading", false};
        if (online) setup.settings = {{"net.offline", "false"}};
        headless::Play(setup, frames, [&](int f) {
            const bool busy = player.Step(f, 1.0f / 60.0f);
            answered = answered || busy;
            if (player.restarts != lastRestarts) runSeconds = 0.0f;
            lastRestarts = player.restarts;
            if (!busy) runSeconds += 1.0f / 60.0f;
            if (bot) {
                // The bot's strokes stay off the menus; it lets go once the run has gone on long enough.
                const float steerFor = steer(player.restarts);
                if (auto* b = engine::World::FindObjectOfType<bot::RunBot>())
                    b->setEnabled(!busy && (steerFor < 0.0f || runSeconds < steerFor));
            }
            if (f % 600 != 0) return;
            samples.push_back(Take(f));
            if (busy) {
                ++answering;
                return;
            }
            GamePlayer* runner = GamePlayer::m_GamePlayer.get();
            ASSERT_TRUE(runner);
            ASSERT_EQ(runner->currentPlayerState, PlayerState::Running) << "frame " << f;
            // Ten seconds of running since the last sample, without a crash between: farther on.
            if (!answered) {
                ASSERT_GT(TempData::DistanceThisRun, lastDistance)
                    << "still running on at " << player.Describe(f);
                ++running;
            }
            lastDistance = TempData::DistanceThisRun;
            answered = false;
        });
    }
};

size_t LinesWith(const engine::LogCapture& log, const std::string& text) {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&](const auto& line) { return line.message.find(text) != std::string::npos; });
}

// Every tap the player made found its item, and the player was never left without an answer.
void ExpectThePlayerGotOn(const GameSoak& soak, const engine::LogCapture& log) {
    EXPECT_EQ(LinesWith(log, "InputScript:"), 0u) << "a tap found nothing to tap";
    EXPECT_EQ(soak.player.stuck, "") << "the player found nothing to answer with";
}

// One run, the bot steering all the way: the track, pools and caches along a long run, with the HUD
// and the services of the game scene live.
TEST(Soak, TheGameSceneWithTheBotStaysBounded) {
    const int frames = SoakFrames();
    engine::LogCapture log;
    GameSoak soak;
    soak.Play(true, frames);
    EXPECT_LE(soak.answering, 1) << "the bot keeps the cat running";
    RecordProperty("distance", TempData::DistanceThisRun);
    ExpectBounded(soak.samples, WarmUp(frames));
    ExpectNoException(log);
    ExpectThePlayerGotOn(soak, log);
}

// Run after run as a player plays them: the bot steers a long first run, then shorter ones, and
// lets the cat crash; the player answers the revive offers (free, by video, for gems, or the
// countdown), the adverts, the rating prompt, the gift boxes and the run end, buys a gift box in the
// shop now and then, and plays again through character select. The adverts, rewarded videos, store
// and reminders are live all along.
TEST(Soak, RunAfterRunWithTheMenusAndServicesAnsweredByTapsStaysBounded) {
    const int frames = SoakFrames();
    engine::LogCapture log;
    GameSoak soak;
    // Four minutes for the first run, then a minute and a half and half a minute in turn (shorter
    // in a shorter soak).
    const float first = std::min(240.0f, frames / 60.0f / 4.0f);
    soak.steer = [first](int run) { return run == 0 ? first : run % 2 ? first * 3.0f / 8.0f : first / 8.0f; };
    // Online, as most players are: no advert, level or consent host is set here, so nothing is fetched.
    soak.online = true;
    soak.Play(true, frames);
    const headless::PlayerAnswers& p = soak.player;
    RecordProperty("runs", p.restarts + 1);
    RecordProperty("revives", p.revives + p.videoRevives);
    RecordProperty("interstitials", p.interstitialsClosed);
    RecordProperty("videos", p.videosWatched);
    RecordProperty("gift_boxes", p.giftBoxes);
    RecordProperty("ratings", p.ratings);
    RecordProperty("shop_visits", p.shopVisits);
    RecordProperty("boxes_bought", p.boxesBought);
    RecordProperty("taps", p.taps);
    RecordProperty("running_samples", soak.running);
    RecordProperty("samples", static_cast<int>(soak.samples.size()));
    RecordProperty("longest_answer_s", static_cast<int>(p.longestAnswer));
    RecordProperty("reminders_set",
                   static_cast<int>(LinesWith(log, "NotificationManager:/ Notification Set")));
    ExpectThePlayerGotOn(soak, log);
    ExpectNoException(log);
    // One run after another, each ended at the run-end menu and played again from it.
    EXPECT_GE(p.restarts, frames / (60 * 60 * 3)) << "runs played";
    EXPECT_EQ(p.runsPaid, p.restarts) << "every run's coins collected or multiplied";
    EXPECT_GT(p.revives, 0) << "revives bought";
    EXPECT_GT(p.videoRevives, 0) << "revives by video";
    // The rating prompt comes at the third run end, once.
    EXPECT_EQ(p.ratings, p.restarts >= 2 ? 1 : 0) << "the rating prompt answered";
    // Gift boxes bought in the shop when the coins allowed (they do within the first quarter of an
    // hour), each reached by scrolling the shop's list, and opened.
    EXPECT_EQ(p.boxesBought, p.shopVisits) << "the shop's gift box within reach";
    if (frames >= 15 * 60 * 60) {
        EXPECT_GT(p.shopVisits, 0);
    }
    EXPECT_GE(p.giftBoxes, p.boxesBought) << "and opened";
    // The services live: interstitials shown at run ends and closed by the player, the rewarded
    // videos played to the end, the store's catalogue on sale, reminders set while the game lost
    // its focus to an advert and taken back when it came back.
    EXPECT_GT(p.interstitialsClosed, 0);
    EXPECT_FALSE(engine::DisplayAds::StandIn().interstitialShowing());
    EXPECT_GE(p.videosWatched, p.videoRevives);
    EXPECT_TRUE(engine::VideoAds::StandIn().isInitialized());
    EXPECT_TRUE(engine::Store::StandIn().isInitialized());
    EXPECT_FALSE(engine::Store::StandIn().products().empty());
    EXPECT_GT(LinesWith(log, "NotificationManager:/ Notification Set"), 0u) << "reminders set on focus loss";
    EXPECT_FALSE(engine::Notifications::StandIn().cancelled().empty()) << "and cancelled on return";
    // What was measured is a game being played: a good share of the samples see a run under way and
    // farther on than ten seconds before.
    EXPECT_GE(soak.running, static_cast<int>(soak.samples.size()) / 3);
    ExpectBounded(soak.samples, WarmUp(frames));
}

// Without the bot the cat crashes soon: the player answers the prompt and runs again, and again.
TEST(Soak, WhereARunStopsThePlayerAnswersAndRunsOn) {
    engine::LogCapture log;
    GameSoak soak;
    soak.Play(false, 3 * 60 * 60);
    EXPECT_GT(soak.player.revives + soak.player.restarts, 1);
    EXPECT_GT(GamePlayer::CrashesThisProcess, 1);
    ExpectNoException(log);
    ExpectThePlayerGotOn(soak, log);
}

// The game scene dresses the runner: a shield bubble on the cat that the shield power-up shows through
// its material's "_Alpha", the trail, the coin sparkle, the water splashes, the revival smoke and the
// backdrop.
TEST(GameScene, TheRunnerWearsItsShieldAndHasItsEffects) {
    bool checked = false;
    headless::Play({2026, 60, "", true}, 120, [&](int f) {
        if (f != 120) return;
        checked = true;
        GamePlayer* runner = GamePlayer::m_GamePlayer.get();
        ASSERT_TRUE(runner && runner->PlayerTransform);
        EXPECT_TRUE(runner->trailEmmiter);
        EXPECT_TRUE(runner->CoinParticles);
        EXPECT_EQ(runner->SplashParticles.size(), 2u);
        EXPECT_TRUE(runner->m_Smoke);
        EXPECT_TRUE(runner->backPlane);
        engine::Transform* shield = runner->PlayerTransform->Find("Shield");
        ASSERT_TRUE(shield) << "a shield bubble on the cat";
        auto* bubble = shield->sceneObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_TRUE(bubble && bubble->sharedMaterial());
        EXPECT_FLOAT_EQ(bubble->sharedMaterial()->GetFloat("_Alpha"), 0.0f) << "hidden without the shield";
        runner->playerPowerups->StartShield();
        EXPECT_FLOAT_EQ(bubble->sharedMaterial()->GetFloat("_Alpha"), 0.9f);
    });
    EXPECT_TRUE(checked);
}

// The run-end menu holds the scene's rating prompt (shown on the third run end, closed by the back
// key) and the rewarded video's result box (closed first by the back key), from the scene's build on.
TEST(GameScene, TheRunEndMenuHoldsTheRatingPromptAndTheVideoResultBox) {
    bool checked = false;
    headless::Play({2026, 60, "", false}, 2, [&](int f) {
        if (f != 2) return;
        checked = true;
        MenuDeath* death = NMenuManager::Manager ? NMenuManager::Manager->GetDeathMenu() : nullptr;
        ASSERT_TRUE(death);
        auto* prompt = engine::World::FindObjectOfType<Rate1>(true);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(death->Rate1, prompt->sceneObject());
        EXPECT_EQ(death->rate2, prompt->rate2);
        EXPECT_TRUE(death->rate2);
        ASSERT_TRUE(VideoRewardHelper::Instance());
        EXPECT_EQ(death->videoWatchedObject, VideoRewardHelper::Instance()->videoWatchedObject.get());
        EXPECT_TRUE(death->videoWatchedObject);
    });
    EXPECT_TRUE(checked);
}

// The runner on the chain of cells, steered by the bot round obstacles that come back every cell.
class RunnerSoak : public runnertest::RunnerScene {};

TEST_F(RunnerSoak, TheBotKeepsTheRunnerGoingAlongTheTrackWithCellsPoolsAndMemoryBounded) {
    const int frames = SoakFrames();
    engine::LogCapture log;
    engine::Screen::SetSize(640, 960);
    engine::Random::Seed(2026);
    StartRun();
    bot::Attach();
    std::vector<Sample> samples;
    int lastDistance = 0;
    for (int f = 1; f <= frames; ++f) {
        test::StepFrames(1, 1.0f / 60.0f);
        if (f % 600 != 0) continue;
        samples.push_back(Take(f));
        ASSERT_EQ(player->currentPlayerState, PlayerState::Running) << "frame " << f;
        ASSERT_GT(TempData::DistanceThisRun, lastDistance) << "still running on at frame " << f;
        lastDistance = TempData::DistanceThisRun;
    }
    RecordProperty("distance", lastDistance);
    RecordProperty("live_objects", static_cast<int>(samples.back().live));
    RecordProperty("pooled", static_cast<int>(samples.back().pooled));
    RecordProperty("cells", static_cast<int>(samples.back().cells));
    ExpectBounded(samples, WarmUp(frames));
    ExpectNoException(log);
}

}  // namespace
