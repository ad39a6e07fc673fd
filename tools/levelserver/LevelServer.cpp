/*
 * Serves a LevelStore over HTTP on the loopback interface and makes, checks and writes the access
 * token that guards it. The constructor checks the token, opens the store, registers one POST
 * route, binds the port and only then starts the listening thread. A request's body is gathered up
 * to a limit and goes to HandleApiRequest, which compares the token before it parses the form and
 * passes the fields to the store. Stop ends the listening and joins the thread, and the destructor
 * calls it too.
 */
#include "tools/levelserver/LevelServer.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/core/Text.h"
#include "tools/levelserver/GatedServer.h"

namespace levelserver {

namespace {

// Compares the whole text whatever the first difference, so the time taken tells nothing.
bool SameSecret(const std::string& a, const std::string& b) {
    // Returning early tells only the length, which is no secret: the constructor accepts nothing
    // but 32 characters. It also means the empty text QueryToken gives for a missing token cannot
    // match.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A repeated token counts as none: "/zt/api?token=a&token=b" makes count 2 and gives an empty
// text.
std::string QueryToken(const std::string& target) {
    size_t q = target.find('?');
    if (q == std::string::npos) return {};
    std::string found;
    int count = 0;
    for (const auto& [k, v] : ParseForm(target.substr(q + 1)))
        if (k == "token") {
            found = v;
            ++count;
        }
    return count == 1 ? found : std::string();
}

}  // namespace

bool IsValidToken(const std::string& token) {
    if (token.size() != 32) return false;
    for (char c : token)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

std::string NewToken() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    // Both ends are included, so 0 to 63 covers the 64 characters and stays clear of the zero that
    // ends the array.
    std::uniform_int_distribution<int> pick(0, 63);
    std::string token;
    for (int i = 0; i < 32; ++i) token += kAlphabet[pick(device)];
    return token;
}

void WriteTokenFile(const std::string& path, const std::string& token) {
    const std::string temp = path + ".part";
    ::unlink(temp.c_str());
    // O_EXCL fails if the name exists again after the unlink, so the token goes only into a file
    // created here.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw std::runtime_error("levelserver: cannot write the token file " + path);
    std::string text = token + "\n";
    // The umask can take bits from the mode given to open, so fchmod sets it again. A short write
    // counts as a failure, and fsync comes before the rename so that the final name does not
    // appear ahead of its content.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close stands first so that it runs even when a step before it failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("levelserver: cannot write the token file " + path);
    }
}

// Splits before unescaping, so an escaped & or = stays inside its name or value. Empty pairs are
// skipped and a name without = gets an empty value: "a=1&&b" gives (a, 1) and (b, empty).
Fields ParseForm(const std::string& text) {
    Fields fields;
    size_t start = 0;
    while (start <= text.size()) {
        size_t amp = text.find('&', start);
        std::string_view pair(text.data() + start, (amp == std::string::npos ? text.size() : amp) - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(engine::UrlUnescape(pair), "");
            else
                fields.emplace_back(engine::UrlUnescape(pair.substr(0, eq)),
                                    engine::UrlUnescape(pair.substr(eq + 1)));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return fields;
}

// The status is 200 even when the store refuses a request; the refusal is the word in the JSON
// body.
ApiAnswer HandleApiRequest(LevelStore& store, const std::string& token, const std::string& target,
                           const std::string& body) {
    if (!SameSecret(QueryToken(target), token)) return {403, "forbidden", "text/plain"};
    return {200, store.Handle(ParseForm(body)), "application/json"};
}

struct LevelServer::Impl {
    LevelStore store;
    std::string token;
    GatedServer server;
    std::thread thread;
    int port = 0;
    bool stopped = false;

    Impl(const std::string& db, std::string t) : store(db), token(std::move(t)) {}
};

LevelServer::LevelServer(const std::string& dbPath, const std::string& token, int port) {
    if (!IsValidToken(token))
        throw std::invalid_argument("levelserver: the token is not 32 characters of A-Z, a-z, 0-9, - and _");
    impl_ = std::make_unique<Impl>(dbPath, token);
    Impl* impl = impl_.get();
    impl->server.set_payload_max_length(kMaxBodyBytes);
    // The body is taken through a reader: the library's own form reading stops at 8 KiB, far
    // below the largest record.
    impl->server.Post("/zt/api", [impl](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) {
        std::string body;
        bool fits = reader([&](const char* data, size_t length) {
            // Checked before the append, so body never outgrows the limit. Returning false ends
            // the reading and leads to the 413, with the store untouched.
            if (body.size() + length > kMaxBodyBytes) return false;
            body.append(data, length);
            return true;
        });
        if (!fits) {
            res.status = 413;
            res.set_content("too large", "text/plain");
            return;
        }
        ApiAnswer answer = HandleApiRequest(impl->store, impl->token, req.target, body);
        res.status = answer.status;
        res.set_content(answer.body, answer.type);
    });
    impl->port = impl->server.Bind("127.0.0.1", port);
    // Thrown before the thread exists, so impl_ can be destroyed without a join.
    if (impl->port <= 0)
        throw std::runtime_error("levelserver: cannot listen on 127.0.0.1 port " + std::to_string(port) +
                                 " (is another server on it?)");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // Waits up to about two seconds for the loop to run, so that a Stop() right after construction
    // finds a running server.
    for (int i = 0; i < 2000 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LevelServer::~LevelServer() {
    Stop();
}

int LevelServer::port() const {
    return impl_->port;
}

std::string LevelServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

LevelStore& LevelServer::store() {
    return impl_->store;
}

// The flag is a plain bool, so calls must not overlap. The join has to come before Impl is
// destroyed, because the thread and the route handler use it through a raw pointer.
void LevelServer::Stop() {
    if (!impl_ || impl_->stopped) return;
    impl_->stopped = true;
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace levelserver
