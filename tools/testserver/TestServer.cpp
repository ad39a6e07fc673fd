/*
 * Runs a cpp-httplib server on a background thread and passes requests on to Impl::Handle, which
 * records each one under its path, picks the route for that path and turns the resulting Reply
 * into an HTTP response. The test's thread and the server's threads share the routes, the recorded
 * requests and the stop flag, so all three are accessed under one mutex. A constructor binds the
 * port before it starts the thread, so the URL is usable once it returns. Stopping sets the flag,
 * wakes delayed replies, ends the listener and then joins the thread.
 */
#include "tools/testserver/TestServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Text.h"

namespace testserver {

// If a header is repeated, the first match in stored order wins.
std::string Request::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (engine::EqualsNoCase(n, name)) return v;
    return {};
}

// A missing field and a field with an empty value both give an empty string. If a field is
// repeated, the multimap lookup does not promise which value comes back.
std::string Request::Param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

Reply Reply::Text(std::string body, int status) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}
Reply Reply::Bytes(std::string body, std::string contentType) {
    Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}
Reply Reply::Status(int status) {
    return Text("status " + std::to_string(status), status);
}
Reply Reply::Redirect(std::string location, int status) {
    Reply r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    return r;
}
Reply Reply::Delayed(int delayMs, std::string body) {
    Reply r = Text(std::move(body));
    r.delayMs = delayMs;
    return r;
}
// The 1024 bytes are the half that gets sent: Handle announces twice the body size, here 2048, and
// fails the transfer after the first write.
Reply Reply::Close() {
    Reply r = Text(std::string(1024, 'c'));
    r.closeConnection = true;
    return r;
}
// With bytes at 0, Handle takes its ordinary branch and sends the empty body, whatever
// declareLength says.
Reply Reply::Stream(uint64_t bytes, bool declareLength) {
    Reply r;
    r.streamBytes = bytes;
    r.declareLength = declareLength;
    r.contentType = "application/octet-stream";
    return r;
}

struct TestServer::Impl {
    std::unique_ptr<httplib::Server> owned;
    // Bound to *owned in the initializer list, so owned has to stay declared before it.
    httplib::Server& server;
    bool tls = false;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, std::function<Reply(const Request&)>> routes;
    // Unrouted paths are recorded too, and Stop() leaves the entries in place, so they can still
    // be read afterwards.
    std::map<std::string, std::vector<Request>> seen;

    explicit Impl(std::unique_ptr<httplib::Server> s, bool secure)
        : owned(std::move(s)), server(*owned), tls(secure) {}
    void Start();

