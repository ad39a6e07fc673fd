// The level-server client against the local level server and a scripted loopback server:
// the fields it sends, the callbacks and counters each kind of answer gives, the settings
// it refuses, and that no log line carries the token.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "editor/REDataStore.h"
#include "editor/RETileData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/levelserver/LevelServer.h"
#include "tools/testserver/TestServer.h"

namespace {

using testserver::Reply;
// The refused-settings table derives its bad tokens from this one: without the first character it
// has 31, and with "!" added it has 32 again but holds a character that is refused.
const std::string kToken = "Tok3n_for-the-level-server-0123X";  // 32 characters

// Applies to the calls made afterwards, so a test can change server or token halfway by calling it
// again.
void Configure(const std::string& url, const std::string& token = kToken) {
    engine::Settings::Set("level_server.url", url);
    engine::Settings::Set("level_server.token", token);
}

// Steps frames until no request is counted and no download is flagged, or the time runs out.
// Callers assert the result, so a stuck counter or flag fails the test there.
bool Settle(double seconds = 10.0) {
    return nettest::StepUntil(
        [] { return REDataStore::RequestsInProgress == 0 && !REDataStore::IsDownloadingNewData; }, seconds);
}

// Every callback the client gives, as text, in order.
struct Heard {
    std::vector<std::string> calls;
    // The callbacks keep a pointer to this object, so it must stay alive and in place while
    // requests can still be answered; the tests settle before it goes out of scope.
    void Subscribe() {
        auto& ds = REDataStore::Instance();
        ds.OnTileLoad.push_back(
            [this](const std::string& n, const std::string&) { calls.push_back("tile " + n); });
        ds.OnSegmentLoad.push_back(
            [this](const std::string& n, const std::string&) { calls.push_back("segment " + n); });
        ds.OnDeleteResponse.push_back([this](const std::string& n, bool tile) {
            calls.push_back("deleted " + n + (tile ? " tile" : " segment"));
        });
        ds.OnRenameSuccess.push_back([this](const std::string& a, const std::string& b, bool tile) {
            calls.push_back("renamed " + a + " to " + b + (tile ? " tile" : " segment"));
        });
    }
};

// Sees only what the capture recorded, so the capture has to exist before the calls under test are
// made.
void ExpectNoLineHolds(const engine::LogCapture& log, const std::string& secret) {
    for (const auto& l : log.lines()) EXPECT_EQ(l.message.find(secret), std::string::npos) << l.message;
}

TEST(REDataStoreTest, EachCallSendsItsFieldsInOrderWithTheTokenInTheQuery) {
    testserver::TestServer server;
    server.On("/zt/api", Reply::Text(R"({"fR":{"m":"success"}})"));
    Configure(server.Url(""));
    engine::LogCapture log(true);
    auto& ds = REDataStore::Instance();
    const std::string record = R"({"Name":"T1","Type":"Run"})";

    struct Case {
        std::function<void()> call;
        levelserver::Fields fields;
    };
    // The field t is "1" for a tile and "0" for a segment. The name "S 1&2" holds a space and an
    // ampersand, which would break the form body into wrong fields if sent unescaped.
    const std::vector<Case> cases = {
        {[&] { ds.Add("T1", record, true); }, {{"_f", "level/add"}, {"n", "T1"}, {"d", record}, {"t", "1"}}},
        {[&] { ds.Add("S 1&2", "{}", false); },
         {{"_f", "level/add"}, {"n", "S 1&2"}, {"d", "{}"}, {"t", "0"}}},
        {[&] { ds.Load(); }, {{"_f", "level/loadAll"}}},
        {[&] { ds.Rename("T1", "T2", true); },
         {{"_f", "level/rename"}, {"o", "T1"}, {"n", "T2"}, {"t", "1"}}},
        {[&] { ds.Delete("S1", false); }, {{"_f", "level/delete"}, {"n", "S1"}, {"t", "0"}}},
    };
    for (const auto& c : cases) {
        c.call();
        // The counter rises within the call itself, before any frame is stepped. Settling before
        // the next case keeps one request in flight, so the server's last request is this case's.
        EXPECT_EQ(REDataStore::RequestsInProgress, 1);
        ASSERT_TRUE(Settle());
        auto sent = server.Last("/zt/api");
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.target, "/zt/api?token=" + kToken);
        EXPECT_EQ(levelserver::ParseForm(sent.body), c.fields) << sent.body;
    }
    EXPECT_EQ(server.Count("/zt/api"), 5);
    ExpectNoLineHolds(log, kToken);
}

