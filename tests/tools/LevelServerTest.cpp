// The local level server: its answers to each request, the token gate, the token file, and
// the shipped level data through --import and --export into a bot run.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/Url.h"
#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"

namespace {

using levelserver::Fields;
// Tests the level store directly, then behind its HTTP server, and finally through the server
// program and the script that starts it. Requests are form fields in a fixed order, led by "_f",
// and replies are JSON whose result word sits under "fR" and "m". Over HTTP the same fields travel
// as a form post, with the token in the query. Each test works in its own temporary folder, so
// stores, token files and settings never meet between tests.
const std::string kToken = "abcdefghijklmnopqrstuvwxyz012345";

// Parsing without exceptions turns a reply that is not JSON into readable text, so a comparison
// fails with the reply itself in the message.
std::string Word(const std::string& reply) {
    auto j = nlohmann::json::parse(reply, nullptr, false);
    return j.is_discarded() ? "not json: " + reply : j["fR"]["m"].get<std::string>();
}

// A record of that name whose "x" holds arrays nested so that the record is depth levels deep.
std::string Nested(const std::string& name, int depth) {
    // The record object is the first level and the arrays add depth - 1 more: name "D" with depth
    // 3 gives {"Name":"D","x":[[]]}.
    return "{\"Name\":\"" + name + "\",\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') +
           "}";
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
    // The cases share one store and run in order, so moving one can change the answer to later
    // ones. "T1" must be added before it is replaced, clashes with "T0" and becomes "T2"; only
    // then is deleting "T1" a "not_found". Field "t" picks the kind, 1 for tiles and 0 for
    // segments, and each kind has its own names: renaming "T1" with "t" 0 finds nothing.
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
         {{"_f", "level/add"},
          {"n", "../../etc/passwd"},
          {"d", R"({"Name":"../../etc/passwd"})"},
          {"t", "0"}},
         "success"},
        {"name that is not UTF-8",
         {{"_f", "level/add"}, {"n", "T\xff"}, {"d", tile}, {"t", "1"}},
         "bad_input"},
        {"record named otherwise",
         {{"_f", "level/add"}, {"n", "T1"}, {"d", R"({"Name":"T9"})"}, {"t", "1"}},
         "bad_input"},
        {"record without a name",
         {{"_f", "level/add"}, {"n", "T1"}, {"d", R"({"Type":"Run"})"}, {"t", "1"}},
         "bad_input"},
        {"record nested past the limit",
         {{"_f", "level/add"}, {"n", "D"}, {"d", Nested("D", levelserver::kMaxRecordDepth + 1)}, {"t", "1"}},
         "bad_input"},
        {"record nested to the limit",
         {{"_f", "level/add"}, {"n", "D"}, {"d", Nested("D", levelserver::kMaxRecordDepth)}, {"t", "1"}},
         "success"},
        {"delete of it", {{"_f", "level/delete"}, {"n", "D"}, {"t", "1"}}, "success"},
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
        {"rename to a name that is not UTF-8",
         {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T\xc3\x28"}, {"t", "1"}},
         "bad_input"},
        {"rename of the other kind",
         {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T9"}, {"t", "0"}},
         "not_found"},
        {"rename", {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T2"}, {"t", "1"}}, "success"},
        {"delete of a missing one", {{"_f", "level/delete"}, {"n", "T1"}, {"t", "1"}}, "not_found"},
        {"delete", {{"_f", "level/delete"}, {"n", "../../etc/passwd"}, {"t", "0"}}, "success"},
    };
    // EXPECT lets the remaining cases run after a wrong word, but since they share the store, the
    // first failure is the one to look at.
    for (const auto& c : cases) EXPECT_EQ(Word(store.Handle(c.fields)), c.word) << c.what;

    // Insertion order survives the replace; the renamed record carries its new name.
    auto all = nlohmann::ordered_json::parse(store.Handle({{"_f", "level/loadAll"}}));
    EXPECT_EQ(all["fR"]["m"], "success");
    // The reply is parsed as ordered_json because plain json sorts its keys, which would give "T0"
    // before "T2" whatever the server sent.
    std::vector<std::string> names;
    for (const auto& [name, data] : all["fR"]["t"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"T2", "T0"}));
    // Each record travels as a string inside the reply, so it needs a second parse. The name
    // inside the record must have changed along with its key.
    auto t2 = nlohmann::ordered_json::parse(all["fR"]["t"]["T2"].get<std::string>());
    EXPECT_EQ(t2.dump(), R"({"Name":"T2","Type":"CrossRoad"})");
    // "s" holds the segments. The one segment added above was deleted again, and the reply must
    // then carry an empty object, not null or an array.
    EXPECT_TRUE(all["fR"]["s"].is_object() && all["fR"]["s"].empty());
}

TEST(LevelStoreTest, RecordsOutliveTheStoreAndTheExportIsTheDocumentForm) {
    test::TempDir dir;
    {
        // The inner scope destroys this store before the next one opens the same file, so what the
        // second one exports can only have come from disk.
        levelserver::LevelStore store(dir.File("levels.sqlite"));
        store.Handle({{"_f", "level/add"}, {"n", "S1"}, {"d", R"({"Name":"S1"})"}, {"t", "0"}});
        store.Handle({{"_f", "level/add"}, {"n", "T1"}, {"d", R"({"Name":"T1"})"}, {"t", "1"}});
    }
    levelserver::LevelStore again(dir.File("levels.sqlite"));
    again.Export(dir.File("out"));
    // The test does not create the "out" folder, so Export has to. The exact text is compared,
    // which also fixes the order of the keys and the absence of spaces.
    EXPECT_EQ(test::ReadFile(dir.File("out/ServerData_tiles.json")),
              R"({"Version":1,"Tiles":[{"Name":"T1"}]})");
    EXPECT_EQ(test::ReadFile(dir.File("out/ServerData_segments.json")),
              R"({"Version":1,"Level":"default","Segments":[{"Name":"S1"}]})");
    levelserver::LevelStore empty(dir.File("empty.sqlite"));
    empty.Export(dir.File("none"));
    EXPECT_EQ(test::ReadFile(dir.File("none/ServerData_tiles.json")), R"({"Version":1,"Tiles":[]})");
    // A broken document imports nothing.
    std::filesystem::create_directories(dir.File("bad"));
    // The tiles document is good and only the segments document is broken, so tile "X" must not be
    // kept either: an import takes both documents or nothing. Each temporary stream closes at the
    // end of its statement, so the files are complete before Import reads them.
    std::ofstream(dir.File("bad/ServerData_tiles.json")) << R"({"Version":1,"Tiles":[{"Name":"X"}]})";
    std::ofstream(dir.File("bad/ServerData_segments.json")) << R"({"Segments":[{"NoName":1}]})";
    EXPECT_THROW(empty.Import(dir.File("bad")), std::runtime_error);
    EXPECT_TRUE(empty.Records(true).empty());
}

// A store written before names and depth were checked: one record that cannot be sent and
// one too deep to write out again.
TEST(LevelStoreTest, ABadStoredRecordNeverFailsTheOthers) {
    test::TempDir dir;
    {
        // This store creates the table and one good record, then closes, so the rows below can be
        // written straight into the database without the checks in Handle.
        levelserver::LevelStore store(dir.File("levels.sqlite"));
        store.Handle({{"_f", "level/add"}, {"n", "T1"}, {"d", R"({"Name":"T1"})"}, {"t", "1"}});
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("levels.sqlite").c_str(), &db), SQLITE_OK);
    // The record is 150,001 levels deep: the object itself and 150,000 arrays.
    const std::string deep =
        "{\"Name\":\"Deep\",\"x\":" + std::string(150000, '[') + std::string(150000, ']') + "}";
    sqlite3_stmt* put = nullptr;
    // One statement serves both rows. Each pass binds both values, steps and then resets, because
    // a statement that has been stepped must be reset before it can be bound again. Kind 1 makes
    // the rows tiles.
    sqlite3_prepare_v2(db, "INSERT INTO records(kind, name, data) VALUES(1, ?1, ?2)", -1, &put, nullptr);
    for (const auto& [name, data] :
         std::vector<std::pair<std::string, std::string>>{{"Bad\xff", R"({"Name":"Bad"})"}, {"Deep", deep}}) {
        // The explicit length passes the bytes on as they are, including the one that is not valid
        // UTF-8.
        sqlite3_bind_text(put, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
        sqlite3_reset(put);
    }
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(put);
    sqlite3_close(db);

    levelserver::LevelStore store(dir.File("levels.sqlite"));
    auto all = nlohmann::ordered_json::parse(store.Handle({{"_f", "level/loadAll"}}));
    EXPECT_EQ(all["fR"]["m"], "success");
    std::vector<std::string> names;
    for (const auto& [name, data] : all["fR"]["t"].items()) names.push_back(name);
    // "Bad\xff" is left out, since JSON text must be UTF-8, while the records stored before and
    // after it still arrive. "Deep" can be sent because its data goes out as a string.
    EXPECT_EQ(names, (std::vector<std::string>{"T1", "Deep"}));
    // A rename also changes the name inside the record, so this one would have to be written out
    // again at its full depth. It must end in an error word and not bring the server down.
    EXPECT_EQ(Word(store.Handle({{"_f", "level/rename"}, {"o", "Deep"}, {"n", "D2"}, {"t", "1"}})), "failed");
    // The bad name can still be renamed to a good one, and then it downloads too.
    EXPECT_EQ(Word(store.Handle({{"_f", "level/rename"}, {"o", "Bad\xff"}, {"n", "Bad"}, {"t", "1"}})),
              "success");
    all = nlohmann::ordered_json::parse(store.Handle({{"_f", "level/loadAll"}}));
    EXPECT_TRUE(all["fR"]["t"].contains("Bad"));
}

TEST(LevelStoreTest, ImportCountsWhatItStoredAndRefusesWhatAddWould) {
    test::TempDir dir;
    // Writes both documents into a folder and returns its path for Import. Writing to the same
    // folder again replaces the earlier documents, which the loop below relies on.
    auto write = [&](const std::string& folder, const std::string& tiles, const std::string& segments) {
        std::filesystem::create_directories(dir.File(folder));
        std::ofstream(dir.File(folder + "/ServerData_tiles.json")) << tiles;
        std::ofstream(dir.File(folder + "/ServerData_segments.json")) << segments;
        return dir.File(folder);
    };
    levelserver::LevelStore store(dir.File("levels.sqlite"));
    auto counts =
        store.Import(write("twice", R"({"Tiles":[{"Name":"T1","v":1},{"Name":"T2"},{"Name":"T1","v":2}]})",
                           R"({"Segments":[{"Name":"S1"}]})"));
    // Three tile entries carry two names: two are stored and the second "T1" counts as repeated.
    EXPECT_EQ(counts.tiles, 2);
    EXPECT_EQ(counts.repeatedTiles, 1);
    EXPECT_EQ(counts.segments, 1);
    EXPECT_EQ(counts.repeatedSegments, 0);
    // The check on the size stops the test before the index below could reach past the end. "T1"
    // also keeps its first place although its data comes from the third entry.
    ASSERT_EQ(store.Records(true).size(), 2u);
    EXPECT_EQ(store.Records(true)[0].second, R"({"Name":"T1","v":2})") << "the last of a name is kept";

    // Records "level/add" refuses make the whole import fail; nothing of it is stored.
    const std::string deepTile = Nested("Deep", levelserver::kMaxRecordDepth + 1);
    // Each document starts with a valid tile "N", so a count that stays at 2 shows that records
    // ahead of the refused one are not kept. The "\n" in the raw string is a JSON escape, which
    // makes a name with a line break. The std::string wrappers give the braced list a single
    // element type, which the loop needs.
    for (const std::string& tiles : {"{\"Tiles\":[{\"Name\":\"N\"}," + deepTile + "]}",
                                     std::string(R"({"Tiles":[{"Name":"N"},{"Name":"A\nB"}]})"),
                                     std::string(R"({"Tiles":[{"Name":"N"},{"Name":""}]})")}) {
        // The trace is cut to 60 characters because the nested tile would flood the log.
        SCOPED_TRACE(tiles.substr(0, 60));
        EXPECT_THROW(store.Import(write("bad", tiles, R"({"Segments":[]})")), std::runtime_error);
        EXPECT_EQ(store.Records(true).size(), 2u);
    }
}

TEST(LevelServerTest, OnlyTheTokenOpensIt) {
    test::TempDir dir;
    EXPECT_THROW(levelserver::LevelServer(dir.File("x.sqlite"), "short"), std::invalid_argument);
    // The server answers as soon as it is constructed, with no separate start call, and port()
    // tells where.
    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken);
    httplib::Client client("127.0.0.1", server.port());
    const std::string form = "_f=level%2FloadAll";
    struct Case {
        std::string target;
        int status;
    };
    // The third case has the right length but the wrong characters, and the fourth repeats the
    // correct token, which is refused too: the token must appear exactly once. The last shows that
    // a correct token does not open other paths.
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
    // The name is escaped because a bare "&" would end the field: "A%20B%26C" must be stored as "A
    // B&C", both as the key and inside the record.
    auto res = client.Post(("/zt/api?token=" + kToken).c_str(),
                           "_f=level%2Fadd&n=A%20B%26C&d=%7B%22Name%22%3A%22A%20B%26C%22%7D&t=1",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(Word(res->body), "success");
    EXPECT_EQ(server.store().Records(true).at(0).first, "A B&C");

    // The editor sends only form posts: a record near the largest size is taken whole.
    const std::string big =
        R"({"Name":"Big","Pad":")" + std::string(levelserver::kMaxRecordBytes - 64, 'x') + "\"}";
    // The JSON around the padding takes 23 bytes, so the record is kMaxRecordBytes - 64 + 23, or
    // 41 bytes below the limit. Escaping makes the posted body longer still, so the limit on the
    // request must leave room for that.
    res = client.Post(("/zt/api?token=" + kToken).c_str(),
                      "_f=level%2Fadd&n=Big&d=" + engine::UrlEscape(big) + "&t=1",
                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(Word(res->body), "success");
    // The second record must match byte for byte, which rules out one that was cut short or
    // reformatted on the way.
    EXPECT_EQ(server.store().Records(true).at(1).second, big);
}

TEST(LevelServerTest, TokensAreRandomAndTheirFileIsTheOwnersOnly) {
    std::string a = levelserver::NewToken(), b = levelserver::NewToken();
    EXPECT_TRUE(levelserver::IsValidToken(a));
    EXPECT_NE(a, b);
    test::TempDir dir;
    const std::string path = dir.File("token");
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0644);
    // The file already exists and is readable by others. A mode given when opening applies only to
    // files that are created, so the writer has to tighten or replace an existing one as well as
    // drop its old text.
    levelserver::WriteTokenFile(path, a);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(test::ReadFile(path), a + "\n");
}

// Runs a shell command, reads its output to the end and then checks the exit status. Errors are
// merged into the output so that callers can search them and a failed check can print them. A
// command ended by a signal counts as -1.
std::string RunCommand(const std::string& command, int expectedStatus = 0) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, expectedStatus) << command << "\n" << out;
    return out;
}

