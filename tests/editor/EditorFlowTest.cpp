// The editor as a designer runs it: `game --headless --scene Editor --script S` against the local
// level server seeded with the shipped level data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"

namespace {

const std::string kToken = "Flow_token-for-the-editor-012345";  // 32 characters

std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = ::pclose(p);
    return out;
}

std::string SummaryLine(const std::string& out) {
    size_t at = out.rfind("summary: ");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

// The speed is picked with "." held, "Play! " is clicked until the download is in (the first
// click that finds it starts the test run), the game scene plays the hand-over documents, and
// Shift+P brings the editor back, which downloads everything again.
TEST(EditorFlowTest, DownloadPlayAtTheChosenSpeedAndComeBack) {
    test::TempDir dir;
    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken);
    server.store().Import(test::SourcePath("resources/JSON/LevelData"));
    const std::string config = dir.File("settings.conf");
    std::ofstream(config) << "level_server.url = " << server.Url() << "\nlevel_server.token = " << kToken
                          << "\nnet.offline = false\naudio.backend = silent\n";
    ::chmod(config.c_str(), 0600);

    std::string script = "1 key down Period\n31 key up Period\n";
    for (int f = 100; f <= 3000; f += 100) script += std::to_string(f) + " click Play!\n";
    script += "3400 key down RightShift\n3401 key tap P\n3403 key up RightShift\n";
    std::ofstream(dir.File("flow.txt")) << script;

    int status = -1;
    const std::string out = RunCommand("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
                                           " --headless --scene Editor --frames 12000 --resources " +
                                           test::SourcePath("resources") + " --data-dir " + dir.File("data") +
                                           " --config " + config + " --script " + dir.File("flow.txt"),
                                       status);
    ASSERT_EQ(status, 0) << out;
    if (std::getenv("FLOW_OUT")) std::fprintf(stderr, "%s", out.c_str());
    const std::string summary = SummaryLine(out);
    // Back in the editor, with the shipped set downloaded again, after one test run at 0.4.
    EXPECT_NE(summary.find(" scene=Editor "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" tiles=34 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" test_runs=1 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" test_speed=0.400 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" failed_uploads=0"), std::string::npos) << summary;
    EXPECT_EQ(out.find("level data not loaded"), std::string::npos) << out;
    EXPECT_EQ(out.find(kToken), std::string::npos) << "the token is never shown";
}

}  // namespace