TEST(REDataStoreTest, EveryAnswerGivesTheRightCallbacksAndCounters) {
    testserver::TestServer server;
    testserver::TestServer closed;
    const std::string refusedUrl = closed.Url("");
    // Taking the address first and then stopping the server gives a URL where nothing listens, for
    // the refused connection case.
    closed.Stop();
    // The short timeout makes the hung server's case end as a failure before its delayed success
    // arrives.
    engine::Settings::Set("net.timeout", "1");

    // Zeta stands before Alpha on purpose: a client that kept the records in a name-sorted map
    // would report Alpha first and fail the case.
    const std::string loadAll =
        R"({"fR":{"m":"success","t":{"Zeta":"{\"Name\":\"Zeta\"}","Alpha":"{\"Name\":\"Alpha\"}"},"s":{"S1":"{}"}}})";
    struct Case {
        const char* name;
        Reply reply;
        bool refused;
        std::vector<std::string> expected;  // for delete, rename, loadAll in turn
    };
    const std::vector<std::string> none;
    // All three requests of a case get the same reply. Delete and rename look at the result alone,
    // while the download also reports the records, in the order the reply gives them.
    const std::vector<std::string> all = {"deleted S1 segment", "renamed T1 to T2 tile", "tile Zeta",
                                          "tile Alpha", "segment S1"};
    // Only the exact text "success" in an answer with a good status counts. A number, another
    // letter case, or a success body under status 500 gives no callback, and records beside a
    // failed result are not loaded.
    const std::vector<Case> cases = {
        {"success",
         Reply::Text(R"({"fR":{"m":"success"}})"),
         false,
         {"deleted S1 segment", "renamed T1 to T2 tile"}},
        {"success with records", Reply::Text(loadAll), false, all},
        {"bad_input", Reply::Text(R"({"fR":{"m":"bad_input"}})"), false, none},
        {"name_in_use", Reply::Text(R"({"fR":{"m":"name_in_use"}})"), false, none},
        {"not_found", Reply::Text(R"({"fR":{"m":"not_found"}})"), false, none},
        {"failed", Reply::Text(R"({"fR":{"m":"failed","t":{"X":"{}"}}})"), false, none},
        {"success by number", Reply::Text(R"({"fR":{"m":"6","t":{"X":"{}"}}})"), false, none},
        {"success by number value", Reply::Text(R"({"fR":{"m":6}})"), false, none},
        {"wrong letter case", Reply::Text(R"({"fR":{"m":"Success"}})"), false, none},
        {"garbage", Reply::Text("<html>oops</html>"), false, none},
        {"empty body", Reply::Text(""), false, none},
        {"no result", Reply::Text(R"({"fR":{}})"), false, none},
        {"403", Reply::Text("forbidden", 403), false, none},
        {"500 with a success body", Reply::Text(R"({"fR":{"m":"success"}})", 500), false, none},
        {"hung server", Reply::Delayed(5000, R"({"fR":{"m":"success"}})"), false, none},
        {"dropped connection", Reply::Close(), false, none},
        {"refused connection", Reply::Text(""), true, none},
    };
    engine::LogCapture log(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the subscription and the calls, so that nothing of the previous case enters
        // this one's exact counts and callback list.
        REDataStore::Reset();
        server.On("/zt/api", c.reply);
        Configure(c.refused ? refusedUrl : server.Url(""));
        Heard heard;
        heard.Subscribe();
        auto& ds = REDataStore::Instance();
        ds.Delete("S1", false);
        ds.Rename("T1", "T2", true);
        ds.Load();
        // Checked before any frame is stepped: the three calls are counted at once, and the
        // download raises its flag at once.
        EXPECT_EQ(REDataStore::RequestsInProgress, 3);
        EXPECT_TRUE(REDataStore::IsDownloadingNewData);
        ASSERT_TRUE(Settle(15.0));
        // Answers may come in any order; the download's own callbacks keep theirs.
        std::vector<std::string> loads, others;
        // Sorts the delete and rename callbacks and puts the download's after them untouched. If
        // "renamed T1 to T2 tile" arrives first, then the three records, then "deleted S1
        // segment", the result is still the list in the table.
        for (const auto& call : heard.calls)
            (call.rfind("tile ", 0) == 0 || call.rfind("segment ", 0) == 0 ? loads : others).push_back(call);
        std::sort(others.begin(), others.end());
        others.insert(others.end(), loads.begin(), loads.end());
        EXPECT_EQ(others, c.expected);
        EXPECT_EQ(REDataStore::RequestsInProgress, 0);
        EXPECT_FALSE(REDataStore::IsDownloadingNewData);
    }
    ExpectNoLineHolds(log, kToken);
}

