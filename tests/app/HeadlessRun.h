#pragma once
// A whole headless game in a test: the game scene "main" set up as `--headless --autoplay` sets it up
// (or the game from its loading scene), stepped at a fixed frame rate with scripted input or the bot,
// and what the run came to; and a player who answers the menus by taps.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/MenuDeath.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/MenuShop.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"
#include "tools/bot/TrackView.h"

namespace headless {

// FNV-1a over the bytes of each value, in order.
class Hash {
public:
    template <class T>
    void Add(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

struct Outcome {
    int frames = 0;
    float score = 0.0f;
    int distance = 0;
    int coins = 0;
    engine::Vector3 position{0.0f};
    int cellsVisited = 0;
    uint64_t cellPath = 0;  // hash of the positions of the cells the cat ran through, in order
    uint64_t draws = 0;     // random numbers drawn
    float nextDraw = 0.0f;  // the generator's next value: where its sequence stands
    uint64_t Fingerprint() const {
        Hash h;
        h.Add(frames), h.Add(score), h.Add(distance), h.Add(coins), h.Add(position.x), h.Add(position.y),
            h.Add(position.z), h.Add(cellsVisited), h.Add(cellPath), h.Add(draws), h.Add(nextDraw);
        return h.value();
    }
};

struct RunSetup {
    uint64_t seed = 12345;
    int fps = 60;
    std::string script;  // engine::InputScript text
    bool bot = false;
    // From "Loading" the game starts as a player launches it: the loading scene (with the
    // reminders' manager), then the title, where a run starts only when tapped.
    std::string scene = "main";
    bool autoplay = true;
    std::vector<std::pair<std::string, std::string>> settings = {};  // as `--set key=value`
};

// Builds and plays one run; onFrame sees each frame after it ran.
inline Outcome Play(const RunSetup& setup, int frames, const std::function<void(int)>& onFrame = {}) {
    test::TempDir data;
    app::Options o;
    o.headless = true;
    o.autoplay = setup.autoplay;
    o.scene = setup.scene;
    o.bot = setup.bot;
    o.seed = setup.seed;
    o.fps = setup.fps;
    o.dataDir = data.path();
    o.settings = setup.settings;
    app::Configure(o);
    app::RegisterScenes();
    engine::InputScript script = engine::InputScript::Parse(setup.script);
    // Long runs start past the tutorial, which waits for set swipes.
    SaveData::SetCompletedTutorial(true);
    engine::World::LoadSceneImmediate(o.scene);
    if (setup.bot) bot::Attach();

    Outcome out;
    Hash path;
    const stCell* lastCell = nullptr;
    float dt = 1.0f / static_cast<float>(setup.fps);
    double realtime = 0.0;
    for (int f = 1; f <= frames; ++f) {
        script.Apply(f);
        realtime += dt;
        engine::Time::SetRealtime(realtime);
        engine::World::Step(dt);
        app::AfterFrame(o, f);
        if (const stCell* c = TempData::PlayerCurrentCell.get(); c && c != lastCell) {
            lastCell = c;
            ++out.cellsVisited;
            path.Add(c->CellPosition.x), path.Add(c->CellPosition.y), path.Add(c->CellPosition.z);
        }
        if (onFrame) onFrame(f);
        ++out.frames;
    }
    out.score = TempData::ScoreThisRun;
    out.distance = TempData::DistanceThisRun;
    out.coins = TempData::CoinsCollectedOnRun;
    out.position = TempData::PlayerPosition;
    out.cellPath = path.value();
    out.draws = engine::Random::Draws();
    out.nextDraw = engine::Random::Value();
    engine::World::SendApplicationQuit();
    return out;
}

// What a player does where a run stops, by taps through the input path (the input script's
// "tap <name>", the UI's resolver and hit test), each on an item the player can see and reach:
// - the revive offer: the free first revive is taken; on every other offer the video is watched
//   when the offer has it (the first paid offer of a run); otherwise a revive the gems pay for is
//   bought; otherwise the countdown runs out, and the back key gives up if it has not;
// - the run end: an interstitial, the full-screen house advert, the rating prompt, a message box, the
//   video result box and the gift boxes are answered as they come; the coins are collected (every
//   third run end multiplied by watching a video); now and then, with the coins for it, a gift box
//   is bought in the shop and opened, and the shop left for the title; otherwise the run-end menu's
//   play button, and on character select its play button; on the title, tap to play.
class PlayerAnswers {
public:
    // Once per frame, after frame `frame` ran: queues the player's next touch for the frames that
    // follow. True while the player is answering (the runner is not running).
    bool Step(int frame, float dt) {
        const bool busy = Answer(frame, dt);
        script_.Apply(frame + 1);
        if (busy) {
            answeringFor_ += dt;
            if (answeringFor_ > longestAnswer) longestAnswer = answeringFor_;
            if (answeringFor_ > 60.0f && stuck.empty()) stuck = Describe(frame);
        } else {
            answeringFor_ = 0.0f;
        }
        return busy;
    }

    int revives = 0, videoRevives = 0, restarts = 0;
    int interstitialsClosed = 0, videosWatched = 0, giftBoxes = 0, ratings = 0;
    int shopVisits = 0, boxesBought = 0;
    int runsPaid = 0;  // ended runs whose coins were collected or multiplied before the next
    int taps = 0;
    float longestAnswer = 0.0f;  // seconds
    std::string stuck;           // what was on screen when the player could not get on for a minute

    // The menus on the stack and the items a tap would reach, for a soak that stalls.
    static std::string Describe(int frame) {
        std::string s = "frame " + std::to_string(frame) + ", state " +
                        std::to_string(static_cast<int>(TempData::GameState)) + ", menus:";
        if (NMenuManager::Manager)
            for (IMenu* m : NMenuManager::Manager->MenuStack) s += " " + m->sceneObject()->name();
        s += "; reachable:";
        for (engine::UIItem* item : engine::World::FindObjectsOfType<engine::UIItem>()) {
            engine::Vector2 at;
            if (item->isTouchable() && engine::UISystem::ItemScreenPoint(*item, at) &&
                engine::UISystem::HitTest(engine::UICamera::ScreenToLogical(at)) == item)
                s += " " + item->sceneObject()->name();
        }
        return s;
    }

private:
    bool Answer(int frame, float dt) {
        GamePlayer* runner = GamePlayer::m_GamePlayer.get();
        NMenuManager* menus = NMenuManager::Manager;
        const GameState state = TempData::GameState;
        if (state == GameState::Death) ended_ = true;
        if (state == GameState::Death && TempData::CoinsClaimedThisRun) paid_ = true;
        if (state == GameState::Playing && ended_) {
            runsPaid += paid_;
            ended_ = multiplyTried_ = paid_ = shopped_ = boughtBox_ = false;
            scrolls_ = 0;
            ++restarts;
        }
        if (inFlight_ > frame) return true;  // a finger is still on the glass
        if (engine::VideoAds::StandIn().showing()) {
            watching_ = true;  // the player watches to the end
            return true;
        }
        if (watching_) {
            watching_ = false;
            ++videosWatched;
        }
        if (runner && runner->m_IsInResurrectionMenu) return Revive(frame, dt);
        offerSeen_ = 0.0f, offerTapped_ = false;
        if (state != GameState::Death && state != GameState::MainMenu && state != GameState::Pause) {
            waited_ = 0.0f;
            return !runner || runner->currentPlayerState != PlayerState::Running;
        }
        waited_ += dt;
        if (waited_ < 1.0f || !menus) return true;
        waited_ = 0.5f;  // a moment between taps, as menus slide
        if (Tap(frame, "ServiceOverlays/Interstitial/Close")) {
            ++interstitialsClosed;
            return true;
        }
        for (const char* name :
             {"fullScreenAdCloseButton", "ButtonOk", "ButtonNo", "VideoWatchedBox/OkCloseButton",
              "VideoWatchedBox/CloseButton", "NotNowBtn", "ContinueButton", "ResumeButton"})
            if (Tap(frame, name)) return true;
        if (Tap(frame, "Stars14Btn")) {
            ++ratings;
            return true;
        }
        if (Tap(frame, "tapBtn")) {
            ++giftBoxes;
            return true;
        }
        MenuDeath* death = menus->GetDeathMenu();
        if (death && menus->Top() == death && !death->coinsClaimed && !TempData::CoinsClaimedThisRun) {
            if (death->multiplyInFlight) return true;
            // Every third run end the player tries the video once; without one, the coins are collected.
            if (restarts % 3 == 2 && !multiplyTried_ && Tap(frame, "multiplyCoinsBtn")) {
                multiplyTried_ = true;
                return true;
            }
            Tap(frame, "collectCoinsBtn");
            return true;  // else the coin choice is still sliding in
        }
        // From the fourth run end on, at most every third, with the coins for it, the player buys a
        // gift box in the shop, opens it and goes back to the title to play.
        if (death && menus->Top() == death && restarts >= 3 && restarts - lastBoxRun_ >= 3 && !shopped_ &&
            SaveData::Coins() >= SaveData::GiftBoxCost && Tap(frame, "ShopButton")) {
            shopped_ = true;
            lastBoxRun_ = restarts;
            ++shopVisits;
            return true;
        }
        if (menus->Top() == menus->m_MenuShop) {
            // The box's row is down the list: the arrow scrolls to it.
            if (!boughtBox_ && Tap(frame, "PrizeBuyBtn")) {
                boughtBox_ = true;
                ++boxesBought;
            } else if (!boughtBox_ && scrolls_ < 12 && Tap(frame, "DownArrow")) {
                ++scrolls_;
            } else {
                Tap(frame, "Back");
            }
            return true;
        }
        if (Tap(frame, "PlayButton")) return true;
        if (menus->Top() == menus->m_MenuCharacterSelect) Tap(frame, "EquipButton");
        if (menus->Top() == menus->m_MenuMain2) Tap(frame, "TapToPlay");
        return true;
    }

    bool Revive(int frame, float dt) {
        if (offerSeen_ == 0.0f) ++offers_;
        offerSeen_ += dt;
        auto* menu = NMenuManager::Manager ? NMenuManager::Manager->m_MenuResurrection : nullptr;
        if (!menu || offerSeen_ < 0.5f || offerTapped_) return true;
        if (menu->resurrectionCost > 0 && offers_ % 2 == 0 && Tap(frame, "ButtonWatchVid")) {
            offerTapped_ = true;
            ++videoRevives;
            return true;
        }
        if (SaveData::Gems() >= menu->resurrectionCost &&
            (Tap(frame, "ButtonSaveMeBig") || Tap(frame, "ButtonSaveMe"))) {
            offerTapped_ = true;
            ++revives;
            return true;
        }
        // Nothing the player takes: the countdown gives up; the back key if it has not.
        if (offerSeen_ >= 6.0f) {
            offerTapped_ = true;
            Queue(frame, "key tap Escape");
        }
        return true;
    }

    // A tap on the item of that name (or path) when the player can see and reach it: it takes taps
    // and nothing covers its centre.
    bool Tap(int frame, const std::string& name) {
        engine::UIItem* item = engine::UISystem::FindItem(name);
        if (!item || !item->isTouchable()) return false;
        engine::Vector2 at;
        if (!engine::UISystem::ItemScreenPoint(*item, at)) return false;
        if (engine::UISystem::HitTest(engine::UICamera::ScreenToLogical(at)) != item) return false;
        Queue(frame, "tap " + name);
        ++taps;
        return true;
    }
    void Queue(int frame, const std::string& event) {
        script_ = engine::InputScript::Parse(std::to_string(frame + 1) + " " + event);
        inFlight_ = frame + 3;
    }
    engine::InputScript script_;
    int inFlight_ = 0;  // the frame the last touch has lifted by
    int offers_ = 0;    // revive offers seen
    int scrolls_ = 0;   // taps on the shop's scroll arrow this run end
    int lastBoxRun_ = 0;
    float waited_ = 0.0f, offerSeen_ = 0.0f, answeringFor_ = 0.0f;
    bool offerTapped_ = false, watching_ = false, multiplyTried_ = false, ended_ = false, paid_ = false;
    bool shopped_ = false, boughtBox_ = false;
};

// A game scene played headless at a fixed frame rate (60 a second unless told) from a fresh data folder.
class Game {
public:
    // before runs once the data folder is in use and before the scene loads (saved values).
    explicit Game(bool bot, const std::function<void()>& before = {}, int fps = 60) : fps_(fps) {
        previous_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        o_.headless = true;
        o_.autoplay = true;
        o_.bot = bot;
        o_.fps = fps;
        o_.dataDir = data_.path();
        app::Configure(o_);
        app::RegisterScenes();
        if (before) before();
        engine::World::LoadSceneImmediate(o_.scene);
        if (bot) bot::Attach();
    }
    ~Game() {
        engine::World::SendApplicationQuit();
        engine::Application::setResourcesPath(previous_);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            script_.Apply(frame_);
            realtime_ += 1.0 / fps_;
            engine::Time::SetRealtime(realtime_);
            engine::World::Step(1.0f / static_cast<float>(fps_));
            app::AfterFrame(o_, frame_);
        }
    }
    int fps() const { return fps_; }
    // A tap on a UI item by name on the next frame.
    void Tap(const std::string& name) {
        script_ = engine::InputScript::Parse(std::to_string(frame_ + 1) + " tap " + name);
    }
    // Input from the next frame on: lines of "<frames from now> <event>".
    void Script(const std::string& lines) {
        std::string text, line;
        std::istringstream in(lines);
        while (std::getline(in, line)) {
            auto space = line.find(' ');
            text += std::to_string(frame_ + std::stoi(line.substr(0, space))) + line.substr(space) + "\n";
        }
        script_ = engine::InputScript::Parse(text);
    }
    MenuPlay* hud() const { return NMenuManager::Manager->GetPlayMenu(); }
    int frame() const { return frame_; }

private:
    test::TempDir data_;
    app::Options o_;
    engine::InputScript script_;
    std::string previous_;
    int fps_;
    int frame_ = 0;
    double realtime_ = 0.0;
};

// Resident memory of this process in kilobytes.
inline long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace headless
