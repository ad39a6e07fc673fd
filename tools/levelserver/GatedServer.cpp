/*
 * Accepts HTTP connections but lets a worker have one only when its request head has fully
 * arrived, so slow senders do not occupy workers. The library's accept loop passes a socket to
 * Admit, which queues it and wakes the gate thread through a pipe. That thread polls the waiting
 * sockets, closes those that are late, too long or over a limit, and hands ready ones to the pool.
 * There Serve replays the head through a GateStream and lets the library answer. Stopping sets a
 * shared flag, joins the gate thread, then shuts the pool down.
 */
#include "tools/levelserver/GatedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace levelserver {

namespace {

using Clock = std::chrono::steady_clock;

// After this the descriptor number may be reused, so the caller must forget it.
void CloseSocket(socket_t sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// The text is the key for the per-client limit. It leaves out the port, so connections from one
// address count together, and those whose address cannot be read share "?".
std::string PeerAddress(socket_t sock) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "?";
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = addr.ss_family == AF_INET6
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&addr)->sin6_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&addr)->sin_addr);
    return ::inet_ntop(addr.ss_family, raw, text, sizeof text) ? text : "?";
}

// A blank line ends the head, with CRLF or bare LF endings. Body bytes that arrived along with it
// do no harm, as the search covers the whole text.
bool HeadComplete(const std::string& bytes) {
    return bytes.find("\r\n\r\n") != std::string::npos || bytes.find("\n\n") != std::string::npos;
}

// The library runs each accepted connection through its task queue; this one hands it on at
// once (to the gate, see process_and_close_socket).
class InlineQueue : public httplib::TaskQueue {
public:
    explicit InlineQueue(std::function<void()> onShutdown) : onShutdown_(std::move(onShutdown)) {}
    // Runs on the accepting thread, so the job must return quickly; it does, since Admit only
    // queues the socket.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override { onShutdown_(); }

private:
    std::function<void()> onShutdown_;
};

// A connection whose head is in: reads what the gate already took first, then the socket,
// each wait bounded by a deadline and by the server stopping.
class GateStream : public httplib::Stream {
public:
    GateStream(socket_t sock, std::string head, Clock::time_point readBy, Clock::time_point writeBy,
               const std::atomic<bool>& stopping)
        : sock_(sock), head_(std::move(head)), readBy_(readBy), writeBy_(writeBy), stopping_(stopping) {}

    // Bytes left over from the gate count as readable without a poll, because the socket itself
    // may have nothing more to send.
    bool is_readable() const override { return pos_ < head_.size() || Wait(POLLIN, readBy_); }
    bool is_writable() const override { return Wait(POLLOUT, writeBy_); }

    ssize_t read(char* ptr, size_t size) override {
        // One call never mixes both sources. With a 300-byte head and a size of 200, the calls
        // give 200, then 100, and only then touch the socket.
        if (pos_ < head_.size()) {
            size_t n = std::min(size, head_.size() - pos_);
            std::copy_n(head_.data() + pos_, n, ptr);
            pos_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!Wait(POLLIN, readBy_)) return -1;
        return ::recv(sock_, ptr, size, MSG_DONTWAIT);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!Wait(POLLOUT, writeBy_)) return -1;
        return ::send(sock_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    // Polls in short slices so a stopping server never waits out a slow client.
    bool Wait(short events, Clock::time_point by) const {
        for (;;) {
            if (stopping_) return false;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now()).count();
            // The deadline is a fixed moment, so data that trickles in does not extend it.
            if (left <= 0) return false;
            pollfd p{sock_, events, 0};
            // With 250 ms left the slices are 100, 100 and about 50 ms, so a stop is noticed
            // within roughly 100 ms.
            int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
            // A hangup or error counts as ready, so that the following recv or send reports it.
            if (r > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
            if (r < 0 && errno != EINTR) return false;
        }
    }
    // Leaves an empty ip and port 0 when the lookup fails or the family is neither IPv4 nor IPv6.
    void Address(bool peer, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        int r = peer ? ::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                     : ::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
        ip.clear();
        port = 0;
        if (r != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            if (::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) ip = text;
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            if (::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text)) ip = text;
            port = ntohs(a->sin6_port);
        }
    }

