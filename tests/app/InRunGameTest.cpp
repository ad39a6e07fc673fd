// The in-run HUD in whole headless games: the tutorial's prompts tile by tile, the resume
// countdown holding the run, the head start from each of its sources and the death rocket, with
// taps by name as a player's.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/QVTile.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "services/PluginInterface.h"
#include "services/VendraAdsManager.h"
#include "tests/app/HeadlessRun.h"
#include "tests/support/TestSupport.h"

namespace {

using headless::Game;

bool On(engine::SceneObject* o) {
    return o && o->activeInHierarchy();
}
bool On(engine::Component* c) {
    return c && c->sceneObject()->activeInHierarchy();
}
float ArrowAngle(const MenuPlay* hud) {
    float z = engine::math::EulerAngles(hud->tutArrow->transform()->localRotation()).z;
    z = std::fmod(z + 540.0f, 360.0f) - 180.0f;  // -180 .. 180
    return std::round(z);
}
std::string TileName() {
    const auto& cell = TempData::PlayerCurrentCell;
    return cell && cell->TileDefinition ? cell->TileDefinition->Name : "";
}

}  // namespace

TEST(InRunGame, ATutorialRunPromptsEachTileWithItsArrowThenCheersForTwoSeconds) {
    Game game(true, [] { SaveData::SetCompletedTutorial(false); });
    struct Seen {
        std::string text;
        bool arrow = false;
        float angle = 0.0f;
        bool tap = false;
    };
    // What each tutorial tile showed once its prompt was up (the last frame of the prompt), and
    // the tutorial tiles the runner reached before the tutorial ended.
    std::map<std::string, Seen> seen;
    std::vector<std::string> reached, prompted;
    int cheers = 0, afterCheers = 0;
    for (int f = 0; f < 30000 && afterCheers < 60; ++f) {
        game.Step();
        MenuPlay* hud = game.hud();
        if (TempData::ShowEndTutorial) {
            if (On(hud->tutorial) && hud->tutorialText->text() == "Great! Let's Keep Running!")
                ++cheers;
            else
                ++afterCheers;
            continue;
        }
        std::string tile = TileName();
        if (tile.rfind("Tutorial", 0) == 0 && (reached.empty() || reached.back() != tile))
            reached.push_back(tile);
        if (!On(hud->tutorial)) continue;
        if (prompted.empty() || prompted.back() != tile) prompted.push_back(tile);
        Seen& s = seen[tile];
        s.text = hud->tutorialText->text();
        s.arrow = On(hud->tutArrow);
        if (s.arrow) s.angle = ArrowAngle(hud);
        s.tap = On(hud->tapClip);
    }
    ASSERT_TRUE(SaveData::CompletedTutorial()) << "the bot finishes the tutorial";

    struct Expect {
        const char* text;
        bool arrow;
        float angle;  // of the arrow
        bool tap;
    };
    const std::map<std::string, Expect> table = {
        {"Tutorial Slow Swipe Left", {"Swipe Left To Move!", true, 90, false}},
        {"Tutorial Slow Swipe Right", {"Swipe Right!", true, -90, false}},
        {"Tutorial Swipe Right", {"Swipe Right!", true, -90, false}},
        {"Tutorial Swipe Left 2", {"Swipe Left!", true, 90, false}},
        {"Tutorial Slow Jumping", {"Swipe Up To\nJump!", true, 0, false}},
        {"Tutorial Jumping 2", {"Swipe Up!", true, 0, false}},
        {"Tutorial Slow Sliding", {"Swipe Down To Slide!", true, 180, false}},
        {"Tutorial Sliding 2", {"Swipe Down!", true, 180, false}},
        // No arrow of its own, and the slide lesson's went when the slide was done.
        {"Tutorial Invincibility", {"Double Tap For Rainbow Shield!", false, 0, true}},
    };
    // The course's first coin sprint, which ends the tutorial, comes after its last lesson.
    const std::vector<std::string> lessons = {
        "Tutorial Slow Swipe Left", "Tutorial Slow Swipe Right", "Tutorial Swipe Right",
        "Tutorial Swipe Left 2",    "Tutorial Slow Jumping",     "Tutorial Jumping 2",
        "Tutorial Slow Sliding",    "Tutorial Sliding 2",        "Tutorial Invincibility"};
    EXPECT_EQ(reached, lessons) << "the runner reaches every lesson, in order";
    EXPECT_EQ(prompted, reached) << "every tutorial tile reached prompts, in order";
    for (const std::string& tile : reached) {
        SCOPED_TRACE(tile);
        auto e = table.find(tile);
        ASSERT_NE(e, table.end()) << "a tutorial tile the table does not know";
        const Seen& s = seen[tile];
        EXPECT_EQ(s.text, e->second.text);
        EXPECT_EQ(s.arrow, e->second.arrow);
        if (s.arrow) {
            EXPECT_FLOAT_EQ(std::fabs(s.angle) == 180.0f ? 180.0f : s.angle, e->second.angle);
        }
        EXPECT_EQ(s.tap, e->second.tap);
    }
    EXPECT_NEAR(cheers, 120, 1) << "the cheer shows for 2 s";
    EXPECT_FALSE(On(game.hud()->tutorial)) << "and once";
}

