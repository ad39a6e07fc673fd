#pragma once
// A whole headless game in a test: the game scene "main" set up as `--headless --autoplay` sets it up,
// stepped at a fixed frame rate with scripted input or the bot, and what the run came to.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuDeath.h"
#include "menus/MenuResurrection.h"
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
};

// Builds and plays one run; onFrame sees each frame after it ran.
inline Outcome Play(const RunSetup& setup, int frames, const std::function<void(int)>& onFrame = {}) {
    test::TempDir data;
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.bot = setup.bot;
    o.seed = setup.seed;
    o.fps = setup.fps;
    o.dataDir = data.path();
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

// What a player does where a run stops: at the revival prompt a tap on "ButtonSaveMeBig" or
// "ButtonSaveMe" when the gems pay for it (the first revive ever is free), else the countdown gives
// up, and the back key when nothing happened; at the run end it closes what covers the run-end menu,
// opens the gift boxes, collects the coins and taps the run-end menu's play button.
class PlayerAnswers {
public:
    // Once per frame, after it ran; true while the player is answering (the runner is not running).
    bool Step(float dt) {
        GamePlayer* runner = GamePlayer::m_GamePlayer.get();
        if (TempData::GameState == GameState::Death) {
            waited_ += dt;
            if (waited_ >= 1.0f && NMenuManager::Manager) {
                // What covers the run-end menu first: an interstitial, the rating prompt, the gift boxes.
                waited_ = 0.5f;
                for (const char* name : {"ServiceOverlays/Interstitial/Close", "NotNowBtn", "Stars14Btn", "tapBtn",
                                         "ContinueButton"})
                    if (Tap(name)) return true;
                MenuDeath* death = NMenuManager::Manager->GetDeathMenu();
                if (death && !death->coinsClaimed && Tap("collectCoinsBtn")) return true;
                if (Tap("PlayButton")) {
                    // The play button leads to character select; while that screen is not in the game,
                    // the run starts as its play button would start it.
                    if (TempData::GameState == GameState::MainMenu) NMenuManager::Manager->PlayGame();
                    ++restarts;
                    Clear();
                }
            }
            return true;
        }
        if (runner && runner->m_IsInResurrectionMenu) {
            waited_ += dt;
            // A revive the player can pay for (the first one ever is free) is taken; otherwise the
            // countdown gives up for the player.
            auto* menu = engine::World::FindObjectOfType<MenuResurrection>();
            if (waited_ >= 0.5f && !tapped_ && menu && SaveData::Gems() >= menu->resurrectionCost) {
                for (const char* name : {"ButtonSaveMeBig", "ButtonSaveMe"})
                    if (engine::UIButton* b = ActiveButton(name)) {
                        tapped_ = true;
                        b->onClick.Invoke();
                        ++revives;
                        break;
                    }
            }
            if (waited_ >= 5.0f && !declined_ && menu) {
                declined_ = true;
                menu->OnBackButtonPressed();
            }
            return true;
        }
        Clear();
        return !runner || runner->currentPlayerState != PlayerState::Running;
    }
    int revives = 0, restarts = 0;

private:
    // A tap on the item of that name (or path) when it is on screen and takes taps.
    static bool Tap(const std::string& name) {
        engine::UIItem* item = engine::UISystem::FindItem(name);
        if (!item || !item->isTouchable()) return false;
        item->onClick.Invoke();
        return true;
    }
    static engine::UIButton* ActiveButton(const std::string& name) {
        engine::SceneObject* o = engine::World::Find(name);
        return o && o->activeInHierarchy() ? o->GetComponent<engine::UIButton>() : nullptr;
    }
    void Clear() { waited_ = 0.0f, tapped_ = declined_ = false; }
    float waited_ = 0.0f;
    bool tapped_ = false, declined_ = false;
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