    socket_t sock_;
    std::string head_;
    size_t pos_ = 0;
    Clock::time_point readBy_, writeBy_;
    // Refers to the gate's own flag, so a stream must not outlive the gate; Stop shuts down the
    // workers before the gate goes.
    const std::atomic<bool>& stopping_;
};

}  // namespace

struct GatedServer::Gate {
    struct Waiting {
        // Nothing closes this socket automatically: whoever removes an entry must close it or hand
        // it to a worker.
        socket_t sock;
        std::string client;
        std::string head;
        Clock::time_point since;
    };

    GateLimits limits;
    GatedServer* server;
    int wake[2] = {-1, -1};
    std::mutex mutex;
    // Guarded by the mutex. The waiting list needs no lock, since it is local to the gate thread.
    std::vector<socket_t> inbox;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> waitingCount{0};
    std::once_flag stopped;
    std::unique_ptr<httplib::ThreadPool> workers;
    std::thread thread;

    Gate(GateLimits l, GatedServer* s) : limits(l), server(s) {
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("levelserver: cannot make the connection gate's pipe");
        workers = std::make_unique<httplib::ThreadPool>(limits.workers);
        // Started last, because Run uses the pipe and the pool at once.
        thread = std::thread([this] { Run(); });
    }

    void Admit(socket_t sock) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Checked under the lock that Stop takes to set the flag, so a socket is either queued
            // before the stop, and closed by Run's final sweep, or refused here.
            if (!stopping) {
                inbox.push_back(sock);
                sock = INVALID_SOCKET;
            }
        }
        if (sock != INVALID_SOCKET) CloseSocket(sock);
        // The pipe does not block. If it is full, a wake-up is already pending, so the result can
        // be ignored.
        char c = 1;
        (void)!::write(wake[1], &c, 1);
    }

    void Stop() {
        // Both the library's shutdown and the destructor come here; a second caller waits for the
        // first to finish and then does nothing.
        std::call_once(stopped, [this] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            char c = 1;
            (void)!::write(wake[1], &c, 1);
            // The gate thread ends first so that it cannot enqueue into a pool that is shutting
            // down. The pipe is closed last because that thread polls it.
            thread.join();
            workers->shutdown();
            ::close(wake[0]);
            ::close(wake[1]);
        });
    }

    // A new connection joins the wait, pushing out its own client's oldest (or, past the
    // overall cap, the oldest of all).
    void Add(std::vector<Waiting>& waiting, socket_t sock) {
        Waiting w{sock, PeerAddress(sock), {}, Clock::now()};
        size_t mine = std::count_if(waiting.begin(), waiting.end(),
                                    [&](const Waiting& o) { return o.client == w.client; });
        if (mine >= limits.maxWaitingPerClient) {
            // The list is oldest first, so the first match is this client's oldest. With a client
            // limit of 2, A1 B1 A2 plus A3 becomes B1 A2 A3.
            auto oldest = std::find_if(waiting.begin(), waiting.end(),
                                       [&](const Waiting& o) { return o.client == w.client; });
            CloseSocket(oldest->sock);
            waiting.erase(oldest);
        }
        // Tested after the client's own eviction, so a client that just gave up a place does not
        // cost another client one.
        if (waiting.size() >= limits.maxWaiting) {
            CloseSocket(waiting.front().sock);
            waiting.erase(waiting.begin());
        }
        waiting.push_back(std::move(w));
    }

    void Run() {
        std::vector<Waiting> waiting;  // oldest first
        std::vector<pollfd> fds;
        for (;;) {
            std::vector<socket_t> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                fresh.swap(inbox);
            }
            for (socket_t s : fresh) Add(waiting, s);
            waitingCount = waiting.size();

            // Slot 0 is the wake pipe and slot i + 1 belongs to waiting[i], so the list must not
            // change between here and the loop below.
            fds.assign(1, pollfd{wake[0], POLLIN, 0});
            for (const auto& w : waiting) fds.push_back(pollfd{w.sock, POLLIN, 0});
            int timeout = 1000;
            if (!waiting.empty()) {
                // The front entry has the nearest deadline. The added millisecond makes up for
                // rounding down: 0.4 ms left would otherwise give a timeout of 0 and a busy loop.
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    waiting.front().since + limits.headTime - Clock::now());
                timeout = static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1000));
            }
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
            if (fds[0].revents) {
                char drain[64];
                // Empties the pipe, or the next poll would return at once. One pass may cover
                // several admitted sockets.
                while (::read(wake[0], drain, sizeof drain) > 0) {
                }
            }

            const auto now = Clock::now();
            std::vector<Waiting> keep;
            keep.reserve(waiting.size());
            for (size_t i = 0; i < waiting.size(); ++i) {
                Waiting& w = waiting[i];
                bool drop = false, ready = false;
                if (fds[i + 1].revents) {
                    char buf[4096];
                    // Reads at most one byte past the limit, enough to detect an overlong head.
                    // With a limit of 8192 and 8000 bytes held, the room is 193.
                    size_t room = std::min(
                        sizeof buf, limits.maxHeadBytes + 1 - std::min(w.head.size(), limits.maxHeadBytes));
                    ssize_t n = ::recv(w.sock, buf, room, MSG_DONTWAIT);
                    if (n > 0) {
                        w.head.append(buf, static_cast<size_t>(n));
                        ready = HeadComplete(w.head);
                        drop = !ready && w.head.size() > limits.maxHeadBytes;
                    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                        // The client closed its side or the socket failed; a read that merely
                        // found nothing leaves the entry waiting.
                        drop = true;
                    }
                }
                // Checked after the read, so a head completed in this pass still wins over the
                // deadline, which counts from admission however recently data came.
                if (!ready && !drop && now - w.since >= limits.headTime) drop = true;
                if (ready) {
                    // The job takes over the socket and the head; from here Serve must close the
                    // socket.
                    workers->enqueue([this, sock = w.sock, head = std::move(w.head)]() mutable {
                        server->Serve(sock, std::move(head));
                    });
                } else if (drop) {
                    CloseSocket(w.sock);
                } else {
                    // Entries are kept in their old order, which the eviction and the timeout both
                    // depend on.
                    keep.push_back(std::move(w));
                }
            }
            waiting.swap(keep);
            waitingCount = waiting.size();
        }
        for (const auto& w : waiting) CloseSocket(w.sock);
        std::lock_guard<std::mutex> lock(mutex);
        for (socket_t s : inbox) CloseSocket(s);
        inbox.clear();
        waitingCount = 0;
    }
};