TEST(InRunGame, TheResumeCountdownShowsThreeTwoOneOnItsTimesWhileTheRunStandsStill) {
    Game game(false, [] { SaveData::SetCompletedTutorial(true); });
    game.Step(100);
    ASSERT_EQ(TempData::GameState, GameState::Playing);
    game.Tap("PauseButton");
    game.Step(2);
    ASSERT_EQ(TempData::GameState, GameState::Pause);
    const float score = TempData::ScoreThisRun;
    const auto position = TempData::PlayerPosition;
    game.Step(30);
    game.Tap("ResumeButton");
    game.Step(1);  // the tap
    // After the 0.4 s slide-out the countdown runs: frame counts from the first "3".
    std::vector<std::pair<int, std::string>> changes;
    std::string last;
    int start = -1, go = -1;
    for (int f = 0; f < 240 && go < 0; ++f) {
        game.Step();
        auto* label = game.hud()->ResumeCountdownLabel;
        if (On(label) && label->spriteName() != last) {
            last = label->spriteName();
            if (start < 0) start = game.frame();
            changes.push_back({game.frame() - start, last});
        }
        if (TempData::GameState == GameState::Playing) {
            go = game.frame() - start;
        } else if (start >= 0) {
            EXPECT_EQ(TempData::ScoreThisRun, score) << "frame " << game.frame();
            EXPECT_EQ(TempData::PlayerPosition, position) << "frame " << game.frame();
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].second, "3");
    EXPECT_EQ(changes[1].second, "2");
    EXPECT_EQ(changes[2].second, "1");
    EXPECT_NEAR(changes[1].first, 42, 1);  // 0.7 s
    EXPECT_NEAR(changes[2].first, 84, 1);  // 1.4 s
    EXPECT_NEAR(go, 126, 1);               // 2.1 s
    EXPECT_FALSE(On(game.hud()->ResumeCountdownLabel));
    game.Step(30);
    EXPECT_GT(TempData::ScoreThisRun, score) << "the run goes on";
}

TEST(InRunGame, AHeadStartComesFromTheStockFromCoinsOrFromAVideo) {
    struct Source {
        const char* button;
        int stock, coins;
        int stockAfter, coinsAfter;
    };
    const Source sources[] = {
        {"SuperBoostButton", 1, 0, 0, 0},
        {"BoostBuy", 0, 2500, 0, 500},
        {"boostAd", 0, 0, 0, 0},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.button);
        Game game(false, [&] {
            SaveData::SetCompletedTutorial(true);
            SaveData::SetSuperBoost(s.stock);
            SaveData::Coins();
            SaveData::SetCoins(s.coins);
        });
        PluginInterface::VendraAdsInstance();  // the video service starts; a video is ready next frame
        engine::VideoAds::StandIn().SetNextResult(engine::ShowResult::Finished);
        game.Step(10);
        ASSERT_TRUE(On(game.hud()->SuperBoostButton) == (s.stock > 0));
        // The video way asks for a connection; the headless game is offline otherwise.
        bool video = std::string(s.button) == "boostAd";
        if (video) engine::Settings::Set("net.offline", "false");
        game.Tap(s.button);
        game.Step(40);
        if (video) engine::Settings::Set("net.offline", "true");
        EXPECT_EQ(TempData::SuperBoostLevel, 1);
        EXPECT_GT(TempData::SuperBoostTime, 10.0f) << "the runner took the head start";
        ASSERT_TRUE(GamePlayer::m_GamePlayer);
        EXPECT_EQ(GamePlayer::m_GamePlayer->currentPlayerState, PlayerState::SuperBoost);
        EXPECT_EQ(SaveData::SuperBoost(), s.stockAfter);
        EXPECT_EQ(SaveData::Coins(), s.coinsAfter);
        EXPECT_TRUE(On(game.hud()->boostBarSprite));
    }
}

