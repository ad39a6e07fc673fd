/*
 * Runs WebRequest against a local TestServer: a test registers a reply for a path, builds a
 * request, steps the world until it is done, then compares both what the client reports and what
 * the server received. Requests advance only while frames are stepped, so RunToEnd pairs
 * World::Step with a wall-clock deadline. Settings and cookies are reached through static calls
 * and outlive a single request, which is why they are cleared between tests and between table
 * rows.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "tests/support/TestSupport.h"
#include "tools/testserver/TestServer.h"

using namespace engine;
using testserver::Reply;
using testserver::TestServer;

namespace {

// Puts the settings these tests change back to empty; a test that sets another net setting must
// add its key here.
void ClearNetSettings() {
    for (const char* key : {"net.offline", "net.timeout", "net.connect_timeout", "net.max_body_bytes"})
        Settings::Set(key, "");
}

// Without this, a limit or cookie left by one test would change the outcome of the next.
TEST_RESET_HOOK(ResetNet) {
    WebRequest::Reset();
    ClearNetSettings();
}

// Steps frames (the client is polled by the world) until the request ends or time runs out.
bool RunToEnd(const std::shared_ptr<WebRequest>& r, double seconds = 10.0) {
    // Accepts a request that was already sent, so callers may send it themselves first.
    if (!r->isSent()) r->Send();
    // Measured on the steady clock rather than in frames, because each pass simulates 1/60 s but
    // may take little more than a millisecond.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
        World::Step(1.0f / 60.0f);
        // Gives the transfer real time to progress without spinning the processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // False means that time ran out, so callers assert on it before they read any result.
    return r->isDone();
}

class WebRequestTest : public testing::Test {
protected:
    // Googletest builds a new fixture for each test, so replies and recorded requests never carry
    // over.
    TestServer server;
};

TEST_F(WebRequestTest, GetTextCarriesRequestAndReplyHeaders) {
    Reply reply = Reply::Text("hello world");
    reply.headers = {{"IP_COUNTRY", "DE"}, {"X-Second", "2"}};
    // Registered by path alone; the query in the request's URL is read back through Param.
    server.On("/list", reply);

    auto r = WebRequest::Get(server.Url("/list?x=1"));
    r->SetRequestHeader("X-Client", "abc");
    r->SetRequestHeader("X-Bad", "a\r\nInjected: 1");  // refused: it would add a header of its own
    ASSERT_TRUE(RunToEnd(r));

    EXPECT_EQ(r->result(), WebRequest::Result::Success);
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello world");
    EXPECT_EQ(r->downloadedBytes(), 11u);
    // Lookup by name ignores case, while the loop below shows that the list keeps the spelling the
    // server sent.
    EXPECT_EQ(r->GetResponseHeader("ip_country"), "DE");
    EXPECT_EQ(r->GetResponseHeader("missing"), "");
    bool exactName = false;
    for (const auto& [name, value] : r->responseHeaders())
        exactName |= (name == "IP_COUNTRY" && value == "DE");
    EXPECT_TRUE(exactName);
    EXPECT_EQ(server.Last("/list").Header("X-Client"), "abc");
    EXPECT_EQ(server.Last("/list").Header("Injected"), "");
    // The header is dropped whole; not even the part before the line break is sent.
    EXPECT_EQ(server.Last("/list").Header("X-Bad"), "");
    EXPECT_EQ(server.Last("/list").Param("x"), "1");
}

TEST_F(WebRequestTest, GetBytesKeepsBinaryBody) {
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. The last escape stops by itself, as z is not a hexadecimal digit.
    std::string payload("\x00\x01\xff\x00zz", 6);
    server.On("/blob", Reply::Bytes(payload, "application/octet-stream"));
    auto r = WebRequest::Get(server.Url("/blob"));
    ASSERT_TRUE(RunToEnd(r));
    EXPECT_EQ(r->data(), std::vector<uint8_t>(payload.begin(), payload.end()));
    // A plain Get leaves the body undecoded, so there is no image.
    EXPECT_EQ(r->image(), nullptr);
}

TEST_F(WebRequestTest, GetImageDecodesPngToRgba) {
    const int w = 3, h = 2;
    // Red and green differ from pixel to pixel (red runs 0, 40, up to 200) and alpha is 200, so
    // swapped channels, shifted pixels or a dropped alpha would show in the comparison.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i), 7, 200});
    std::string png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // Appends each chunk to the string passed as context. PNG is lossless, so the decoded
            // pixels can be compared exactly.
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &png, w, h, 4, rgba.data(), w * 4);
    server.On("/pic.png", Reply::Bytes(png, "image/png"));
    server.On("/notpic.png", Reply::Bytes("plain text", "image/png"));

    auto r = WebRequest::GetImage(server.Url("/pic.png"));
    ASSERT_TRUE(RunToEnd(r));
    ASSERT_NE(r->image(), nullptr);
    EXPECT_EQ(r->image()->width, w);
    EXPECT_EQ(r->image()->height, h);
    EXPECT_EQ(r->image()->pixels, rgba);

    // Undecodable data is a failure, never a success without an image.
    auto bad = WebRequest::GetImage(server.Url("/notpic.png"));
    ASSERT_TRUE(RunToEnd(bad));
    // isNetworkError covers processing errors as well, even though the server answered normally.
    EXPECT_TRUE(bad->isNetworkError());
    EXPECT_EQ(bad->result(), WebRequest::Result::DataProcessingError);
    EXPECT_EQ(bad->image(), nullptr);
    EXPECT_TRUE(bad->data().empty());
}

TEST_F(WebRequestTest, HeadReportsLengthWithoutBody) {
    server.On("/video.mp4", Reply::Bytes(std::string(1536, 'v'), "video/mp4"));
    auto r = WebRequest::Head(server.Url("/video.mp4"));
    ASSERT_TRUE(RunToEnd(r));
    EXPECT_EQ(r->result(), WebRequest::Result::Success);
    // The size is known from the header alone, as a HEAD reply carries no body.
    EXPECT_EQ(r->GetResponseHeader("Content-Length"), "1536");
    EXPECT_TRUE(r->data().empty());
    EXPECT_EQ(server.Last("/video.mp4").method, "HEAD");
}

TEST_F(WebRequestTest, PostFormEscapesEveryFieldOnItsOwnAndKeepsOrder) {
    server.On("/zt/api", Reply::Text("{}"));
    WebForm form;
    form.AddField("_f", "level/add");
    form.AddField("name", "a&b=c+d e");
    // Separators appear in the name as well as in values, so escaping only the values would break
    // this field apart.
    form.AddField("k&=+ y", "Grüße ✓");
    form.AddField("empty", "");
    auto r = WebRequest::Post(server.Url("/zt/api"), form);
    ASSERT_TRUE(RunToEnd(r));
    ASSERT_EQ(r->result(), WebRequest::Result::Success);

    auto got = server.Last("/zt/api");
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.Header("Content-Type"), "application/x-www-form-urlencoded");
    // rfind with position 0 matches only at the start, so this is a prefix test; it pins the field
    // order and the escape of the slash.
    EXPECT_EQ(got.body.rfind("_f=level%2Fadd&name=", 0), 0u);
    EXPECT_EQ(got.Param("_f"), "level/add");
    EXPECT_EQ(got.Param("name"), "a&b=c+d e");
    EXPECT_EQ(got.Param("k&=+ y"), "Grüße ✓");
    EXPECT_EQ(got.params.count("empty"), 1u);
    // An unescaped & in a name or value would split a field and raise this count above four.
    EXPECT_EQ(got.params.size(), 4u);
}

TEST_F(WebRequestTest, PostTextAndPutBytesSendTheirBodies) {
    server.On("/up", Reply::Text("ok"));
    auto post = WebRequest::Post(server.Url("/up"), "{\"a\":1}", "application/json");
    ASSERT_TRUE(RunToEnd(post));
    EXPECT_EQ(server.Last("/up").body, "{\"a\":1}");
    EXPECT_EQ(server.Last("/up").Header("Content-Type"), "application/json");

    std::vector<uint8_t> bytes = {0, 1, 2, 250};
    auto put = WebRequest::Put(server.Url("/up"), bytes);
    ASSERT_TRUE(RunToEnd(put));
    EXPECT_EQ(put->text(), "ok");
    auto got = server.Last("/up");
    EXPECT_EQ(got.method, "PUT");
    // Needs the explicit length, since the first byte is zero.
    EXPECT_EQ(got.body, std::string("\x00\x01\x02\xfa", 4));
}

TEST_F(WebRequestTest, FollowsHttpRedirects) {
    server.On("/old", Reply::Redirect("/new"));
    server.On("/new", Reply::Text("moved here"));
    auto r = WebRequest::Get(server.Url("/old"));
    ASSERT_TRUE(RunToEnd(r));
    EXPECT_EQ(r->text(), "moved here");
    // The code belongs to the final reply, not to the redirect.
    EXPECT_EQ(r->responseCode(), 200);
}

// One row of the failure table: the reply to serve, the settings to apply first, and the result
// and error text expected.
struct FailureCase {
    const char* name;
    Reply reply;
    std::vector<std::pair<std::string, std::string>> settings;
    WebRequest::Result result;
    // Must occur somewhere in the error; an empty one matches any text, so that row relies on the
    // separate check that the error is not empty.
    const char* errorFragment;
};

TEST_F(WebRequestTest, FailuresSetOneFlagAnErrorTextAndAnEmptyBody) {
    // "imed out" omits the first letter so that either capitalisation matches. The two body rows
    // differ in whether the length is declared, so the cap must hold both for an announced size
    // and for one found only by counting.
    const FailureCase cases[] = {
        {"not found", Reply::Status(404), {}, WebRequest::Result::ProtocolError, "404"},
        {"server error", Reply::Status(500), {}, WebRequest::Result::ProtocolError, "500"},
        {"connection dropped", Reply::Close(), {}, WebRequest::Result::ConnectionError, ""},
        {"timeout",
         Reply::Delayed(5000),
         {{"net.timeout", "0.3"}},
         WebRequest::Result::ConnectionError,
         "imed out"},
        {"declared body over cap",
         Reply::Stream(5000, true),
         {{"net.max_body_bytes", "1000"}},
         WebRequest::Result::ConnectionError,
         "larger than 1000"},
        {"streamed body over cap",
         Reply::Stream(200000, false),
         {{"net.max_body_bytes", "1000"}},
         WebRequest::Result::ConnectionError,
         "larger than 1000"},
        {"redirect to file",
         Reply::Redirect("file:///etc/passwd"),
         {},
         WebRequest::Result::ConnectionError,
         "file"},
        {"redirect to ftp",
         Reply::Redirect("ftp://127.0.0.1/x"),
         {},
         WebRequest::Result::ConnectionError,
         "ftp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's limits; otherwise the 0.3 timeout would still apply to the rows
        // after it.
        ClearNetSettings();
        for (const auto& [k, v] : c.settings) Settings::Set(k, v);
        // The same path is used for every row, and the new reply takes the place of the previous
        // one.
        server.On("/fail", c.reply);
        auto r = WebRequest::Get(server.Url("/fail"));
        ASSERT_TRUE(RunToEnd(r));
        EXPECT_EQ(r->result(), c.result);
        // Exactly one flag is set: the HTTP one for the 404 and 500 rows, the network one for the
        // others.
        EXPECT_NE(r->isNetworkError(), r->isHttpError());
        EXPECT_NE(r->error(), "");
        EXPECT_NE(r->error().find(c.errorFragment), std::string::npos) << r->error();
        EXPECT_TRUE(r->data().empty());
    }
}

TEST_F(WebRequestTest, PerRequestLimitsReplaceTheSettingsForThatRequestOnly) {
    // Set well above what the requests below need, so that only a limit on the request itself can
    // make one fail.
    Settings::Set("net.max_body_bytes", "100000");
    Settings::Set("net.timeout", "30");
    server.On("/big", Reply::Stream(5000, false));
    server.On("/slow", Reply::Delayed(5000));

    auto capped = WebRequest::Get(server.Url("/big"));
    capped->SetMaxBodyBytes(1000);
    ASSERT_TRUE(RunToEnd(capped));
    EXPECT_NE(capped->error().find("larger than 1000"), std::string::npos) << capped->error();
    // The same address without its own cap falls back to 100000 and receives all 5000 bytes.
    auto plain = WebRequest::Get(server.Url("/big"));
    ASSERT_TRUE(RunToEnd(plain));
    EXPECT_EQ(plain->data().size(), 5000u);

    auto late = WebRequest::Get(server.Url("/slow"));
    late->SetTimeout(0.3);
    // Waits at most 3 seconds, far less than the general timeout of 30, so the request has to end
    // through its own 0.3.
    ASSERT_TRUE(RunToEnd(late, 3.0));
    EXPECT_NE(late->error().find("imed out"), std::string::npos) << late->error();

    // A picture over the side limit is refused undecoded; within it, it decodes.
    std::vector<uint8_t> rgba(40 * 10 * 4, 90);
    std::string png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &png, 40, 10, 4, rgba.data(), 40 * 4);
    server.On("/wide.png", Reply::Bytes(png, "image/png"));
    auto wide = WebRequest::GetImage(server.Url("/wide.png"));
    // The longer side counts: the picture is 40 by 10, so a limit of 32 refuses it although its
    // height would fit.
    wide->SetMaxImageSide(32);
    ASSERT_TRUE(RunToEnd(wide));
    EXPECT_EQ(wide->result(), WebRequest::Result::DataProcessingError);
    auto fits = WebRequest::GetImage(server.Url("/wide.png"));
    // The limit is inclusive, so a side of exactly 40 passes.
    fits->SetMaxImageSide(40);
    ASSERT_TRUE(RunToEnd(fits));
    ASSERT_NE(fits->image(), nullptr);
}

// Downloads and textures share one decoder and its limits: what a texture refuses, a download
// refuses too, even without a side limit of its own; an advert JPEG decodes.
TEST_F(WebRequestTest, DownloadedPicturesObeyTheDecodersLimits) {
    // A single row of 9000 pixels is small in memory, so it is the side length that goes over the
    // limit.
    std::vector<uint8_t> rgba(9000 * 4, 90);
    const std::string png = image::EncodePng(9000, 1, rgba.data());
    server.On("/banner.png", Reply::Bytes(png, "image/png"));
    server.On("/advert.jpg",
              Reply::Bytes(test::ReadFile(test::SourcePath("tests/engine/render/fixtures/advert.jpg")),
                           "image/jpeg"));
    auto banner = WebRequest::GetImage(server.Url("/banner.png"));
    ASSERT_TRUE(RunToEnd(banner));
    EXPECT_EQ(banner->result(), WebRequest::Result::DataProcessingError);
    EXPECT_NE(banner->error().find("9000 x 1 pixels is over the limits"), std::string::npos)
        << banner->error();

    auto jpeg = WebRequest::GetImage(server.Url("/advert.jpg"));
    ASSERT_TRUE(RunToEnd(jpeg));
    ASSERT_NE(jpeg->image(), nullptr) << jpeg->error();
    EXPECT_EQ(jpeg->image()->width, 9);
    EXPECT_EQ(jpeg->image()->height, 7);
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
    // A bound socket that never listens keeps its port from being reused while the request runs.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The zeroed port asks the system to choose a free one; getsockname below reads back which it
    // was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/gone";
    auto r = WebRequest::Get(url);
    ASSERT_TRUE(RunToEnd(r));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_NE(r->error(), "");
    // Stays 0 because no HTTP reply ever arrived.
    EXPECT_EQ(r->responseCode(), 0);
    // Closed only after the request has ended, so the port stays reserved throughout.
    close(fd);
}

// The server presents a self-signed certificate, which no trusted authority vouches for, so the
// request must fail during the handshake, before any path is asked for.
TEST(WebRequestTlsTest, UntrustedCertificateIsRefused) {
    TestServer tls(testserver::TlsFiles{test::SourcePath("tests/engine/net/fixtures/selfsigned.crt"),
                                        test::SourcePath("tests/engine/net/fixtures/selfsigned.key")});
    tls.On("/getconfig/pubvendors", Reply::Text("{\"is_request_in_eea_or_unknown\":true}"));
    auto r = WebRequest::Get(tls.Url("/getconfig/pubvendors"));
    ASSERT_TRUE(RunToEnd(r));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_TRUE(r->data().empty());
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    EXPECT_EQ(tls.Count("/getconfig/pubvendors"), 0);  // nothing was asked over the unverified link
}

TEST_F(WebRequestTest, NonHttpSchemeIsRefusedWithoutTouchingIt) {
    // An unsupported scheme still ends as an ordinary failed request, so callers need no separate
    // path for it.
    auto r = WebRequest::Get("file:///etc/hostname");
    ASSERT_TRUE(RunToEnd(r));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_TRUE(r->data().empty());
}

TEST_F(WebRequestTest, OfflineModeFailsAtOnceWithoutSending) {
    Settings::Set("net.offline", "true");
    server.On("/list", Reply::Text("x"));
    auto r = WebRequest::Get(server.Url("/list"));
    // Sent directly instead of through RunToEnd, because the request has to be done before any
    // frame is stepped.
    r->Send();
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_NE(r->error(), "");
    // Gives a request that was wrongly queued the chance to reach the server before the count is
    // read.
    test::StepFrames(3);
    EXPECT_EQ(server.Count("/list"), 0);
}

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnce) {
    server.On("/slow", Reply::Delayed(5000));
    auto r = WebRequest::Get(server.Url("/slow"));
    r->Send();
    // Two frames let the transfer get under way, so that Abort meets a running request.
    test::StepFrames(2);
    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->error(), "Request aborted");
    // Aborting also takes the request off the active list at once, with no further step.
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, CookiesAreKeptUntilTheCacheIsCleared) {
    Reply set = Reply::Text("set");
    set.headers = {{"Set-Cookie", "session=42; Path=/"}};
    server.On("/login", set);
    // Sends back the Cookie header it received, so the reply body shows which cookies the client
    // attached.
    server.On("/echo", [](const testserver::Request& q) { return Reply::Text(q.Header("Cookie")); });

    ASSERT_TRUE(RunToEnd(WebRequest::Get(server.Url("/login"))));
    auto first = WebRequest::Get(server.Url("/echo"));
    ASSERT_TRUE(RunToEnd(first));
    // Only the name and value are sent back; the Path attribute stays with the client.
    EXPECT_EQ(first->text(), "session=42");

    // A request that sets its own (empty) cookie header sends none of the jar's cookies.
    auto bare = WebRequest::Get(server.Url("/echo"));
    bare->SetRequestHeader("Cookie", "");
    ASSERT_TRUE(RunToEnd(bare));
    EXPECT_EQ(bare->text(), "");

    WebRequest::ClearCookieCache();
    auto second = WebRequest::Get(server.Url("/echo"));
    ASSERT_TRUE(RunToEnd(second));
    EXPECT_EQ(second->text(), "");
}

// Copies the reply text into seen once its routine resumes, so a filled seen proves that the wait
// ended.
class Waiter : public Behaviour {
public:
    std::shared_ptr<WebRequest> request;
    std::string seen;
    Routine Fetch() {
        // Reads the request member when the routine runs, so it must be assigned before
        // StartRoutine.
        co_await WaitRequest(request);
        seen = request->text();
    }
};

TEST_F(WebRequestTest, RoutineResumesWhenTheRequestEnds) {
    server.On("/r", Reply::Text("done"));
    auto* w = SceneObject::Create("waiter")->AddComponent<Waiter>();
    w->request = WebRequest::Get(server.Url("/r"));
    w->StartRoutine(w->Fetch());
    // Already true without a step: starting the routine runs it as far as the wait, and waiting
    // sends the request.
    EXPECT_TRUE(w->request->isSent());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits on seen rather than on isDone, because the routine may resume later than the request
    // ends.
    while (w->seen.empty() && std::chrono::steady_clock::now() < deadline) {
        World::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(w->seen, "done");
}

}  // namespace