GatedServer::GatedServer(GateLimits limits) : gate_(std::make_unique<Gate>(limits, this)) {
    // When the library shuts its task queue down at the end of listening, the gate stops with it.
    new_task_queue = [this] { return new InlineQueue([this] { gate_->Stop(); }); };
    // One request per connection: a worker never waits on an idle keep-alive client.
    set_keep_alive_max_count(1);
    // Without SO_REUSEPORT a second server on a port this one holds fails to bind.
    set_socket_options([](socket_t sock) {
        // SO_REUSEADDR lets a restarted server bind while old connections on the port are still in
        // TIME_WAIT.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

GatedServer::~GatedServer() {
    stop();
    // Covers a server that never listened, whose gate thread has been running since construction
    // and must be joined before it is destroyed.
    gate_->Stop();
}

// Port 0 lets the system choose. Returns the port in use, or -1 on failure.
int GatedServer::Bind(const std::string& host, int port) {
    int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // Asks for the longest accept backlog the system allows.
    if (bound > 0) ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

// A snapshot that leaves out sockets still in the inbox and those already with a worker.
size_t GatedServer::Waiting() const {
    return gate_->waitingCount;
}

// True means only that the gate has taken over the socket; the answer comes later on a worker.
bool GatedServer::process_and_close_socket(socket_t sock) {
    gate_->Admit(sock);
    return true;
}

void GatedServer::Serve(socket_t sock, std::string head) {
    // Both time limits start when a worker picks the connection up, so time spent waiting in the
    // gate or the pool's queue does not count.
    const auto start = Clock::now();
    GateStream stream(sock, std::move(head), start + gate_->limits.bodyTime, start + gate_->limits.answerTime,
                      gate_->stopping);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
    CloseSocket(sock);
}

}  // namespace levelserver