// Hundreds of clients that connect and send nothing, or half a request, hold up nobody: the
// next client is answered while they are all still connected.
TEST(LevelServerTest, IdleClientsHoldUpNobody) {
    test::TempDir dir;
    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken);
    std::vector<int> idle;
    // Every eleventh client, from 0 to 429, sends half a head: 40 of them, with 400 silent ones.
    // They all come from the loopback address, the same one the real client uses below.
    for (int i = 0; i < 440; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server.port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (i % 11 == 0) {
            // The head lacks its closing blank line, and sizeof part - 1 leaves out the string's
            // terminating zero.
            const char part[] = "POST /zt/api?token=x HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            ASSERT_GT(::send(fd, part, sizeof part - 1, 0), 0);
        }
        idle.push_back(fd);
    }
    // Gives the server time to take in the connections, so that the real client meets them already
    // waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    httplib::Client client("127.0.0.1", server.port());
    // The time limits turn a server that is held up into a failed check instead of a test that
    // hangs.
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    auto res = client.Post(("/zt/api?token=" + kToken).c_str(), "_f=level%2FloadAll",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(Word(res->body), "success");
    // The idle sockets are closed only after the answer has arrived; closing them earlier would
    // free the server and prove nothing.
    for (int fd : idle) ::close(fd);
}

