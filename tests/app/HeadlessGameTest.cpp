// The game executable's headless driver on the game scene: the summary line with
// the run's figures, --autoplay and scripted input.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "app/Game.h"
#include "app/Summary.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Services.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/level/KDSegmentManager.h"
#include "services/PluginInterface.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the headless driver inside the test process and checks the last line it prints. The fixture
// sets up process-wide state (resources path, offline setting, scenes, tutorial flag) before each
// run, so a test that plays twice resets and sets up again in between. Because the driver shares
// the process, a test can also compare its line with live SaveData and the active scene.
class HeadlessGameTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Application::resourcesPath();
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Settings::Set("net.offline", "true");
        app::RegisterScenes();
        SaveData::SetCompletedTutorial(true);
    }
    void TearDown() override { engine::Application::setResourcesPath(previous_); }

    // The driver's last output line.
    static std::string Run(const app::Options& o) {
        testing::internal::CaptureStdout();
        // A failed status doesn't stop here, since ASSERT macros need a void function; the output
        // is still cut and returned.
        EXPECT_EQ(app::RunHeadless(o), 0);
        std::string out = testing::internal::GetCapturedStdout();
        // Trailing newlines are skipped first: for "log\nsum\n" end is 6 and start 3, so the cut
        // takes 3 characters from 4, "sum". With no output, end is npos, the length wraps to 0 and
        // the result is empty.
        auto end = out.find_last_not_of('\n');
        auto start = out.rfind('\n', end);
        return out.substr(start == std::string::npos ? 0 : start + 1,
                          end - (start == std::string::npos ? 0 : start + 1) + 1);
    }

private:
    std::string previous_;
};

// The run's figures in their order; fields added later follow them.
const std::regex kLine(
    R"(summary: frames=(\d+) state=(\w+) distance=(\d+) score=(\d+) coins=(\d+) cells=(\d+) crashes=(\d+) revivals=(\d+) menu=(\w+) bank=(\d+) gems=(\d+)(?: \w+=\S*)*)");

TEST_F(HeadlessGameTest, TitleAndAutoplayedRunReportTheirFigures) {
    app::Options o;
    o.headless = true;
    o.frames = 30;
    std::smatch m;
    // The match results keep iterators into this string, so it needs a name and must outlive every
    // read of m.
    std::string title = Run(o);
    ASSERT_TRUE(std::regex_match(title, m, kLine)) << title;
    EXPECT_EQ(m[1], "30");
    EXPECT_EQ(m[2], "MainMenu");
    EXPECT_EQ(m[3], "0");
    EXPECT_GT(std::stoi(m[6]), 0) << "the title shows the track";
    EXPECT_EQ(m[9], "MenuMain2");
    EXPECT_EQ(m[10], std::to_string(SaveData::Coins()));
    EXPECT_EQ(m[11], std::to_string(SaveData::Gems()));
    EXPECT_EQ(m[7], "0");
    EXPECT_EQ(m[8], "0");

    test::ResetAll();
    SetUp();
    o.autoplay = true;
    o.frames = 180;
    std::string run = Run(o);
    ASSERT_TRUE(std::regex_match(run, m, kLine)) << run;
    EXPECT_EQ(m[2], "Playing");
    EXPECT_EQ(m[9], "MenuPlay");
    EXPECT_GT(std::stoi(m[4]), 0) << "a run scores";
    EXPECT_GT(std::stoi(m[6]), 0);
}

TEST_F(HeadlessGameTest, TheWebLoaderReportsTheGameItLeadsTo) {
    app::Options o;
    o.headless = true;
    o.scene = "WebLoading";
    o.frames = 30;
    std::smatch m;
    std::string loading = Run(o);
    ASSERT_TRUE(std::regex_match(loading, m, kLine)) << loading;
    // The state is the same during loading and on the title, so only the menu field tells them
    // apart.
    EXPECT_EQ(m[2], "MainMenu");
    EXPECT_EQ(m[9], "none") << "still filling its bar";

    test::ResetAll();
    SetUp();
    o.frames = 600;  // the bar fills in 7 s, then the game loads
    std::string game = Run(o);
    ASSERT_TRUE(std::regex_match(game, m, kLine)) << game;
    EXPECT_EQ(m[2], "MainMenu");
    EXPECT_EQ(m[9], "MenuMain2");
}

TEST_F(HeadlessGameTest, ScriptedShiftPOpensTheEditor) {
    test::TempDir dir;
    const std::string path = dir.path() + "/editor.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run reads it. Shift is never released, so it is still held when P is tapped a
    // frame later.
    std::ofstream(path) << "# into the editor from the title\n5 key down LeftShift\n6 key tap P\n";
    app::Options o;
    o.headless = true;
    o.frames = 10;
    o.script = path;
    std::string line = Run(o);
    EXPECT_EQ(engine::World::ActiveScene().name(), "Editor");
    EXPECT_NE(line.find(" cells=0"), std::string::npos) << line;
}

}  // namespace
