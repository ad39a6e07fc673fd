// The track editor's round trip through the game's executable against the local level server,
// started from the test as a designer starts it (tools/levelserver/run on the data folder): the desktop
// editor downloads every record, a tile gets a hydrant by clicks on the tool GUI's texts, Save uploads
// it, Test runs it in the game, Shift+P comes back and downloads again, and the hydrant is there to be
// clicked. The next process downloads it again, and the store, written out as the README says, holds it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/app/EndToEndSupport.h"

#if defined(GAME_PATH) && defined(LEVELSERVER_PATH)
namespace {

// A tile of the shipped set without obstacles, at the top of the tile explorer's list.
const std::string kTile = "Tutorial Slow Swipe Left";

// The tile's row in the workspace hierarchy, opened, and the hydrant's row in it: a click that
// finds nothing fails the flow.
std::string SeeTheHydrant(int at) {
    auto line = [&](int offset, const std::string& what) {
        return std::to_string(at + offset) + " " + what + "\n";
    };
    return line(0, "click Tiles") + line(30, "click " + kTile) + line(60, "click Add To Workspace") +
           line(90, "click +") + line(120, "click Obstacle: HYDRANT");
}

std::vector<std::string> ObstacleTypes(const std::string& tilesDocument, const std::string& tile) {
    std::vector<std::string> types;
    const nlohmann::json document = nlohmann::json::parse(tilesDocument);
    for (const auto& t : document["Tiles"])
        if (t["Name"] == tile)
            for (const auto& o : t["Obstacles"]) types.push_back(o["type"]);
    return types;
}

TEST(EndToEndEditor, AHydrantAddedSavedAndTestedIsThereAfterTheDownloadsAgainAndAfterARestart) {
    test::TempDir data;
    const std::string script = test::SourcePath("tools/levelserver/run");
    ASSERT_EQ(setenv("LEVELSERVER_BIN", LEVELSERVER_PATH, 1), 0);
    const int port = e2e::FreePort();
    ASSERT_GT(port, 0);
    e2e::Child server({script, "--port", std::to_string(port), "--data-dir", data.path()},
                      data.File("server.txt"));
    ASSERT_TRUE(server.WaitForOutput("now point at")) << server.output();
    const std::string token = test::ReadFile(data.File("level_server.token"));
    ASSERT_FALSE(token.empty());

    // A desktop window. The downloads take wall-clock time while headless frames do not: each click
    // that needs them comes thousands of frames (a few tenths of a second at least) after.
    const std::string args = "--scene Editor --size 1600x1000 --set net.offline=false ";
    e2e::Played first = e2e::Play(data, args + "--frames 9200",
                                  "3000 click Tiles\n"
                                  "3030 click " +
                                      kTile +
                                      "\n"
                                      "3060 click Add To Workspace\n"
                                      "3100 click + Obstacle\n"
                                      "# the new barricade's row under the opened tile, then its kind\n"
                                      "3130 click +\n"
                                      "3160 click Obstacle: BARRICADE\n"
                                      "3190 click BARRICADE\n"
                                      "3220 click HYDRANT\n"
                                      "3260 click Save\n"
                                      "3600 click Test\n"
                                      "4000 key down RightShift\n"
                                      "4001 key tap P\n"
                                      "4003 key up RightShift\n"
                                      "# back in the editor, everything downloaded again\n" +
                                      SeeTheHydrant(9000));
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_TRUE(first.everyTapFound()) << first.log;
    EXPECT_EQ(first.summary["scene"], "Editor");
    EXPECT_EQ(first.summary["tiles"], "34");
    EXPECT_EQ(first.summary["segments"], "35");
    EXPECT_EQ(first.summary["test_runs"], "1");
    EXPECT_EQ(first.summary["failed_uploads"], "0");
    EXPECT_FALSE(first.logged(token.substr(0, token.find('\n')))) << "the token is never shown";

    // A new process on the same folder downloads the tile with its hydrant.
    e2e::Played second = e2e::Play(data, args + "--frames 3200", SeeTheHydrant(3000));
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_TRUE(second.everyTapFound()) << second.log;
    EXPECT_EQ(second.summary["tiles"], "34");
    EXPECT_EQ(second.summary["test_runs"], "0");

    // The server stopped, its store written out as the designers ship it.
    server.Stop();
    const std::string out = data.File("export");
    std::filesystem::create_directories(out);
    const std::string command = std::string(LEVELSERVER_PATH) + " --db " + data.File("levelserver.sqlite") +
                                " --export " + out + " > " + data.File("export.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << test::ReadFile(data.File("export.txt"));
    // The tile's own obstacles and the hydrant after them; the shipped file is left as it was.
    std::vector<std::string> shipped = ObstacleTypes(
        test::ReadFile(test::SourcePath("resources/JSON/LevelData/ServerData_tiles.json")), kTile);
    EXPECT_EQ(std::count(shipped.begin(), shipped.end(), "HYDRANT"), 0) << "the shipped tile has no hydrant";
    shipped.push_back("HYDRANT");
    EXPECT_EQ(ObstacleTypes(test::ReadFile(out + "/ServerData_tiles.json"), kTile), shipped)
        << test::ReadFile(data.File("export.txt"));
}

}  // namespace
#endif