// The token file is written once the port is bound: a server that cannot listen leaves none,
// and a second server on a port another holds is refused.
TEST(LevelServerTest, AHeldPortIsRefusedAndLeavesNoTokenFile) {
    test::TempDir dir;
    levelserver::LevelServer first(dir.File("first.sqlite"), kToken);
    // If the second server did manage to listen, timeout would end it after 10 seconds with status
    // 124, so the expected status 1 has to come from the server itself.
    const std::string out =
        RunCommand("timeout 10 " + std::string(LEVELSERVER_PATH) + " --db " + dir.File("second.sqlite") +
                       " --port " + std::to_string(first.port()) + " --token-file " + dir.File("token"),
                   1);
    EXPECT_NE(out.find("cannot listen on 127.0.0.1 port " + std::to_string(first.port())), std::string::npos)
        << out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("token")));
    httplib::Client client("127.0.0.1", first.port());
    auto res = client.Post(("/zt/api?token=" + kToken).c_str(), "_f=level%2FloadAll",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(Word(res->body), "success") << "the first server keeps its port";
}

// Skips trailing line breaks, then takes what follows the last one before that: "a\nb\n" gives
// "b". Text without an inner line break comes back whole, and for empty text the length npos + 1
// wraps to 0, which gives an empty string.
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
    // Import and export run as two separate processes that share nothing but the database file,
    // and each must exit with 0.
    RunCommand(std::string(LEVELSERVER_PATH) + " --db " + dir.File("levels.sqlite") + " --import " +
               resources + "/JSON/LevelData");
    RunCommand(std::string(LEVELSERVER_PATH) + " --db " + dir.File("levels.sqlite") + " --export " +
               dir.File("exported"));

    // The same resources, with the exported documents in place of the shipped ones.
    const std::string copy = dir.File("resources");
    // Working on a copy leaves the shipped resources untouched, and everything but the two level
    // documents stays identical, so a difference in play can only come from them.
    std::filesystem::copy(resources, copy, std::filesystem::copy_options::recursive);
    for (const char* doc : {"ServerData_tiles.json", "ServerData_segments.json"})
        std::filesystem::copy_file(dir.File(std::string("exported/") + doc), copy + "/JSON/LevelData/" + doc,
                                   std::filesystem::copy_options::overwrite_existing);

    // Both runs use the same seed and number of frames, so equal level data must lead to equal
    // results. Each gets its own data folder, so nothing the first run saves can reach the second.
    // The last line of the output is the summary.
    auto play = [&](const std::string& res, const std::string& data) {
        return LastLine(RunCommand("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(GAME_PATH) +
                                   " --headless --autoplay --bot --frames 900 --seed 7 --resources " + res +
                                   " --data-dir " + data));
    };
    const std::string shipped = play(resources, dir.File("data1"));
    const std::string exported = play(copy, dir.File("data2"));
    // Checks that the line starts with "summary: ". Without this and the next check, two runs that
    // failed with the same message would pass as equal.
    EXPECT_EQ(shipped.rfind("summary: ", 0), 0u) << shipped;
    EXPECT_NE(shipped.find(" cells="), std::string::npos);
    EXPECT_EQ(exported, shipped);
}

}  // namespace

