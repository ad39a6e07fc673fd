#pragma once
// A loopback HTTP server for tests. It listens on 127.0.0.1 on a free port from
// construction until Stop() or destruction, answers each path with a fixed or a
// scripted reply, and records every request it receives.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string path;
    std::string target;  // path and query as sent
    Headers headers;
    std::string body;
    // Query and form fields as the server decoded them.
    std::multimap<std::string, std::string> params;

    std::string Header(const std::string& name) const;  // any letter case; empty when missing
    std::string Param(const std::string& name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    Headers headers;
    int delayMs = 0;               // wait before answering
    bool closeConnection = false;  // send the headers, then drop the connection mid-body
    uint64_t streamBytes = 0;      // stream this many bytes of 'x' instead of body
    bool declareLength = true;     // with streamBytes: announce the length, or stream chunked

    static Reply Text(std::string body, int status = 200);
    static Reply Bytes(std::string body, std::string contentType);
    static Reply Status(int status);
    static Reply Redirect(std::string location, int status = 302);
    static Reply Delayed(int delayMs, std::string body = "late");
    static Reply Close();
    static Reply Stream(uint64_t bytes, bool declareLength);
};

// Certificate and key files (PEM) for a server that speaks HTTPS.
struct TlsFiles {
    std::string certFile;
    std::string keyFile;
};

class TestServer {
public:
    TestServer();
    explicit TestServer(const TlsFiles& tls);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" + path ("https://" for a TLS server)
    std::string Url(const std::string& path) const;

    // Replies for one path (any method); an unknown path answers 404.
    void On(const std::string& path, Reply reply);
    void On(const std::string& path, std::function<Reply(const Request&)> script);

    int Count(const std::string& path) const;
    std::vector<Request> Requests(const std::string& path) const;
    Request Last(const std::string& path) const;  // empty when none came

    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testserver
