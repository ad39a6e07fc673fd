#pragma once
// An HTTP server whose connections wait for their request head away from the worker threads.
// The HTTP library gives every accepted connection a worker at once, so a few hundred clients
// that connect and say nothing would hold every worker and everyone else would wait behind
// them. Here one thread watches the connections still sending their head (cheap: a socket
// each); a connection reaches a worker only once its head is complete, and must finish its
// body and take its answer within fixed times. Connections of one client address still
// sending their head are capped: past the cap that client's oldest is dropped, so a flood
// only ever pushes out its own connections. One request per connection.
#include <httplib.h>

#include <chrono>
#include <memory>

namespace levelserver {

struct GateLimits {
    std::chrono::milliseconds headTime{2000};     // request line and headers, from the connect
    std::chrono::milliseconds bodyTime{20000};    // the body, from the end of the head
    std::chrono::milliseconds answerTime{30000};  // the answer, from the end of the head
    size_t maxHeadBytes = 16 * 1024;
    size_t maxWaitingPerClient = 64;  // connections of one address still sending their head
    size_t maxWaiting = 512;          // of all addresses
    size_t workers = 16;
};

class GatedServer : public httplib::Server {
public:
    explicit GatedServer(GateLimits limits = {});
    ~GatedServer() override;

    // Binds host:port (port 0: any free port) with room for a burst of connections (the
    // library's own backlog of five drops the rest, and their clients retry only a second
    // later). Returns the port, or -1 when it cannot be bound (one another server holds, too).
    int Bind(const std::string& host, int port);

    // Connections waiting for their head now (for tests).
    size_t Waiting() const;

private:
    // Called by the library's accept loop for each new connection (see the constructor).
    bool process_and_close_socket(socket_t sock) override;
    void Serve(socket_t sock, std::string head);

    struct Gate;
    std::unique_ptr<Gate> gate_;
};

}  // namespace levelserver