namespace {

// A port free a moment ago: bound to port 0, read back and closed again.
int FreePort() {
    // Binding to port 0 lets the system choose a free port, and getsockname reads back which one.
    // If either call fails, the result is 0.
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
    // The file starts with an unrelated line that must survive and an old token that must be
    // replaced. It has no url line, so the appearance of one shows that the script has written the
    // file.
    std::ofstream(dir.File("settings.conf")) << "audio.backend = silent\nlevel_server.token = old\n";
    const int port = FreePort();
    // The script runs in the background with its output going to a file, and the shell stores the
    // script's process id for the shutdown below.
    const std::string command = "LEVELSERVER_BIN=" + std::string(LEVELSERVER_PATH) + " " +
                                test::SourcePath("tools/levelserver/run") + " --port " +
                                std::to_string(port) + " --data-dir " + dir.path() + " > " + dir.File("out") +
                                " 2>&1 & echo $! > " + dir.File("pid");
    // Status 0 means only that the shell launched the script and wrote the id. Whether the server
    // came up is found out by the polling that follows.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string settings;
    // Waits up to ten seconds, 200 times 50 ms, for the script to rewrite the settings.
    for (int i = 0; i < 200 && settings.find("level_server.url") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        settings = test::ReadFile(dir.File("settings.conf"));
    }
    // The token file ends with a line break, which has to go before the token is compared or put
    // into a URL.
    const std::string token = [&] {
        std::string t = test::ReadFile(dir.File("level_server.token"));
        return t.substr(0, t.find('\n'));
    }();
    EXPECT_TRUE(levelserver::IsValidToken(token));
    // Comparing the whole file shows that the old token is gone, the url comes before the token
    // and nothing else was added.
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
    // Signal 0 delivers nothing and only asks whether the process still exists. The loop gives the
    // script up to five seconds to end.
    for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The server may end a little after the script. The result is true for any HTTP answer, even a
    // refusal, so no token is needed: the loop ends once nobody answers.
    for (int i = 0; i < 100 && client.Post("/zt/api", "", "text/plain"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(client.Post("/zt/api", "", "text/plain")) << "the server stops with the script";
    // The output is read after the shutdown, so whatever the script or the server printed while
    // stopping is searched for the token too.
    const std::string out = test::ReadFile(dir.File("out"));
    EXPECT_EQ(out.find(token), std::string::npos) << out;
    EXPECT_NE(out.find("listening on http://127.0.0.1:" + std::to_string(port)), std::string::npos) << out;
}

}  // namespace
