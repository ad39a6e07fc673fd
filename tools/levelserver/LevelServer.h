#pragma once
// The local level server: POST /zt/api?token=T with form fields ("_f" first), answered
// from a LevelStore. A wrong or missing token gets HTTP 403. It listens on the loopback
// interface only, from construction until Stop() or destruction; a port another server
// holds is refused. Slow or idle clients never hold up the others (GatedServer.h).
#include <memory>
#include <string>

#include "tools/levelserver/LevelStore.h"

namespace levelserver {

class LevelServer {
public:
    // Throws std::invalid_argument for a token that is not 32 characters of
    // [A-Za-z0-9_-], std::runtime_error when the store or the port cannot be opened.
    // Port 0 takes a free port.
    LevelServer(const std::string& dbPath, const std::string& token, int port = 0);
    ~LevelServer();
    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>", the address the editor's level_server.url takes.
    std::string Url() const;
    LevelStore& store();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The largest request body taken: a record of the largest size, every byte escaped.
inline constexpr size_t kMaxBodyBytes = 3 * kMaxRecordBytes + 64 * 1024;

struct ApiAnswer {
    int status;
    std::string body;
    std::string type;
};
// One POST to "/zt/api": target is the request's path and query, body its form text. A wrong
// or missing token gets 403; anything else the store's answer.
ApiAnswer HandleApiRequest(LevelStore& store, const std::string& token, const std::string& target,
                           const std::string& body);

bool IsValidToken(const std::string& token);
// 32 random characters of [A-Za-z0-9_-].
std::string NewToken();
// Writes the token to path, readable and writable by its owner only (0600), replacing
// any earlier file in one step. Throws std::runtime_error when it cannot.
void WriteTokenFile(const std::string& path, const std::string& token);
// Form fields of an application/x-www-form-urlencoded text, in order.
Fields ParseForm(const std::string& text);

}  // namespace levelserver
