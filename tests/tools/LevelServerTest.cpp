// The local level server: its answers to each request, the token gate, the token file, and
// the shipped level data through --import and --export into a bot run.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"

namespace {

using levelserver::Fields;
const std::string kToken = "abcdefghijklmnopqrstuvwxyz012345";

std::string Word(const std::string& reply) {
    auto j = nlohmann::json::parse(reply, nullptr, false);
    return j.is_discarded() ? "not json: " + reply : j["fR"]["m"].get<std::string>();
}

TEST(LevelStoreTest, EachRequestGetsItsWord) {
    test::TempDir dir;
    levelserver::LevelStore store(dir.File("levels.sqlite"));
    const std::string tile = R"({"Name":"T1","Type":"Run"})";
    struct Case {
        const char* what;
        Fields fields;
        const char* word;
    };
    const std::vector<Case> cases = {
        {"no fields", {}, "bad_input"},
        {"function not first", {{"n", "T1"}, {"_f", "level/delete"}, {"t", "1"}}, "bad_input"},
        {"unknown function", {{"_f", "level/drop"}}, "bad_input"},
        {"repeated field", {{"_f", "level/add"}, {"n", "T1"}, {"n", "T2"}, {"t", "1"}}, "bad_input"},
        {"add without data", {{"_f", "level/add"}, {"n", "T1"}, {"t", "1"}}, "bad_input"},
        {"add out of order", {{"_f", "level/add"}, {"d", tile}, {"n", "T1"}, {"t", "1"}}, "bad_input"},
        {"add of no kind", {{"_f", "level/add"}, {"n", "T1"}, {"d", tile}, {"t", "2"}}, "bad_input"},
        {"add of broken JSON", {{"_f", "level/add"}, {"n", "T1"}, {"d", "{bad"}, {"t", "1"}}, "bad_input"},
        {"add of an array", {{"_f", "level/add"}, {"n", "T1"}, {"d", "[1]"}, {"t", "1"}}, "bad_input"},
        {"add without a name", {{"_f", "level/add"}, {"n", ""}, {"d", tile}, {"t", "1"}}, "bad_input"},
        {"name with a line break",
         {{"_f", "level/add"}, {"n", "T\n1"}, {"d", tile}, {"t", "1"}},
         "bad_input"},
        {"name that looks like a path",
         {{"_f", "level/add"}, {"n", "../../etc/passwd"}, {"d", tile}, {"t", "0"}},
         "success"},
        {"add", {{"_f", "level/add"}, {"n", "T1"}, {"d", tile}, {"t", "1"}}, "success"},
        {"add of another",
         {{"_f", "level/add"}, {"n", "T0"}, {"d", R"({"Name":"T0"})"}, {"t", "1"}},
         "success"},
        {"replace",
         {{"_f", "level/add"}, {"n", "T1"}, {"d", R"({"Name":"T1","Type":"CrossRoad"})"}, {"t", "1"}},
         "success"},
        {"loadAll with a field", {{"_f", "level/loadAll"}, {"n", "x"}}, "bad_input"},
        {"rename of a missing one",
         {{"_f", "level/rename"}, {"o", "X"}, {"n", "Y"}, {"t", "1"}},
         "not_found"},
        {"rename onto a taken name",
         {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T0"}, {"t", "1"}},
         "name_in_use"},
        {"rename onto itself", {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T1"}, {"t", "1"}}, "name_in_use"},
        {"rename of the other kind",
         {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T9"}, {"t", "0"}},
         "not_found"},
        {"rename", {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T2"}, {"t", "1"}}, "success"},
        {"delete of a missing one", {{"_f", "level/delete"}, {"n", "T1"}, {"t", "1"}}, "not_found"},
        {"delete", {{"_f", "level/delete"}, {"n", "../../etc/passwd"}, {"t", "0"}}, "success"},
    };
    for (const auto& c : cases) EXPECT_EQ(Word(store.Handle(c.fields)), c.word) << c.what;

    // Insertion order survives the replace; the renamed record carries its new name.
    auto all = nlohmann::ordered_json::parse(store.Handle({{"_f", "level/loadAll"}}));
    EXPECT_EQ(all["fR"]["m"], "success");
    std::vector<std::string> names;
    for (const auto& [name, data] : all["fR"]["t"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"T2", "T0"}));
    auto t2 = nlohmann::ordered_json::parse(all["fR"]["t"]["T2"].get<std::string>());
    EXPECT_EQ(t2.dump(), R"({"Name":"T2","Type":"CrossRoad"})");
    EXPECT_TRUE(all["fR"]["s"].is_object() && all["fR"]["s"].empty());
}

TEST(LevelStoreTest, RecordsOutliveTheStoreAndTheExportIsTheDocumentForm) {
    test::TempDir dir;
    {
        levelserver::LevelStore store(dir.File("levels.sqlite"));
        store.Handle({{"_f", "level/add"}, {"n", "S1"}, {"d", R"({"Name":"S1"})"}, {"t", "0"}});
        store.Handle({{"_f", "level/add"}, {"n", "T1"}, {"d", R"({"Name":"T1"})"}, {"t", "1"}});
    }
    levelserver::LevelStore again(dir.File("levels.sqlite"));
    again.Export(dir.File("out"));
    EXPECT_EQ(test::ReadFile(dir.File("out/ServerData_tiles.json")),
              R"({"Version":1,"Tiles":[{"Name":"T1"}]})");
    EXPECT_EQ(test::ReadFile(dir.File("out/ServerData_segments.json")),
              R"({"Version":1,"Level":"default","Segments":[{"Name":"S1"}]})");
    levelserver::LevelStore empty(dir.File("empty.sqlite"));
    empty.Export(dir.File("none"));
    EXPECT_EQ(test::ReadFile(dir.File("none/ServerData_tiles.json")), R"({"Version":1,"Tiles":[]})");
    // A broken document imports nothing.
    std::filesystem::create_directories(dir.File("bad"));
    std::ofstream(dir.File("bad/ServerData_tiles.json")) << R"({"Version":1,"Tiles":[{"Name":"X"}]})";
    std::ofstream(dir.File("bad/ServerData_segments.json")) << R"({"Segments":[{"NoName":1}]})";
    EXPECT_THROW(empty.Import(dir.File("bad")), std::runtime_error);
    EXPECT_TRUE(empty.Records(true).empty());
}

TEST(LevelServerTest, OnlyTheTokenOpensIt) {
    test::TempDir dir;
    EXPECT_THROW(levelserver::LevelServer(dir.File("x.sqlite"), "short"), std::invalid_argument);
    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken);
    httplib::Client client("127.0.0.1", server.port());
    const std::string form = "_f=level%2FloadAll";
    struct Case {
        std::string target;
        int status;
    };
    const std::vector<Case> cases = {
        {"/zt/api?token=" + kToken, 200},
        {"/zt/api", 403},
        {"/zt/api?token=" + kToken.substr(1) + "X", 403},
        {"/zt/api?token=" + kToken + "&token=" + kToken, 403},
        {"/zt/api?tok=" + kToken, 403},
        {"/other?token=" + kToken, 404},
    };
    for (const auto& c : cases) {
        auto res = client.Post(c.target.c_str(), form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << c.target;
        EXPECT_EQ(res->status, c.status) << c.target;
    }
    auto res = client.Post(("/zt/api?token=" + kToken).c_str(), "_f=level%2Fadd&n=A%20B%26C&d=%7B%7D&t=1",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(Word(res->body), "success");
    EXPECT_EQ(server.store().Records(true).at(0).first, "A B&C");
}

TEST(LevelServerTest, TokensAreRandomAndTheirFileIsTheOwnersOnly) {
    std::string a = levelserver::NewToken(), b = levelserver::NewToken();
    EXPECT_TRUE(levelserver::IsValidToken(a));
    EXPECT_NE(a, b);
    test::TempDir dir;
    const std::string path = dir.File("token");
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0644);
    levelserver::WriteTokenFile(path, a);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(test::ReadFile(path), a + "\n");
}

std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << command << "\n" << out;
    return out;
}

std::string LastLine(const std::string& out) {
    auto end = out.find_last_not_of('\n');
    auto start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A bot run on the documents exported from a store seeded with the shipped level data plays
// exactly as on the shipped documents.
TEST(LevelServerTest, ImportThenExportPlaysTheSameAsTheShippedLevelData) {
    test::TempDir dir;
    const std::string resources = test::SourcePath("resources");
    RunCommand(std::string(LEVELSERVER_PATH) + " --db " + dir.File("levels.sqlite") + " --import " +
               resources + "/JSON/LevelData");
    RunCommand(std::string(LEVELSERVER_PATH) + " --db " + dir.File("levels.sqlite") + " --export " +
               dir.File("exported"));

    // The same resources, with the exported documents in place of the shipped ones.
    const std::string copy = dir.File("resources");
    std::filesystem::copy(resources, copy, std::filesystem::copy_options::recursive);
    for (const char* doc : {"ServerData_tiles.json", "ServerData_segments.json"})
        std::filesystem::copy_file(dir.File(std::string("exported/") + doc), copy + "/JSON/LevelData/" + doc,
                                   std::filesystem::copy_options::overwrite_existing);

    auto play = [&](const std::string& res, const std::string& data) {
        return LastLine(RunCommand("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
                                   " --headless --autoplay --bot --frames 900 --seed 7 --resources " + res +
                                   " --data-dir " + data));
    };
    const std::string shipped = play(resources, dir.File("data1"));
    const std::string exported = play(copy, dir.File("data2"));
    EXPECT_EQ(shipped.rfind("summary: ", 0), 0u) << shipped;
    EXPECT_NE(shipped.find(" cells="), std::string::npos);
    EXPECT_EQ(exported, shipped);
}

}  // namespace

namespace {

// A port free a moment ago: bound to port 0, read back and closed again.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// The designers' script: it starts the server, points settings.conf at it with the new token,
// keeps the file's other lines, and prints the token nowhere.
TEST(LevelServerScriptTest, WritesTheSettingsAndNeverShowsTheToken) {
    test::TempDir dir;
    std::ofstream(dir.File("settings.conf")) << "audio.backend = silent\nlevel_server.token = old\n";
    const int port = FreePort();
    const std::string command = "LEVELSERVER_BIN=" + std::string(LEVELSERVER_PATH) + " " +
                                test::SourcePath("tools/levelserver/run") + " --port " +
                                std::to_string(port) + " --data-dir " + dir.path() + " > " + dir.File("out") +
                                " 2>&1 & echo $! > " + dir.File("pid");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string settings;
    for (int i = 0; i < 200 && settings.find("level_server.url") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        settings = test::ReadFile(dir.File("settings.conf"));
    }
    const std::string token = [&] {
        std::string t = test::ReadFile(dir.File("level_server.token"));
        return t.substr(0, t.find('\n'));
    }();
    EXPECT_TRUE(levelserver::IsValidToken(token));
    EXPECT_EQ(settings, "audio.backend = silent\nlevel_server.url = http://127.0.0.1:" +
                            std::to_string(port) + "\nlevel_server.token = " + token + "\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("settings.conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);

    httplib::Client client("127.0.0.1", port);
    auto res = client.Post(("/zt/api?token=" + token).c_str(), "_f=level%2FloadAll",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << httplib::to_string(res.error()) << "\n" << test::ReadFile(dir.File("out"));
    auto reply = nlohmann::json::parse(res->body);
    EXPECT_EQ(reply["fR"]["t"].size(), 34u) << "seeded from the shipped level data on the first start";

    const int pid = std::stoi(test::ReadFile(dir.File("pid")));
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 100 && client.Post("/zt/api", "", "text/plain"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(client.Post("/zt/api", "", "text/plain")) << "the server stops with the script";
    const std::string out = test::ReadFile(dir.File("out"));
    EXPECT_EQ(out.find(token), std::string::npos) << out;
    EXPECT_NE(out.find("listening on http://127.0.0.1:" + std::to_string(port)), std::string::npos) << out;
}

}  // namespace
