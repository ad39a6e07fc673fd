#include "app/Game.h"

#include <cstdio>

#include "app/DataFolderLock.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "app/Stats.h"
#include "app/Summary.h"
#include "editor/EditorScene.h"
#include "editor/REMain.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/Prefs.h"
#include "menus/IMenu.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "run/runner/GamePlayer.h"
#include "tools/bot/TrackView.h"

namespace app {

namespace {
// One copy per data folder. A folder where no lock can be made cannot be saved into either, and
// the preferences store tells the player so itself.
bool ClaimFolder(bool headless) {
    const std::string& folder = engine::Application::persistentDataPath();
    std::string detail;
    switch (ClaimDataFolder(folder, detail)) {
        case FolderClaim::Held:
            return true;
        case FolderClaim::Unlockable:
            engine::Log::Warning("Game: cannot lock the data folder " + folder + " (" + detail + ")");
            return true;
        case FolderClaim::HeldByAnother:
            break;
    }
    std::string message = "another copy of the game is already running on the data folder " + folder;
    if (!detail.empty()) message += " (process " + detail + ")";
    message += ". Close it first, or start this one with --data-dir and another folder.";
    TellFolderBusy(message, !headless);
    return false;
}
}  // namespace

bool Configure(const Options& o, bool exclusive) {
    for (auto& [k, v] : o.settings) engine::Settings::Set(k, v);
    if (!o.dataDir.empty()) engine::Application::setPersistentDataPath(o.dataDir);
    if (exclusive && !ClaimFolder(o.headless)) return false;
    if (!o.resourcesDir.empty()) engine::Application::setResourcesPath(o.resourcesDir);
    std::string config =
        o.config.empty() ? engine::Application::persistentDataPath() + "/settings.conf" : o.config;
    if (!engine::Settings::LoadFile(config) && !o.config.empty())
        engine::Log::Warning("Game: cannot read settings file " + config);
    engine::Random::Seed(o.seed);
    engine::Screen::SetSize(o.width, o.height);
    engine::Application::setRecordOpenedURLs(o.headless);
    engine::Prefs::OpenDefault();
    // A headless run never touches the network unless a setting asks for it.
    if (o.headless && engine::Settings::Get("net.offline").empty())
        engine::Settings::Set("net.offline", "true");
    // Nor the sound device: the silent backend keeps sound state in game time, so seeded runs repeat exactly.
    if (o.headless && engine::Settings::Get("audio.backend").empty())
        engine::Settings::Set("audio.backend", "silent");
    return true;
}

void AddRunFigures() {
    Summary::Add("state", [] { return std::string(GameStateName(TempData::GameState)); });
    Summary::Add("distance", [] { return std::to_string(TempData::DistanceThisRun); });
    Summary::Add("score", [] { return std::to_string(static_cast<long long>(TempData::ScoreThisRun)); });
    Summary::Add("coins", [] { return std::to_string(TempData::CoinsCollectedOnRun); });
    Summary::Add("cells", [] {
        csPellow* pellow = csPellow::Instance.get();
        return std::to_string(pellow ? pellow->m_cells.size() : 0);
    });
    Summary::Add("crashes", [] { return std::to_string(GamePlayer::CrashesThisProcess); });
    Summary::Add("revivals", [] { return std::to_string(GamePlayer::RevivalsThisProcess); });
    // Where the menus ended and what the profile holds, so scripted menu flows can be checked.
    Summary::Add("menu", [] {
        NMenuManager* m = NMenuManager::Manager;
        IMenu* top = m ? m->Top() : nullptr;
        return top ? top->sceneObject()->name() : std::string("none");
    });
    Summary::Add("bank", [] { return std::to_string(SaveData::Coins()); });
    Summary::Add("gems", [] { return std::to_string(SaveData::Gems()); });
    // The cat of the last run started (0 to 11), so a flow can tell which cat the game ran.
    Summary::Add("run_cat", [] { return std::to_string(TempData::CharacterUsedOnRun); });
}

// The editor's figures: where the process ended, what the editor holds, the test runs it started.
void AddEditorFigures() {
    Summary::Add("scene", [] { return engine::World::ActiveScene().name(); });
    Summary::Add("tiles", [] {
        return std::to_string(REMain::Instance ? REMain::Instance->GetMasterTileList().size() : 0);
    });
    Summary::Add("segments", [] {
        return std::to_string(REMain::Instance ? REMain::Instance->GetMasterSegmentList().size() : 0);
    });
    Summary::Add("test_runs", [] { return std::to_string(REMain::TestRunsStarted); });
    Summary::Add("test_speed", [] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", REMain::TestingSpeed);
        return std::string(buf);
    });
    Summary::Add("failed_uploads", [] { return std::to_string(REMain::FailedUploads); });
}

void AfterFrame(const Options& o, int frame) {
    // The run begins as the play button would begin it, once the game scene is up: after the frame
    // that ran its start-ups (the first, when the driver starts in it; after the loader otherwise).
    static bool played = false;
    if (frame == 1) played = false;  // a driver starting again
    if (!o.autoplay || played) return;
    NMenuManager* menus = NMenuManager::Manager;
    if (!menus || !menus->started()) {
        if (frame == 1) engine::Log::Info("Game: --autoplay waits for the game scene");
        return;
    }
    played = true;
    menus->PlayGame();
}

int RunHeadless(const Options& o) {
    engine::InputScript script;
    if (!o.script.empty() && !engine::InputScript::LoadFile(o.script, script)) return 1;
    if (!engine::World::HasScene(o.scene)) {
        std::fprintf(stderr, "game: no scene named %s\n", o.scene.c_str());
        return 2;
    }
    // Both loaders lead to the game scene, whose figures end the run.
    if (o.scene == kMainSceneName || o.scene == kLoadingSceneName || o.scene == kWebLoadingSceneName)
        AddRunFigures();
    if (o.scene == editor::kEditorSceneName) AddEditorFigures();
    engine::World::LoadSceneImmediate(o.scene);
    if (o.bot) bot::Attach();
    int frames = o.frames >= 0 ? o.frames : 600;
    float dt = 1.0f / static_cast<float>(o.fps);
    double realtime = 0.0;
    int ran = 0;
    if (o.stats) Stats::Start();
    for (int f = 1; f <= frames && !engine::Application::quitRequested(); ++f) {
        script.Apply(f);
        realtime += dt;
        engine::Time::SetRealtime(realtime);
        engine::World::Step(dt);
        Stats::FrameDone();
        ++ran;
        AfterFrame(o, f);
    }
    Stats::Stop();
    engine::World::SendApplicationQuit();
    std::printf("%s\n", Summary::Line(ran).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace app
