#include "tools/adhost/AdHost.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace adhost {

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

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

bool IsServableName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

struct AdHost::Impl {
    Options options;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> requests{0};

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    void List(const char* file, const char* type, httplib::Response& out) {
        std::string text;
        if (!ReadFile(fs::path(options.folder) / file, text)) {
            out.status = 404;
            out.set_content(std::string("no ") + file, "text/plain");
            return;
        }
        ReplaceAll(text, "{{HOST}}", Base());
        out.status = 200;
        out.set_content(text, type);
    }
};

AdHost::AdHost(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    Impl* impl = impl_.get();
    // One request per connection, so Stop() never waits on an idle keep-alive client.
    impl->server.set_keep_alive_max_count(1);
    impl->server.set_logger([impl](const httplib::Request&, const httplib::Response&) { ++impl->requests; });
    impl->server.Get("/ad/71.json", [impl](const httplib::Request&, httplib::Response& out) {
        impl->List("moreGames.json", "application/json", out);
    });
    impl->server.Get("/media/([^/]+)", [impl](const httplib::Request& in, httplib::Response& out) {
        std::string name = in.matches[1];
        std::string bytes;
        if (!IsServableName(name) || !ReadFile(fs::path(impl->options.folder) / "media" / name, bytes)) {
            out.status = 404;
            out.set_content("not found", "text/plain");
            return;
        }
        out.set_content(bytes, ContentType(name));
    });
    impl->server.Get("(.*)/true", [impl](const httplib::Request&, httplib::Response& out) {
        impl->List("adverts.xml", "text/xml", out);
        if (out.status == 200 && !impl->options.country.empty())
            out.set_header("IP_COUNTRY", impl->options.country);
    });
    impl->port = impl->options.port > 0
                     ? (impl->server.bind_to_port("127.0.0.1", impl->options.port) ? impl->options.port : -1)
                     : impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("AdHost: cannot bind a loopback port");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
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

void AdHost::Stop() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

}  // namespace adhost