TEST(REDataStoreTest, ADownloadSkipsABadRecordByNameAndLoadsTheRest) {
    testserver::TestServer server;
    // Three of the four tiles are bad in different ways: Broken is text that does not parse,
    // Object is a JSON object where text is expected, and BadRow has a position of two numbers.
    // The segments are an array instead of an object, which must not cost the good tile.
    server.On(
        "/zt/api",
        Reply::Text(
            R"({"fR":{"m":"success","t":{"Broken":"{bad","Object":{"Name":"Object"},"Good":"{\"Name\":\"Good\",\"Type\":\"Run\"}","BadRow":"{\"Name\":\"BadRow\",\"CoinSetData\":[{\"Position\":\"1,2\"}]}"},"s":["not","an","object"]}})"));
    Configure(server.Url(""));
    std::vector<std::string> loaded;
    REDataStore::Instance().OnTileLoad.push_back([&](const std::string&, const std::string& data) {
        loaded.push_back(RETileData::CreateFromJSONText(data)->Name);
    });
    engine::LogCapture log(true);
    REDataStore::Instance().Load();
    REDataStore::Instance().Load();  // ignored while the first is in flight
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("/zt/api"), 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"Good"});
    std::string all;
    for (const auto& l : log.lines()) all += l.message + "\n";
    // The names are searched with their quotes, so the log has to name each skipped record, and
    // the segment list by its key "s".
    for (const char* name : {"\"Broken\"", "\"Object\"", "\"BadRow\"", "\"s\""})
        EXPECT_NE(all.find(name), std::string::npos) << all;
    EXPECT_NE(all.find("SAVING"), std::string::npos);

    // The flag is clear again, so the download can be asked for once more.
    REDataStore::Instance().Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("/zt/api"), 2);
}

