/*
 * Checks how command-line flags become run options, and what a headless run does with them.
 * Parsing is tried on good and bad argument lists, then for the scene it picks when none is named.
 * The run itself is measured with a small scene that counts its updates, reported through the
 * summary line on standard output.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Summary.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace {

struct Case {
    std::vector<std::string> args;
    bool ok;
    // Only a part of the message has to match; it is not looked at when ok is true.
    std::string errorPart;
};

TEST(OptionsTest, ParsesFlagsAndRejectsBadOnes) {
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "30", "--seed", "7", "--fps", "30"}, true, ""},
        {{"--size", "320x480", "--set", "level_server.url=http://127.0.0.1:1"}, true, ""},
        {{"--frames"}, false, "needs a value"},
        {{"--frames", "-3"}, false, "whole number"},
        {{"--fps", "0"}, false, "1 to 1000"},
        {{"--size", "320by480"}, false, "WxH"},
        {{"--set", "=x"}, false, "KEY=VALUE"},
        {{"--bogus"}, false, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = app::ParseOptions(c.args, error);
        // Naming the case by args[0] needs at least one argument in every row above.
        EXPECT_EQ(o.has_value(), c.ok) << c.args[0];
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
    std::string error;
    auto o = app::ParseOptions({"--headless", "--frames", "30", "--seed", "7", "--fps", "30"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 30);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->fps, 30);
}

TEST(OptionsTest, HeadlessRunStepsTheSceneAndEndsWithTheSummaryLine) {
    int updates = 0;
    struct Counter : engine::Behaviour {
        int* n;
        explicit Counter(int* p) : n(p) {}
        void Update() override { ++*n; }
    };
    engine::World::RegisterScene("counting", [&](engine::Scene&) {
        engine::SceneObject::Create("c")->AddComponent<Counter>(&updates);
    });
    // The lambda reads the counter when it is called, so the summary can show the count reached by
    // the end of the run.
    app::Summary::Add("updates", [&] { return std::to_string(updates); });
    app::Options o;
    o.headless = true;
    o.frames = 12;
    o.scene = "counting";
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunHeadless(o), 0);
    std::string out = testing::internal::GetCapturedStdout();
    // The whole output is compared: 12 frames must give exactly 12 updates, and nothing else may
    // be printed.
    EXPECT_EQ(out, "summary: frames=12 updates=12\n");
    // The summary entry refers to the local counter, so it has to go before this test returns.
    app::Summary::Clear();
}

TEST(OptionsTest, AWindowStartsFromTheLoadingSceneAndHeadlessRunsFromTheGameScene) {
    struct SceneCase {
        std::vector<std::string> args;
        const char* scene;
    };
    const SceneCase cases[] = {
        {{}, "Loading"},
        {{"--headless"}, "main"},
        {{"--headless", "--scene", "Loading"}, "Loading"},
        {{"--scene", "main"}, "main"},
    };
    for (const SceneCase& c : cases) {
        std::string error;
        auto o = app::ParseOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        // The first row has no arguments, so args[0] can't be read there.
        EXPECT_EQ(o->scene, c.scene) << (c.args.empty() ? "(no flags)" : c.args[0]);
    }
}

}  // namespace