    void Handle(const httplib::Request& in, httplib::Response& out) {
        Request req;
        req.method = in.method;
        req.path = in.path;
        req.target = in.target;
        req.body = in.body;
        for (const auto& [k, v] : in.headers) req.headers.emplace_back(k, v);
        for (const auto& [k, v] : in.params) req.params.emplace(k, v);

        // The route is copied under the lock but called after it is released. A script can
        // therefore call On() or Count() on this server without deadlocking on the non-recursive
        // mutex, and replacing the route meanwhile does not disturb the running call.
        std::function<Reply(const Request&)> route;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Recorded before the route runs, so a script that counts its own path already sees
            // the current request.
            seen[req.path].push_back(req);
            auto it = routes.find(req.path);
            if (it != routes.end()) route = it->second;
        }
        Reply reply = route ? route(req) : Reply::Text("not found", 404);
        if (reply.delayMs > 0) {
            // Wakes early when the server stops, so Stop() never waits out a long delay.
            std::unique_lock<std::mutex> lock(mutex);
            // The wait releases the mutex, so other requests and the accessors proceed during the
            // delay. The predicate is tested first, so a stop that came earlier is not missed.
            stopping.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped; });
        }
        out.status = reply.status;
        for (const auto& [k, v] : reply.headers) out.set_header(k, v);
        if (reply.closeConnection) {
            // httplib calls the provider after Handle has returned, when reply is gone, so the
            // lambda needs its own copy of the body.
            std::string body = reply.body;
            out.set_content_provider(body.size() * 2, reply.contentType,
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;  // drop the connection
                                         sink.write(body.data(), body.size());
                                         return true;
                                     });
        } else if (reply.streamBytes > 0) {
            uint64_t total = reply.streamBytes;
            // Shared ownership keeps the buffer alive after Handle returns and lets copies of the
            // provider use one 64 KiB block.
            auto chunk = std::make_shared<std::string>(64 * 1024, 'x');
            if (reply.declareLength) {
                out.set_content_provider(
                    static_cast<size_t>(total), reply.contentType,
                    [chunk, total](size_t offset, size_t length, httplib::DataSink& sink) {
                        // Limits each write to the buffer, the requested length and what is left.
                        // For a total of 100000, the first call writes 65536 bytes and the second
                        // 34464.
                        size_t n = std::min<size_t>(std::min<size_t>(length, chunk->size()), total - offset);
                        return sink.write(chunk->data(), n);
                    });
            } else {
                // The count lives behind a shared pointer because the lambda is not mutable and
                // its copies must see the same progress. For a total of 100000, two calls send
                // 65536 and 34464 bytes, and a third finds the total reached and ends the stream.
                auto sent = std::make_shared<uint64_t>(0);
                out.set_chunked_content_provider(
                    reply.contentType, [chunk, total, sent](size_t, httplib::DataSink& sink) {
                        if (*sent >= total) {
                            sink.done();
                            return true;
                        }
                        size_t n = std::min<uint64_t>(chunk->size(), total - *sent);
                        *sent += n;
                        return sink.write(chunk->data(), n);
                    });
            }
        } else {
            out.set_content(reply.body, reply.contentType.c_str());
        }
    }
};

TestServer::TestServer() : impl_(std::make_unique<Impl>(std::make_unique<httplib::Server>(), false)) {
    impl_->Start();
}

TestServer::TestServer(const TlsFiles& tls)
    : impl_(std::make_unique<Impl>(
          std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str()), true)) {
    // Checked before Start(), so a bad certificate or key throws while no thread is running.
    if (!impl_->server.is_valid()) throw std::runtime_error("TestServer: cannot load " + tls.certFile);
    impl_->Start();
}

void TestServer::Impl::Start() {
    Impl* impl = this;
    // Each connection serves one request and is then closed, so a client has to reconnect for the
    // next one.
    impl->server.set_keep_alive_max_count(1);
    // Every method on every path goes to one handler (HEAD is served by the GET route).
    auto handle = [impl](const httplib::Request& in, httplib::Response& out) { impl->Handle(in, out); };
    impl->server.Get(".*", handle);
    impl->server.Post(".*", handle);
    impl->server.Put(".*", handle);
    impl->server.Delete(".*", handle);
    impl->server.Patch(".*", handle);
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("TestServer: cannot bind a loopback port");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // Wait until the accept loop runs, so the first request never races the start.
    for (int i = 0; i < 2000 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    Stop();
}

int TestServer::port() const {
    return impl_->port;
}

std::string TestServer::Url(const std::string& path) const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port) + path;
}

void TestServer::On(const std::string& path, Reply reply) {
    // The explicit std::function selects the scripted overload; the stored lambda returns a fresh
    // copy of the reply for each request.
    On(path,
       std::function<Reply(const Request&)>([reply = std::move(reply)](const Request&) { return reply; }));
}

void TestServer::On(const std::string& path, std::function<Reply(const Request&)> script) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes[path] = std::move(script);
}

int TestServer::Count(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->seen.find(path);
    return it == impl_->seen.end() ? 0 : static_cast<int>(it->second.size());
}

// Returns a copy, because server threads may append to the stored vector as soon as the lock is
// released.
std::vector<Request> TestServer::Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->seen.find(path);
    return it == impl_->seen.end() ? std::vector<Request>{} : it->second;
}

Request TestServer::Last(const std::string& path) const {
    auto all = Requests(path);
    return all.empty() ? Request{} : all.back();
}

void TestServer::Stop() {
    {
        // The lock must be released before the join below: handlers still finishing need this
        // mutex, and the listener thread waits for them. A repeated call finds the flag set and
        // returns, which lets the destructor follow an explicit Stop().
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopped) return;
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace testserver
