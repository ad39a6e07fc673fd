/*
 * Tests the download queue of QVUtils::WebRequest against a local test server. Static calls put
 * downloads in the queue, and stepping frames until busy() is false lets them run one at a time: a
 * HEAD request for the size, the GET, then the callback. Events gathers server hits and callbacks
 * in a single list, so one comparison checks the order across both sides. Other tests look at the
 * captured log or at the saved files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "foundation/network/WebRequest.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/testserver/TestServer.h"

using QVUtils::WebRequest;
using testserver::Reply;

namespace {

// Records what the server saw and what the callbacks heard, in one order.
struct Events {
    // Guards list, since Add is called from the server's handlers as well as from callbacks, and
    // these may be on different threads.
    std::mutex m;
    std::vector<std::string> list;
    void Add(std::string e) {
        std::lock_guard g(m);
        list.push_back(std::move(e));
    }
    // Returns a copy made under the lock, so a test can walk through it while a handler may still
    // be adding.
    std::vector<std::string> Get() {
        std::lock_guard g(m);
        return list;
    }
};

class WebRequestQueueTest : public testing::Test {
protected:
    // path and body are copied into the handler because it runs after Serve has returned. It
    // answers HEAD and GET alike, and the method in the event tells them apart.
    void Serve(const std::string& path, const std::string& body) {
        server.On(path, [this, path, body](const testserver::Request& r) {
            events.Add(r.method + " " + path);
            return Reply::Text(body);
        });
    }
    // The return type picks the text overload of DownloadData. An event reads "cb a a!", and a
    // failed one with no text has two spaces, as in "cb slow  failed".
    WebRequest::TextCallback Record(const std::string& name) {
        return [this, name](const std::string&, const std::string& text, bool failed) {
            events.Add("cb " + name + " " + text + (failed ? " failed" : ""));
        };
    }
    bool Idle() { return !WebRequest::Instance()->busy(); }

    testserver::TestServer server;
    Events events;
};

TEST_F(WebRequestQueueTest, RequestsRunOneAfterAnotherInQueueOrder) {
    for (std::string name : {"a", "b", "c"}) Serve("/" + name, name + "!");
    // All three are queued before the test steps a frame. The bodies end in ! so that the callback
    // events show the text of the server and not just the name.
    WebRequest::DownloadData(server.Url("/a"), Record("a"));
    WebRequest::DownloadData(server.Url("/b"), Record("b"));
    WebRequest::DownloadData(server.Url("/c"), Record("c"));
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    EXPECT_EQ(events.Get(), (std::vector<std::string>{"HEAD /a", "GET /a", "cb a a!", "HEAD /b", "GET /b",
                                                      "cb b b!", "HEAD /c", "GET /c", "cb c c!"}));
}

TEST_F(WebRequestQueueTest, RequestQueuedByACallbackRunsAfterThoseWaiting) {
    for (std::string name : {"a", "b", "c"}) Serve("/" + name, name);
    // c is queued while b is still waiting, so it joins behind b and does not run straight after
    // the callback that asked for it.
    WebRequest::DownloadData(server.Url("/a"), [this](const std::string&, const std::string&, bool) {
        events.Add("cb a");
        WebRequest::DownloadData(server.Url("/c"), Record("c"));
    });
    WebRequest::DownloadData(server.Url("/b"), Record("b"));
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    EXPECT_EQ(events.Get(), (std::vector<std::string>{"HEAD /a", "GET /a", "cb a", "HEAD /b", "GET /b",
                                                      "cb b b", "HEAD /c", "GET /c", "cb c c"}));
}

TEST_F(WebRequestQueueTest, SizeQueryLogsTheLengthInUnits) {
    struct Case {
        Reply reply;
        const char* logged;
    };
    // 1,024 bytes are still shown in B, so the change to KB comes only above that value. 1536 /
    // 1024 gives 1.50KB, and 3 * 1024 * 1024 bytes give 3.00MB. For the streamed reply a size of 0
    // is expected.
    const Case cases[] = {
        {Reply::Text(std::string(1024, 'x')), "size: 1,024.00B"},
        {Reply::Text(std::string(1536, 'x')), "size: 1.50KB"},
        {Reply::Text(std::string(3 * 1024 * 1024, 'x')), "size: 3.00MB"},
        {Reply::Stream(10, false), "size: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        server.On("/f", c.reply);
        engine::LogCapture log(true);
        WebRequest::DownloadData(server.Url("/f"), Record("f"));
        ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
        EXPECT_TRUE(log.Contains(std::string("data @\"") + server.Url("/f") + "\" " + c.logged)) << c.logged;
    }
}

TEST_F(WebRequestQueueTest, FailedTransfersReportEmptyResults) {
    server.On("/missing", Reply::Status(404));
    // The same failing address is asked for three times, once for each kind of callback, and the
    // lambda's parameters choose the kind. On failure a text callback gets an empty string, a byte
    // callback a null pointer and an image callback a null texture.
    std::vector<std::string> seen;
    engine::LogCapture log(true);
    WebRequest::DownloadData(server.Url("/missing"),
                             [&](const std::string& url, const std::string& text, bool failed) {
                                 // "url?" is added only if the callback hears another address than
                                 // the one asked for, so the expected list checks the address too.
                                 seen.push_back("text[" + text + "]" + (failed ? " failed" : "") +
                                                (url == server.Url("/missing") ? "" : " url?"));
                             });
    WebRequest::DownloadData(
        server.Url("/missing"), [&](const std::string&, const std::vector<uint8_t>* data, bool failed) {
            seen.push_back(std::string("bytes ") + (data ? "data" : "none") + (failed ? " failed" : ""));
        });
    WebRequest::DownloadImage(
        server.Url("/missing"), [&](const std::string&, std::shared_ptr<engine::Texture2D> t, bool failed) {
            seen.push_back(std::string("image ") + (t ? "data" : "none") + (failed ? " failed" : ""));
        });
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"text[] failed", "bytes none failed", "image none failed"}));
    EXPECT_TRUE(
        log.Contains("Web request failed @\"" + server.Url("/missing") + "\"", engine::LogType::Error));
    // The failed size query has an error message of its own, beside the one for the transfer.
    EXPECT_TRUE(log.Contains("Error retrieving size of data", engine::LogType::Error));
}

TEST_F(WebRequestQueueTest, ImageDownloadsTextureAndRefusesNonHttpUrls) {
    engine::Texture2D picture(2, 1);
    // One red and one blue pixel, so a mirrored row or red and blue channels in the wrong order
    // would show.
    picture.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    picture.SetPixel(1, 0, engine::Color(0, 0, 1, 1));
    server.On("/img.png", Reply::Bytes(picture.EncodeToPNG(), "image/png"));
    std::shared_ptr<engine::Texture2D> got;
    bool called = false;
    auto callback = [&](const std::string&, std::shared_ptr<engine::Texture2D> t, bool failed) {
        called = true;
        if (!failed) got = t;
    };
    // One address has a scheme other than http and the other has none. Both are refused within the
    // call itself, which returns null.
    for (const char* bad : {"ftp://127.0.0.1/img.png", "images/img.png"}) {
        engine::LogCapture log(true);
        EXPECT_EQ(WebRequest::DownloadImage(bad, callback), nullptr);
        EXPECT_TRUE(log.Contains("Url not valid!", engine::LogType::Error));
    }
    std::string upper = server.Url("/img.png");
    // Only the first four letters change, from http to HTTP. Schemes ignore case, so this address
    // has to be accepted.
    upper.replace(0, 4, "HTTP");
    EXPECT_NE(WebRequest::DownloadImage(upper, callback), nullptr);
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    ASSERT_TRUE(called);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 2);
    EXPECT_EQ(got->GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(got->GetPixel(1, 0), engine::Color(0, 0, 1, 1));
}

TEST_F(WebRequestQueueTest, StoppedRequestFailsAndTheRestWaitForTheNextQueueing) {
    server.On("/slow", Reply::Delayed(2000, "late"));
    Serve("/b", "b");
    Serve("/c", "c");
    WebRequest::DownloadData(server.Url("/slow"), Record("slow"));
    WebRequest::DownloadData(server.Url("/b"), Record("b"));
    // Waits until the server has seen the slow request, so that the stop hits a request in
    // progress and not one that still waits.
    nettest::StepUntil([&] { return server.Count("/slow") > 0; });
    WebRequest::Instance()->StopDownloader();
    // Read before another frame is stepped: the stop itself reports the failure to the callback.
    EXPECT_EQ(events.Get().back(), "cb slow  failed");
    // These frames give the queue a chance to move on by itself. b must still be waiting, with
    // nothing sent to the server.
    test::StepFrames(5);
    EXPECT_EQ(WebRequest::waitingCount(), 1u);
    EXPECT_EQ(server.Count("/b"), 0);

    // Queueing c sets the queue going again, and b, which has waited longer, runs before it.
    WebRequest::DownloadData(server.Url("/c"), Record("c"));
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    auto list = events.Get();
    std::vector<std::string> callbacks;
    for (const auto& e : list)
        if (e.rfind("cb ", 0) == 0) callbacks.push_back(e);
    EXPECT_EQ(callbacks, (std::vector<std::string>{"cb slow  failed", "cb b b", "cb c c"}));
}

TEST_F(WebRequestQueueTest, ThrowingCallbackIsLoggedAndTheQueueMovesOn) {
    Serve("/a", "a");
    Serve("/b", "b");
    // The throw happens while the queue is running this request. If it got out, b would not be
    // reached and the wait below would not end well.
    WebRequest::DownloadData(server.Url("/a"), [](const std::string&, const std::string&, bool) {
        throw std::runtime_error("boom");
    });
    WebRequest::DownloadData(server.Url("/b"), Record("b"));
    engine::LogCapture log(true);
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    EXPECT_TRUE(log.Contains("boom", engine::LogType::Error));
    EXPECT_EQ(events.Get().back(), "cb b b");
}

TEST_F(WebRequestQueueTest, SavesOnlyNonEmptyDownloads) {
    test::TempDir dir;
    server.On("/full", Reply::Bytes("payload", "application/octet-stream"));
    server.On("/empty", Reply::Text(""));
    // The folder sub does not exist yet, so the save has to create it.
    WebRequest::DownloadDataAndSaveToLocation(server.Url("/full"), dir.File("sub/full.bin"));
    WebRequest::DownloadDataAndSaveToLocation(server.Url("/empty"), dir.File("empty.bin"));
    // This text is no address; it must neither leave a file nor keep the queue busy.
    WebRequest::DownloadDataAndSaveToLocation("not a url", dir.File("bad.bin"));
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    EXPECT_EQ(test::ReadFile(dir.File("sub/full.bin")), "payload");
    // The empty reply is fetched like the other one, and only the save is skipped.
    EXPECT_FALSE(std::filesystem::exists(dir.File("empty.bin")));
    EXPECT_EQ(server.Count("/empty"), 2);  // size query and transfer
}

TEST_F(WebRequestQueueTest, GeoLookupSendsTheKeyFromSettingsAndNeverLogsIt) {
    server.On("/", Reply::Text(R"({"currency":{"symbol":"€"}})"));
    // Address and key are read from the settings, so the lookup goes to the test server with a key
    // that the test can search for.
    engine::Settings::Set("geo_service.url", server.Url("/"));
    engine::Settings::Set("geo_service.key", "k3y-s3cret");
    std::string reply;
    engine::LogCapture log(true);
    WebRequest::GetGeoData([&](const std::string&, const std::string& text, bool) { reply = text; });
    ASSERT_TRUE(nettest::StepUntil([&] { return Idle(); }));
    EXPECT_EQ(reply, R"({"currency":{"symbol":"€"}})");
    auto sent = server.Requests("/");
    ASSERT_FALSE(sent.empty());
    // The last request is looked at because more than one may have arrived, such as a size query
    // before the transfer.
    EXPECT_EQ(sent.back().Param("api-key"), "k3y-s3cret");
    EXPECT_EQ(sent.back().Header("Cookie"), "");
    // The key travels as a request parameter, so a logged address could contain it. Each captured
    // line is searched, whatever its level.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.message.find("k3y-s3cret"), std::string::npos) << line.message;
}

}  // namespace
