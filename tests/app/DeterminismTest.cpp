// Same seed, frame rate and input: the same run, bit for bit. The fingerprints below are the game's
// current behaviour; a change that alters play changes them, and must put the new value here on purpose.
#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/app/HeadlessRun.h"
#include "tests/run/runner/RunnerScene.h"

namespace {

const char* kIdle = "";
// Lane changes both ways, a jump, a slide and a double tap, then the same again faster.
const char* kSwipes =
    "120 swipe left\n200 swipe right\n260 swipe up\n330 swipe down\n400 swipe right\n450 doubletap 320 480\n"
    "520 swipe left\n530 swipe left\n545 swipe up\n560 swipe down\n";

struct Golden {
    const char* name;
    const char* script;
    int fps;
    uint64_t seed;
    uint64_t fingerprint;
};

// Twenty seconds of play at each frame rate. The run with seed 777 picks up a power-up since the
// power-ups stand at the coins' height.
const std::vector<Golden> kGoldens = {
    {"idle at 60", kIdle, 60, 12345, 0x2e9381d959e342dbull},
    {"idle at 30", kIdle, 30, 12345, 0xdb839f290b57e99dull},
    {"swipes at 60", kSwipes, 60, 12345, 0x333d4d36571cb27full},
    {"swipes at 30", kSwipes, 30, 12345, 0x536c886c7b32bc84ull},
    {"swipes at 60, another seed", kSwipes, 60, 777, 0x12d38b69d75e2541ull},
};

TEST(Determinism, SeededScriptedRunsRepeatBitForBitAndMatchTheirFingerprints) {
    for (const Golden& g : kGoldens) {
        headless::RunSetup setup{g.seed, g.fps, g.script, false};
        int frames = 20 * g.fps;
        headless::Outcome a = headless::Play(setup, frames);
        test::ResetAll();
        headless::Outcome b = headless::Play(setup, frames);
        test::ResetAll();
        EXPECT_EQ(a.score, b.score) << g.name;
        EXPECT_EQ(a.distance, b.distance) << g.name;
        EXPECT_EQ(a.coins, b.coins) << g.name;
        EXPECT_EQ(a.position, b.position) << g.name;
        EXPECT_EQ(a.cellsVisited, b.cellsVisited) << g.name;
        EXPECT_EQ(a.cellPath, b.cellPath) << g.name;
        EXPECT_EQ(a.draws, b.draws) << g.name;
        EXPECT_EQ(a.nextDraw, b.nextDraw) << g.name;
        EXPECT_EQ(a.Fingerprint(), g.fingerprint)
            << g.name << ": play changed; if on purpose, its fingerprint is now 0x" << std::hex
            << a.Fingerprint() << std::dec << " (score " << a.score << ", distance " << a.distance
            << ", coins " << a.coins << ", cells " << a.cellsVisited << ", draws " << a.draws << ")";
    }
}

TEST(Determinism, TheBotsRunRepeatsToo) {
    headless::RunSetup setup{4242, 60, "", true};
    bool running = false;
    auto watch = [&](int) {
        GamePlayer* runner = GamePlayer::m_GamePlayer.get();
        running = runner && runner->currentPlayerState == PlayerState::Running;
    };
    headless::Outcome a = headless::Play(setup, 1800, watch);
    // What is compared is a run under way, not one stalled at the revival prompt.
    EXPECT_TRUE(running);
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 0);
    EXPECT_GE(a.distance, 200);
    test::ResetAll();
    headless::Outcome b = headless::Play(setup, 1800);
    EXPECT_EQ(a.Fingerprint(), b.Fingerprint());
    EXPECT_EQ(a.Fingerprint(), 0xce6b4aa468a34158ull)
        << "play changed; if on purpose, its fingerprint is now 0x" << std::hex << a.Fingerprint() << std::dec
        << " (distance " << a.distance << ")";
}

// A game as a player plays it, without the bot: launched from the loading scene, online, on a fixed
// date (the reminders and the daily offers read the clock); the title tapped, crashes, the free
// revive, a revive by video, revives for gems, the countdown given up, run ends with their
// interstitials and coins, and play again through character select, all by taps. What it hashes:
// the play, every change of game state and top menu with its frame, and what the player was left with.
struct PlayedGame {
    headless::Outcome out;
    uint64_t flow = 0;
    int revives = 0, videoRevives = 0, restarts = 0, interstitials = 0, videos = 0, taps = 0;
    int bank = 0, gems = 0;
    uint64_t Fingerprint() const {
        headless::Hash h;
        h.Add(out.Fingerprint()), h.Add(flow), h.Add(revives), h.Add(videoRevives), h.Add(restarts),
            h.Add(interstitials), h.Add(videos), h.Add(taps), h.Add(bank), h.Add(gems);
        return h.value();
    }
};

