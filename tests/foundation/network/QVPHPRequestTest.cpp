/*
 * Drives QVPHPRequest against a local test server and checks both ends: what the server received
 * and what the request made of the reply. A reply is set for a path with server.On before sending,
 * and server.Last gives back what arrived. Run starts the request as a routine and steps frames
 * until it is no longer downloading; only then are ResponseType, JSONData and the error state
 * read. A failed transfer and an unreadable reply both end as BadParse, but the first is logged as
 * a warning and the second as an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "foundation/network/QVPHPRequest.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/testserver/TestServer.h"

using Quorvel::Network::QVPHPRequest;
using Type = QVPHPRequest::PHPResponseType;
using testserver::Reply;

namespace {

class QVPHPRequestTest : public testing::Test {
protected:
    // Runs the request to its end on a scene component.
    void Run(QVPHPRequest& request, bool post) {
        // Made on first use and kept, so one test can run several requests in turn.
        if (!runner) runner = engine::SceneObject::Create("runner")->AddComponent<engine::Behaviour>();
        runner->StartRoutine(request.PerformRequest(post));
        // Waits at most 10 seconds. A timeout fails the test but leaves only this helper, so the
        // caller's checks still run.
        ASSERT_TRUE(nettest::StepUntil([&] { return !request.downloading(); }));
    }
    testserver::TestServer server;
    engine::Behaviour* runner = nullptr;
};

TEST_F(QVPHPRequestTest, PostSendsFunctionFirstAndEveryFieldIntact) {
    server.On("/zt/api", Reply::Text(R"({"fR":{"m":"success","id":7}})"));
    QVPHPRequest request(server.Url("/zt/api?token=secret-token-value"), "saveSegment");
    // The value is made of characters with a meaning in forms and addresses. A bare & would end
    // the field after "a", and a bare + would be read as a space.
    request.AddKeyValue("name", "a&b=c+d/e?f#g h");
    request.AddKeyValue("data", R"({"x":1})");
    engine::LogCapture log(true);
    Run(request, true);

    auto sent = server.Last("/zt/api");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body.rfind("_f=saveSegment&", 0), 0u) << sent.body;
    EXPECT_EQ(sent.Param("name"), "a&b=c+d/e?f#g h");
    EXPECT_EQ(sent.Param("data"), R"({"x":1})");
    EXPECT_EQ(sent.Param("token"), "secret-token-value");
    EXPECT_EQ(request.ResponseType, Type::success);
    EXPECT_EQ(request.JSONData["fR"]["id"], 7);
    EXPECT_FALSE(request.DidErrorOccur());
    // The token is part of the address, so a message that quoted the full address would give it
    // away.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.message.find("secret-token-value"), std::string::npos);
}

TEST_F(QVPHPRequestTest, GetEscapesEachKeyAndValue) {
    server.On("/s", Reply::Text(R"({"fR":{"m":"name_in_use"}})"));
    QVPHPRequest request(server.Url("/s"));
    request.AddKeyValue("a", "1");
    request.AddKeyValue("b", "x y");
    request.AddKeyValue("c&d", "1&e=2");
    Run(request, false);

    auto sent = server.Last("/s");
    EXPECT_EQ(sent.method, "GET");
    // A space becomes %20, & becomes %26 and = becomes %3D, in keys as well as in values. No
    // function name was given, so there is no _f pair.
    EXPECT_EQ(sent.target, "/s?a=1&b=x%20y&c%26d=1%26e%3D2");
    EXPECT_EQ(sent.Param("c&d"), "1&e=2");
    EXPECT_EQ(request.ResponseType, Type::name_in_use);
}

TEST_F(QVPHPRequestTest, GetKeepsTheQueryOfTheBaseAddress) {
    server.On("/s", Reply::Text(R"({"fR":{"m":"success"}})"));
    // The address already has a query, so further pairs have to follow with &. A second ? would
    // make them part of the token's value.
    QVPHPRequest request(server.Url("/s?token=t1"), "get");
    Run(request, false);
    EXPECT_EQ(server.Last("/s").Param("token"), "t1");
    EXPECT_EQ(server.Last("/s").Param("_f"), "get");
}

TEST_F(QVPHPRequestTest, ResultWordsAndMalformedReplies) {
    struct Case {
        std::string reply;
        Type expected;
        bool errorLogged;
    };
    // Builds a reply of an exact depth: two objects and depth - 2 arrays. A depth of 4 gives x the
    // value [[]]. The depth must be at least 2, as a negative repeat count would turn into a huge
    // size.
    auto nested = [](int depth) {
        return R"({"fR":{"m":"success","x":)" + std::string(depth - 2, '[') + std::string(depth - 2, ']') +
               "}}";
    };
    // The depth limit is tested at its edge, one level past it, and far beyond it. A result may be
    // a word in its exact case or a number as text: "4" counts as not_found, while "9" and
    // "Success" are refused. not_found is a valid answer, so it logs no error.
    const Case cases[] = {
        {nested(QVPHPRequest::kMaxReplyDepth), Type::success, false},
        {nested(QVPHPRequest::kMaxReplyDepth + 1), Type::BadParse, true},
        {nested(150000), Type::BadParse, true},
        {R"({"fR":{"m":"not_found"}})", Type::not_found, false},
        {R"({"fR":{"m":"4"}})", Type::not_found, false},
        {R"({"fR":{"m":"Success"}})", Type::BadParse, true},
        {R"({"fR":{"m":"9"}})", Type::BadParse, true},
        {R"({"other":1})", Type::BadParse, true},
        {R"({"fR":{}})", Type::BadParse, true},
        {"<html>oops</html>", Type::BadParse, true},
    };
    for (const auto& c : cases) {
        // The longest reply has some 300,000 characters, so the trace shows the first 40 and the
        // size.
        SCOPED_TRACE(c.reply.substr(0, 40) + " (" + std::to_string(c.reply.size()) + " bytes)");
        server.On("/r", Reply::Text(c.reply));
        QVPHPRequest request(server.Url("/r"), "f");
        engine::LogCapture log(true);
        Run(request, true);
        EXPECT_EQ(request.ResponseType, c.expected);
        int errors = 0;
        for (const auto& line : log.lines()) errors += line.type == engine::LogType::Error;
        EXPECT_EQ(errors, c.errorLogged ? 1 : 0);
    }
}

TEST_F(QVPHPRequestTest, EachRequestStartsFromAFreshResult) {
    server.On("/r", Reply::Text(R"({"fR":{"m":"success"}})"));
    QVPHPRequest request(server.Url("/r"), "f");
    Run(request, true);
    ASSERT_EQ(request.ResponseType, Type::success);

    // The same object is sent again, so the success and the parsed data of the first run must not
    // show through when the second one fails.
    server.On("/r", Reply::Status(500));
    Run(request, true);
    EXPECT_TRUE(request.DidErrorOccur());
    EXPECT_EQ(request.ResponseType, Type::BadParse);
    EXPECT_TRUE(request.JSONData.is_null());
}

TEST_F(QVPHPRequestTest, TransportFailuresAreNetworkWarnings) {
    // An unreachable server and one that answers too late both fail the transfer.
    engine::Settings::Set("net.timeout", "1");
    // The reply is held back beyond the timeout just set, so the client gives up first.
    server.On("/slow", Reply::Delayed(3000, R"({"fR":{"m":"success"}})"));
    for (std::string url : {std::string("http://127.0.0.1:1/none"), server.Url("/slow")}) {
        SCOPED_TRACE(url);
        QVPHPRequest request(url, "f");
        engine::LogCapture log(true);
        Run(request, true);
        EXPECT_TRUE(request.DidErrorOccur());
        EXPECT_FALSE(request.Error().empty());
        EXPECT_EQ(request.ResponseType, Type::BadParse);
        // One warning and nothing else: a failed transfer must not be followed by a parse error
        // for the same request.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, engine::LogType::Warning);
        EXPECT_EQ(log.lines()[0].message.rfind("[Network]QVPHPRequest.PerformRequest Error: ", 0), 0u);
    }
}

TEST_F(QVPHPRequestTest, BusyRequestIgnoresASecondSend) {
    server.On("/r", Reply::Delayed(200, R"({"fR":{"m":"success"}})"));
    QVPHPRequest request(server.Url("/r"), "f");
    // Run would wait for the first send to end, so the runner is made here and the second send
    // starts while the first is still under way.
    runner = engine::SceneObject::Create("runner")->AddComponent<engine::Behaviour>();
    runner->StartRoutine(request.PerformRequest(true));
    runner->StartRoutine(request.PerformRequest(true));
    ASSERT_TRUE(nettest::StepUntil([&] { return !request.downloading(); }));
    EXPECT_EQ(server.Count("/r"), 1);
    EXPECT_EQ(request.ResponseType, Type::success);
}

TEST(QVPHPRequestPairs, DuplicateKeyThrowsAndAnUnsentRequestHasNoData) {
    // The function name given here already takes the key _f, so adding that key again is a
    // duplicate. Nothing is sent, and so no server is needed.
    QVPHPRequest request("http://127.0.0.1:1/x", "f");
    EXPECT_THROW(request.AddKeyValue("_f", "g"), std::invalid_argument);
    EXPECT_TRUE(request.DidErrorOccur());
    EXPECT_EQ(request.Error(), "Download data was null");
}

}  // namespace
