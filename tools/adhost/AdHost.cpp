/*
 * Serves a folder of advert lists and media over HTTP on 127.0.0.1. The constructor registers the
 * routes, binds the port and only then starts a thread that listens, so a port that cannot be
 * bound is reported to the caller as an exception. Handlers run on the server's threads and share
 * one Impl, whose options and port stay fixed once listening starts. Files are read anew for each
 * request, and both lists and media pass through the same check on where the file really lies.
 */
#include "tools/adhost/AdHost.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/core/Text.h"

namespace adhost {

namespace fs = std::filesystem;

namespace {

// Reads a file the host serves: it must be a regular file that, links followed, still lies
// inside root.
bool ReadServed(const fs::path& root, const fs::path& path, std::string& out) {
    std::error_code ec;
    // Resolves links and dot segments, and fails for a path that does not exist, so missing files
    // are refused here.
    const fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    // The root is resolved too, because it may itself be reached through a link and would then
    // never match the resolved file path.
    const fs::path base = fs::canonical(root, ec);
    if (ec) return false;
    // Compares whole path components, not characters: with root /a/media, the file /a/media2/x is
    // refused although its text begins the same way.
    if (std::mismatch(base.begin(), base.end(), real.begin(), real.end()).first != base.end()) {
        std::fprintf(stderr, "adhost: refusing %s: it is a link that leads out of %s\n", path.c_str(),
                     root.c_str());
        return false;
    }
    // A directory inside root gets this far and is refused here.
    if (!fs::is_regular_file(real, ec)) return false;
    std::optional<std::string> bytes = engine::ReadFile(real);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

// The match is case-sensitive, so a.PNG is sent as application/octet-stream.
std::string ContentType(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".mp4")) return "video/mp4";
    return "application/octet-stream";
}

}  // namespace

// Expects upper-case two-letter codes and compares them exactly. An empty code gives false, so
// callers must treat an unknown country themselves.
bool IsEeaCountry(const std::string& code) {
    static const char* const kEea[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI",
                                       "FR", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU",
                                       "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};
    return std::any_of(std::begin(kEea), std::end(kEea), [&](const char* c) { return code == c; });
}

// Accepts 1 to 128 characters. Refusing a leading dot rules out "..", and since no slash is
// allowed the name stays a single path component.
bool IsServableName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    // The unsigned type matters: isalnum is undefined for negative values, which bytes above 127
    // would be as plain char.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

// The handlers and the thread keep a raw pointer to this object, so it must stay at one address
// and outlive the thread.
struct AdHost::Impl {
    Options options;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because server threads increment it while RequestCount() may read it from another
    // thread.
    std::atomic<int> requests{0};

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    void List(const char* file, const char* type, httplib::Response& out) {
        std::string text;
        if (!ReadServed(options.folder, fs::path(options.folder) / file, text)) {
            out.status = 404;
            out.set_content(std::string("no ") + file, "text/plain");
            return;
        }
        engine::ReplaceAll(text, "{{HOST}}", Base());
        out.status = 200;
        out.set_content(text, type);
    }
};

AdHost::AdHost(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    Impl* impl = impl_.get();
    // One request per connection, so Stop() never waits on an idle keep-alive client.
    impl->server.set_keep_alive_max_count(1);
    // Counts answered requests, refused ones included.
    impl->server.set_logger([impl](const httplib::Request&, const httplib::Response&) { ++impl->requests; });
    impl->server.Get("/ad/71.json", [impl](const httplib::Request&, httplib::Response& out) {
        impl->List("moreGames.json", "application/json", out);
    });
    impl->server.Get("/media/([^/]+)", [impl](const httplib::Request& in, httplib::Response& out) {
        std::string name = in.matches[1];
        std::string bytes;
        const fs::path media = fs::path(impl->options.folder) / "media";
        // The name is checked first, so a bad one never reaches the file system. The root passed
        // on is media and not the whole folder, so a link to a list or other file beside media is
        // refused.
        if (!IsServableName(name) || !ReadServed(media, media / name, bytes)) {
            out.status = 404;
            out.set_content("not found", "text/plain");
            return;
        }
        out.set_content(bytes, ContentType(name));
    });
    // What the display-ads provider's region lookup answers; no country counts as cannot tell.
    impl->server.Get("/getconfig/pubvendors", [impl](const httplib::Request&, httplib::Response& out) {
        const std::string& c = impl->options.country;
        const bool inArea = c.empty() || IsEeaCountry(c);
        out.set_content(std::string("{\"is_request_in_eea_or_unknown\":") + (inArea ? "true" : "false") + "}",
                        "application/json");
    });
    // Registered last because routes are tried in order and this pattern is broad: /media/true
    // also fits it but must go to the media route.
    impl->server.Get("(.*)/true", [impl](const httplib::Request&, httplib::Response& out) {
        impl->List("adverts.xml", "text/xml", out);
        if (out.status == 200 && !impl->options.country.empty())
            out.set_header("IP_COUNTRY", impl->options.country);
    });
    // Without SO_REUSEPORT a second host on a port this one holds fails to bind, instead of
    // sharing the requests with it.
    impl->server.set_socket_options([](socket_t sock) {
        // This replaces the library's default options. SO_REUSEADDR still lets a restarted host
        // take a port whose old connections are winding down.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A requested port is taken or fails, with no fallback to another. Zero or less asks for any
    // free port. Both kinds of failure end up as -1.
    impl->port = impl->options.port > 0
                     ? (impl->server.bind_to_port("127.0.0.1", impl->options.port) ? impl->options.port : -1)
                     : impl->server.bind_to_any_port("127.0.0.1");
    // No thread exists yet, so throwing simply releases impl_; destroying a joinable thread would
    // end the program.
    if (impl->port <= 0)
        throw std::runtime_error(impl->options.port > 0 ? "adhost: cannot listen on 127.0.0.1 port " +
                                                              std::to_string(impl->options.port) +
                                                              " (is another advert host on it?)"
                                                        : std::string("adhost: cannot bind a loopback port"));
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // Waits about 2 seconds at most for the listener, so that a Stop() soon after construction
    // finds a running server. The constructor returns even if that time runs out.
    for (int i = 0; i < 2000 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AdHost::~AdHost() {
    Stop();
}

int AdHost::port() const {
    return impl_->port;
}

std::string AdHost::Url(const std::string& path) const {
    return impl_->Base() + path;
}

int AdHost::RequestCount() const {
    return impl_->requests.load();
}

// The server must stop before the join, or the join would wait forever on the listening loop.
// After joining, the thread is no longer joinable, so a second call, such as the destructor's,
// does nothing.
void AdHost::Stop() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

}  // namespace adhost