PlayedGame PlayThroughTheMenus(int frames) {
    engine::Time::SetClock([] { return std::chrono::system_clock::from_time_t(1781524800); });  // 2026-06-15
    headless::RunSetup setup{2026, 60, "", false, "Loading", false, {{"net.offline", "false"}}};
    headless::PlayerAnswers player;
    headless::Hash flow;
    GameState lastState = GameState::MainMenu;
    std::string lastTop;
    PlayedGame p;
    p.out = headless::Play(setup, frames, [&](int f) {
        player.Step(f, 1.0f / 60.0f);
        IMenu* top = NMenuManager::Manager ? NMenuManager::Manager->Top() : nullptr;
        std::string name = top ? top->sceneObject()->name() : "";
        if (TempData::GameState != lastState || name != lastTop) {
            lastState = TempData::GameState, lastTop = name;
            flow.Add(f), flow.Add(lastState);
            for (char c : name) flow.Add(c);
        }
        if (f == frames) p.bank = SaveData::Coins(), p.gems = SaveData::Gems();
    });
    p.flow = flow.value();
    p.revives = player.revives, p.videoRevives = player.videoRevives, p.restarts = player.restarts;
    p.interstitials = player.interstitialsClosed, p.videos = player.videosWatched, p.taps = player.taps;
    test::ResetAll();
    return p;
}

TEST(Determinism, AGamePlayedByTapsThroughTheMenusAndServicesRepeatsAndMatchesItsFingerprint) {
    const int frames = 120 * 60;
    PlayedGame a = PlayThroughTheMenus(frames);
    PlayedGame b = PlayThroughTheMenus(frames);
    // The flows it must go through to say something.
    EXPECT_GE(a.revives, 1) << "the free revive, or one for gems";
    EXPECT_GE(a.videoRevives, 1);
    EXPECT_GE(a.restarts, 1) << "a run end, then a new run";
    EXPECT_GE(a.interstitials, 1);
    EXPECT_EQ(a.out.Fingerprint(), b.out.Fingerprint()) << "the play differs";
    EXPECT_EQ(a.flow, b.flow) << "the menus came and went differently";
    EXPECT_EQ(a.Fingerprint(), b.Fingerprint());
    EXPECT_EQ(a.Fingerprint(), 0x2f20b9017b09c3adull)
        << "play or the menus' flow changed; if on purpose, its fingerprint is now 0x" << std::hex
        << a.Fingerprint() << std::dec << " (distance " << a.out.distance << ", revives " << a.revives << "+"
        << a.videoRevives << ", runs " << a.restarts + 1 << ", interstitials " << a.interstitials
        << ", videos " << a.videos << ", taps " << a.taps << ", bank " << a.bank << ", gems " << a.gems
        << ", draws " << a.out.draws << ")";
}

// The runner on the chain of cells, played by the same scripts.
class RunnerDeterminism : public runnertest::RunnerScene {
protected:
    headless::Outcome Play(const Golden& g) {
        engine::Screen::SetSize(640, 960);
        engine::Random::Seed(g.seed);
        engine::InputScript script = engine::InputScript::Parse(g.script);
        StartRun();
        headless::Outcome out;
        headless::Hash path;
        const stCell* lastCell = nullptr;
        const float dt = 1.0f / static_cast<float>(g.fps);
        for (int f = 1; f <= 20 * g.fps; ++f) {
            script.Apply(f);
            test::StepFrames(1, dt);
            if (const stCell* c = TempData::PlayerCurrentCell.get(); c && c != lastCell) {
                lastCell = c;
                ++out.cellsVisited;
                path.Add(c->CellPosition.x), path.Add(c->CellPosition.y), path.Add(c->CellPosition.z);
            }
            ++out.frames;
        }
        out.score = TempData::ScoreThisRun;
        out.distance = TempData::DistanceThisRun;
        out.coins = TempData::CoinsCollectedOnRun;
        out.position = cat();
        out.cellPath = path.value();
        out.draws = engine::Random::Draws();
        out.nextDraw = engine::Random::Value();
        return out;
    }
    void Fresh() {
        TearDown();
        test::ResetAll();
        SetUp();
    }
};

TEST_F(RunnerDeterminism, TheRunnersScriptedRunsRepeatBitForBitAndMatchTheirFingerprints) {
    const std::vector<Golden> goldens = {
        {"idle at 60", kIdle, 60, 12345, 0x1f22f3885754b09bull},
        {"idle at 30", kIdle, 30, 12345, 0x2be930c9de404b7full},
        {"swipes at 60", kSwipes, 60, 12345, 0xc5ad7f88ffe7c5beull},
        {"swipes at 30", kSwipes, 30, 12345, 0x2c119be8a4464ae5ull},
    };
    bool first = true;
    for (const Golden& g : goldens) {
        if (!first) Fresh();
        first = false;
        headless::Outcome a = Play(g);
        Fresh();
        headless::Outcome b = Play(g);
        EXPECT_EQ(a.Fingerprint(), b.Fingerprint()) << g.name << ": the same run twice differs";
        EXPECT_EQ(a.Fingerprint(), g.fingerprint)
            << g.name << ": play changed; if on purpose, its fingerprint is now 0x" << std::hex
            << a.Fingerprint() << std::dec << " (distance " << a.distance << ", coins " << a.coins << ", x "
            << a.position.x << ", z " << a.position.z << ", cells " << a.cellsVisited << ", draws " << a.draws
            << ")";
    }
}

}  // namespace