TEST(REDataStoreTest, RefusedSettingsSendNothingAndNeverShowTheToken) {
    struct Case {
        const char* url;
        std::string token;
        const char* allowHttp;
        bool accepted;
    };
    // Plain http is accepted for the loopback hosts, and for another host only when the allow
    // setting is "true". The host 127.0.0.1.example.org merely begins like a loopback address, so
    // a prefix comparison would let it through. A URL with a query or a user name is refused as
    // well.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8089", kToken, "", true},
        {"http://localhost:8089/", kToken, "", true},
        {"https://levels.example.org", kToken, "", true},
        {"http://levels.example.org", kToken, "", false},
        {"http://levels.example.org", kToken, "true", true},
        {"http://levels.example.org", kToken, "yes", false},
        {"http://127.0.0.1.example.org", kToken, "", false},
        {"http://127.0.0.1:8089", kToken.substr(1), "", false},
        {"http://127.0.0.1:8089", kToken.substr(1) + "!", "", false},
        {"http://127.0.0.1:8089", "", "", false},
        {"", kToken, "", false},
        {"ftp://127.0.0.1", kToken, "", false},
        {"http://127.0.0.1:8089/zt/api?token=x", kToken, "", false},
        {"http://user:pw@127.0.0.1:8089", kToken, "", false},
    };
    testserver::TestServer server;
    server.On("/zt/api", Reply::Text(R"({"fR":{"m":"success"}})"));
    engine::LogCapture log(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.allowHttp);
        Configure(c.url, c.token);
        // Set for each case, also when empty, so the "true" of one row does not carry over to the
        // next.
        engine::Settings::Set("level_server.allow_http", c.allowHttp);
        std::string base = REDataStore::BackendURL();
        // An empty URL is how the client reports refused settings.
        EXPECT_EQ(!base.empty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(base.substr(base.find("/zt/api")), "/zt/api?token=" + c.token);
        }
    }
    EXPECT_TRUE(log.Contains("level_server.allow_http = \"yes\" is not understood")) << "said, not ignored";
    // A refused token: the call sends nothing, changes no counter and says why.
    Configure(server.Url(""), "short");
    REDataStore::Instance().Load();
    REDataStore::Instance().Add("T1", "{}", true);
    EXPECT_EQ(REDataStore::RequestsInProgress, 0);
    EXPECT_FALSE(REDataStore::IsDownloadingNewData);
    // Gives a wrongly sent request some frames to reach the server before the count is read.
    test::StepFrames(3);
    EXPECT_EQ(server.Count("/zt/api"), 0);
    bool said = false;
    for (const auto& l : log.lines()) said |= l.message.find("not 32 characters") != std::string::npos;
    EXPECT_TRUE(said);
    ExpectNoLineHolds(log, kToken);
    // This shorter text is part of the full token and of both altered ones, so finding it nowhere
    // covers all three.
    ExpectNoLineHolds(log, kToken.substr(1));
}

// The whole protocol against the local level server, in-process.
TEST(REDataStoreTest, AgainstTheLocalLevelServer) {
    // Declared before the server, so the folder with the database is removed only after the server
    // is destroyed.
    test::TempDir dir;
    levelserver::LevelServer server(dir.File("levels.sqlite"), kToken);
    Configure(server.Url());
    engine::LogCapture log(true);
    Heard heard;
    heard.Subscribe();
    auto& ds = REDataStore::Instance();

    RETileData tile;
    tile.Name = "T1";
    tile.SetType(enCellType::Run);
    tile.CreateNewCoinSet();
    ds.Add("T1", tile.ConstructJSONString(), true);
    // Requests in flight together may arrive in any order, so T1 is stored before B0 is sent. The
    // later download must then give T1 before B0, which name order would reverse.
    ASSERT_TRUE(Settle());
    ds.Add("B0", R"({"Name":"B0"})", true);
    ASSERT_TRUE(Settle());
    ds.Add("S1", R"({"Name":"S1","Tiles":["T1"]})", false);
    ds.Add("T1", tile.ConstructJSONString(), true);  // a replacement keeps its place
    ASSERT_TRUE(Settle());
    ds.Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"tile T1", "tile B0", "segment S1"}))
        << "insertion order";

    heard.calls.clear();
    ds.Rename("T1", "B0", true);  // taken
    ds.Delete("Nope", true);      // missing
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(heard.calls.empty());
    // Settled before the delete is sent, so the two callbacks come in a known order.
    ds.Rename("T1", "T2", true);
    ASSERT_TRUE(Settle());
    ds.Delete("S1", false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"renamed T1 to T2 tile", "deleted S1 segment"}));

    std::string renamed;
    // Joins the earlier subscriber instead of replacing it: the next download fills both the list
    // of calls and this copy of T2's record.
    REDataStore::Instance().OnTileLoad.push_back([&](const std::string& n, const std::string& d) {
        if (n == "T2") renamed = d;
    });
    heard.calls.clear();
    ds.Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"tile T2", "tile B0"}));
    EXPECT_EQ(RETileData::CreateFromJSONText(renamed)->Name, "T2") << "the record's name follows the rename";

    // Another valid token is not this server's: 403, nothing heard.
    heard.calls.clear();
    // Thirty-two letters pass the client's own token check, so the request does go out and it is
    // the server that turns it down.
    Configure(server.Url(), std::string(32, 'x'));
    ds.Load();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(heard.calls.empty());
    ExpectNoLineHolds(log, kToken);
}

}  // namespace