TEST(InRunGame, TheDeathRocketIsArmedByItsButtonAndRiddenAtTheNextCrash) {
    Game game(false, [] {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetDeathRocket(1);
    });
    game.Step(10);
    ASSERT_TRUE(On(game.hud()->DeathRocketButtonObject));
    game.Tap("DeathRocketButton");
    game.Step(2);
    EXPECT_TRUE(TempData::ShouldDeathRocket);
    EXPECT_EQ(SaveData::DeathRocket(), 0);
    game.Tap("DeathRocketButton");  // none left, one armed: nothing more
    game.Step(2);
    EXPECT_EQ(SaveData::DeathRocket(), 0);
    // Off the track's edge: two lane changes to the left are a crash.
    game.Script("20 swipe left\n30 swipe left\n40 swipe left\n50 swipe left");
    bool rode = false;
    for (int f = 0; f < 6000 && !rode; ++f) {
        game.Step();
        rode = GamePlayer::m_GamePlayer &&
               GamePlayer::m_GamePlayer->currentPlayerState == PlayerState::DeathRocket;
    }
    EXPECT_TRUE(rode) << "the first crash turns into the rocket ride";
    EXPECT_FALSE(TempData::ShouldDeathRocket);
}

namespace {

// One run played without steering from a fresh profile, with or without the free boost's video
// taken early; a swipe is made while the video would be on screen.
struct BoostRun {
    int crashFrame = -1;
    float crashScore = 0.0f;
    int videoFrames = 0;
    int distanceMoved = 0;   // metres run while the video was on screen
    float laneMoved = 0.0f;  // how far the swipe under the video moved the cat sideways
    int boostLevel = 0;      // boost levels taken once the video was over
};

BoostRun PlayBoostRun(bool video) {
    Game game(false, [] { SaveData::SetCompletedTutorial(true); });
    engine::Settings::Set("net.offline", "false");  // the video asks for a connection
    PluginInterface::VendraAdsInstance();
    game.Step(10);
    const int crashes = GamePlayer::CrashesThisProcess;
    if (video) game.Script("1 tap boostAd\n120 swipe left");
    BoostRun r;
    int distanceAtStart = -1;
    float xAtStart = 0.0f;
    bool wasShowing = false;
    for (int f = 0; f < 60 * 60 && r.crashFrame < 0; ++f) {
        game.Step();
        const bool showing = engine::VideoAds::StandIn().showing();
        if (showing && !wasShowing) {
            distanceAtStart = TempData::DistanceThisRun;
            xAtStart = TempData::PlayerPosition.x;
        }
        if (showing) {
            ++r.videoFrames;
            r.distanceMoved = TempData::DistanceThisRun - distanceAtStart;
        }
        if (!showing && wasShowing) {
            game.Step(30);  // the run goes on, with the boost
            r.laneMoved = std::abs(TempData::PlayerPosition.x - xAtStart);
            r.boostLevel = TempData::SuperBoostLevel;
        }
        wasShowing = showing;
        if (GamePlayer::CrashesThisProcess > crashes) {
            r.crashFrame = game.frame();
            r.crashScore = TempData::ScoreThisRun;
        }
    }
    engine::Settings::Set("net.offline", "true");
    return r;
}

}  // namespace

TEST(InRunGame, TheFreeBoostsVideoHoldsTheRunForItsLengthAndPaysTheBoostWhenTheRunGoesOn) {
    const BoostRun plain = PlayBoostRun(false);
    const BoostRun watched = PlayBoostRun(true);
    ASSERT_GT(plain.crashFrame, 0) << "unsteered, the cat runs into the track";
    ASSERT_GT(watched.videoFrames, 60 * 4) << "the stand-in's video lasts five seconds";
    EXPECT_EQ(watched.distanceMoved, 0) << "no distance under the video";
    EXPECT_LT(watched.laneMoved, 0.01f) << "a swipe on the video never reaches the cat";
    EXPECT_EQ(watched.boostLevel, 1) << "the boost comes as the run goes on";
    // Held for the video's length, then boosted: the crash comes later than without it.
    EXPECT_GE(watched.crashFrame, plain.crashFrame + watched.videoFrames);
    EXPECT_NE(watched.crashScore, plain.crashScore);
}
