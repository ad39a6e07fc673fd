// The level server's connection gate with small limits: a client that is slow with its head
// or its body is cut off at its time, and one address's waiting connections are capped by
// pushing out its oldest, while others are answered.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelserver/GatedServer.h"

namespace {

using namespace std::chrono_literals;

// Runs a gated server with small limits on a loopback port and plays slow or greedy clients
// against it through raw sockets, while a real HTTP client checks that others are still answered.
// Start must come first, since it binds the port the other helpers connect to and returns once the
// server runs on its own thread. Connect records each socket, so TearDown can close them all
// before it stops the server and joins the thread.
class GatedServerTest : public testing::Test {
protected:
    void Start(levelserver::GateLimits limits) {
        server_ = std::make_unique<levelserver::GatedServer>(limits);
        server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got " + req.body, "text/plain");
        });
        port_ = server_->Bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        for (int fd : open_) ::close(fd);
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    int Connect(const std::string& first = "") {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (!first.empty()) {
            EXPECT_EQ(::send(fd, first.data(), first.size(), 0), static_cast<ssize_t>(first.size()));
        }
        open_.push_back(fd);
        return fd;
    }
    // Whether the server closed the connection (with or without an answer) within the time.
    static bool ClosedWithin(int fd, std::chrono::milliseconds limit, std::string* answer = nullptr) {
        // Polls in steps of 20 ms until the deadline. Bytes that arrive first are collected rather
        // than taken for a close; an orderly end (0) and a reset (-1) both count as closed.
        const auto until = std::chrono::steady_clock::now() + limit;
        char buf[512];
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return true;
            if (answer) answer->append(buf, static_cast<size_t>(n));
        }
        return false;
    }
    std::string Echo(const std::string& body) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(5);
        auto res = client.Post("/echo", body, "text/plain");
        return res ? res->body : "no answer: " + httplib::to_string(res.error());
    }
    size_t WaitingSoon(size_t want) {
        // Waits up to one second (200 times 5 ms) and returns the count it then finds, so a wrong
        // number shows up in the caller's check.
        for (int i = 0; i < 200 && server_->Waiting() != want; ++i) std::this_thread::sleep_for(5ms);
        return server_->Waiting();
    }

    std::unique_ptr<levelserver::GatedServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::vector<int> open_;
};

TEST_F(GatedServerTest, SlowHeadsAndBodiesAreCutOffWhileOthersAreAnswered) {
    levelserver::GateLimits limits;
    limits.headTime = 300ms;
    limits.bodyTime = 300ms;
    limits.workers = 2;
    Start(limits);
    const int silent = Connect();
    // The blank line that ends a head is missing, so this request is still an unfinished head.
    const int halfHead = Connect("POST /echo HTTP/1.1\r\nHost: x\r\n");
    // More bodies owed than there are workers.
    std::vector<int> owing;
    // These heads are complete but promise 100 bytes and send 3, so the body limit applies to
    // them, not the head limit.
    for (int i = 0; i < 3; ++i)
        owing.push_back(Connect("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nabc"));
    EXPECT_EQ(WaitingSoon(2u), 2u) << "only the heads still coming wait at the gate";
    EXPECT_EQ(Echo("hello"), "got hello");

    EXPECT_TRUE(ClosedWithin(silent, 2000ms));
    EXPECT_TRUE(ClosedWithin(halfHead, 2000ms));
    for (int fd : owing) {
        std::string answer;
        EXPECT_TRUE(ClosedWithin(fd, 3000ms, &answer));
        // The server may answer with an error or just close; what must not happen is that the
        // handler runs on the partial body.
        EXPECT_EQ(answer.find("got abc"), std::string::npos) << "a body that never came is not served";
    }
    EXPECT_EQ(Echo("again"), "got again");
}

TEST_F(GatedServerTest, OneClientsWaitingConnectionsPushOutItsOldest) {
    levelserver::GateLimits limits;
    // Ten seconds is far beyond the one-second checks below, so a close seen there comes from the
    // cap and not from the head time.
    limits.headTime = 10000ms;
    limits.maxWaitingPerClient = 4;
    Start(limits);
    std::vector<int> fds;
    for (int i = 0; i < 6; ++i) {
        fds.push_back(Connect());
        // Waiting for each connection to be counted keeps the first ones in the order they were
        // opened, so fds[0] is the oldest. The counts waited for are 1, 2, 3, 4, 4, 4.
        WaitingSoon(std::min<size_t>(i + 1, 4));
    }
    // Six connections against a cap of four leave two pushed out: the first two.
    EXPECT_EQ(server_->Waiting(), 4u);
    EXPECT_TRUE(ClosedWithin(fds[0], 1000ms));
    EXPECT_TRUE(ClosedWithin(fds[1], 1000ms));
    EXPECT_FALSE(ClosedWithin(fds[5], 200ms)) << "the newest still waits for its head";
    // A client that sends its request at once gets through the full gate.
    EXPECT_EQ(Echo("through"), "got through");
    // A head too large is refused.
    const int huge = Connect("POST /echo HTTP/1.1\r\nX: " + std::string(20000, 'a'));
    // The head never ends, yet the close must come well before the ten-second head time, so it is
    // the size that is refused.
    EXPECT_TRUE(ClosedWithin(huge, 1000ms));
}

}  // namespace
