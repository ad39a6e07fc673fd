// The game's first scene run headless, as `game --headless --scene Loading` runs it, against a
// loopback advert list host.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Summary.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/net/WebRequest.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "services/NativeManager.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/TestSupport.h"
#include "tools/testserver/TestServer.h"

namespace {

// Each test gets a temporary data folder and a list server of its own. Both exist before SetUp and
// outlive TearDown, so the data path is set back while the folder is still there.
class LoadingSceneTest : public testing::Test {
protected:
    void SetUp() override {
        previousData_ = engine::Application::persistentDataPath();
        Configure();
    }
    // Separate from SetUp so that a test can call it again after test::ResetAll(). It leaves
    // previousData_ alone: saving it on a second call could lose the path to go back to.
    void Configure() {
        engine::Application::setPersistentDataPath(data.path());
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        server.On("/list/true", testserver::Reply::Text("<ads/>"));
        engine::Settings::Set("net.offline", "false");
        // The setting ends at /list while the tests count requests to /list/true, so the sender
        // has to add the last part.
        engine::Settings::Set(PluginInterface::QVHouseAdManager::LinkSetting, server.Url("/list"));
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
    }
    void TearDown() override { engine::Application::setPersistentDataPath(previousData_); }

    std::string Run(int frames) {
        app::Options o;
        o.headless = true;
        o.scene = app::kLoadingSceneName;
        o.sceneGiven = true;
        o.frames = frames;
        testing::internal::CaptureStdout();
        // EXPECT lets a failed run go on to GetCapturedStdout, which ends the capture.
        EXPECT_EQ(app::RunHeadless(o), 0);
        std::string out = testing::internal::GetCapturedStdout();
        // Give a request that was sent a moment to reach the server.
        for (int i = 0; i < 200 && engine::WebRequest::ActiveCount() > 0; ++i) {
            // Stops as soon as no request is active; 200 passes of 2 ms keep a stuck one to about
            // 0.4 s.
            engine::WebRequest::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return out;
    }

    test::TempDir data;
    testserver::TestServer server;
    std::string previousData_;
};

TEST_F(LoadingSceneTest, StartsTheServicesThenHandsOverToTheGameScene) {
    engine::LogCapture log;
    std::string early = Run(119);  // just under 2 s at 60 frames a second
    EXPECT_EQ(engine::World::ActiveScene().name(), app::kLoadingSceneName);
    EXPECT_EQ(server.Count("/list/true"), 0) << "the list download waits 2 s";
    std::string analytics = test::ReadFile(data.File("analytics.jsonl"));
    EXPECT_NE(analytics.find(R"({"event":"login"})"), std::string::npos) << analytics;
    EXPECT_TRUE(log.Contains("Admora Ads Created"));

    // The second run starts afresh instead of going on from frame 119: 300 frames are 5 s, well
    // past the 2 s wait. The server is not rebuilt, so the count of 1 below is this run's, the
    // first having left 0.
    test::ResetAll();
    Configure();
    std::string out = Run(300);
    EXPECT_EQ(server.Count("/list/true"), 1);
    EXPECT_EQ(engine::World::ActiveScene().name(), "main");
    EXPECT_NE(out.find("summary: frames=300 state=MainMenu "), std::string::npos) << out;
    EXPECT_EQ(out.find(" cells=0 "), std::string::npos) << "the title shows the track: " << out;
}

TEST_F(LoadingSceneTest, ANewBestScoreShowsTheRatingPromptInTheGameScene) {
    engine::Settings::Set("net.offline", "true");
    engine::World::LoadSceneImmediate("main");
    test::StepFrames(2);
    GamePlayer* player = GamePlayer::m_GamePlayer.get();
    ASSERT_TRUE(player);
    engine::SceneObject* prompt = player->Rate1.get();
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->activeSelf());
    SaveData::SetBestScore(100.0f);
    TempData::ScoreThisRun = 250.0f;
    player->SavePlayerData();
    EXPECT_TRUE(prompt->activeSelf());

    size_t opened = engine::Application::openedURLs().size();
    // Apply comes ahead of each step, so the tap goes in before the third step and frames 4 to 6
    // are left for it to take effect.
    engine::InputScript script = engine::InputScript::Parse("3 tap Stars5Btn\n");
    for (int f = 1; f <= 6; ++f) {
        script.Apply(f);
        test::StepFrames(1);
    }
    EXPECT_FALSE(prompt->activeSelf());
    ASSERT_EQ(engine::Application::openedURLs().size(), opened + 1);
    // Searching back from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(engine::Application::openedURLs().back().rfind("https://", 0), 0u);
    EXPECT_EQ(SaveData::AskedToRate(), 1);
    EXPECT_TRUE(PluginInterface::NativeInstance()->hasRated);

    // Rated in this process: the next best score does not ask again.
    TempData::ScoreThisRun = 500.0f;
    // 500 beats both 100 and 250, so the score can't be what keeps the prompt closed.
    player->SavePlayerData();
    EXPECT_FALSE(prompt->activeSelf());
}

}  // namespace
