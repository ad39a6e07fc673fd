#pragma once
// The game scene "main" as the game builds it, with a record of the calls the
// menus make into the run, the sound player and the cues.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MainScene.h"
#include "editor/EditorScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "menus/IMenu.h"
#include "menus/MenuPause.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "run/GameCoinManager.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "tests/support/TestSupport.h"

class ControllerScene : public testing::Test {
protected:
    void SetUp() override {
        previousResources_ = engine::Application::resourcesPath();
        previousReach_ = engine::Application::internetReachability();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Application::setInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::World::RegisterScene(app::kMainSceneName, app::BuildMainScene);
        editor::RegisterEditorScene();
    }
    void TearDown() override {
        engine::Application::setResourcesPath(previousResources_);
        engine::Application::setInternetReachability(previousReach_);
    }

    // Builds the scene and runs its first frame (every start-up).
    void Load() {
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        pellow = csPellow::Instance.get();
        menus = NMenuManager::Manager;
        ASSERT_TRUE(pellow && menus);
        Record();
        test::StepFrames(1);
        calls.clear();  // the title menu's own cues
    }

    // Wraps the scene's own hooks so each call is noted before it runs.
    void Record() {
        auto note = [this](std::function<void()>& hook, std::string name) {
            hook = [this, real = hook, name = std::move(name)] {
                calls.push_back(name);
                if (real) real();
            };
        };
        note(RunHooks::StartNewGame, "StartNewGame");
        note(RunHooks::EndGame, "EndGame");
        note(RunHooks::RunAgain, "RunAgain");
        note(RunHooks::PauseAllSounds, "PauseAll");
        note(RunHooks::ResumeAllSounds, "ResumeAll");
        RunHooks::PauseObstacleAudio = [this, real = RunHooks::PauseObstacleAudio](bool p) {
            calls.push_back(p ? "PauseObstacleAudio(true)" : "PauseObstacleAudio(false)");
            if (real) real(p);
        };
        RunHooks::Cue = [this, real = RunHooks::Cue](MenuCue cue) {
            calls.push_back(std::string("cue:") + MenuCueName(cue));
            if (real) real(cue);
        };
    }

    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }

    // The menus re-cue the music on their own moves; the flow tests leave it out.
    static std::vector<std::string> Without(std::vector<std::string> list, const std::string& call) {
        std::erase(list, call);
        return list;
    }

    // The menus on the stack, bottom first.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (IMenu* m : menus->MenuStack) names.push_back(m->sceneObject()->name());
        return names;
    }

    // The clip on the music source while it plays; empty otherwise.
    static std::string Music() {
        engine::Camera* cam = engine::Camera::main();
        auto* source = cam ? cam->sceneObject()->GetComponent<engine::AudioSource>() : nullptr;
        return source && source->isPlaying() && source->clip() ? source->clip()->name() : std::string();
    }

    csPellow* pellow = nullptr;
    NMenuManager* menus = nullptr;
    std::vector<std::string> calls;

private:
    std::string previousResources_;
    engine::NetworkReachability previousReach_{};
};
