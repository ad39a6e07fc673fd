/*
 * Builds store page addresses from package ids or developer names and opens them. Each part is
 * checked before it is joined: the id by IsPackageId, the configured host by StoreHost. Any failed
 * check yields no address, and then Open opens nothing and returns false.
 */
#include "services/StoreLinks.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace StoreLinks {

namespace {
bool Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// A setting, but one that ends up in a link: letters, digits, dots and dashes, then an optional port.
std::optional<std::string> StoreHost() {
    std::string host = engine::Settings::Get(StoreHostSetting, "play.google.com");
    size_t colon = host.find(':');
    // With "host:8080" the name is "host" and the port "8080"; without a colon, substr takes the
    // whole setting.
    std::string name = host.substr(0, colon);
    bool ok = !name.empty() && name.front() != '.' && name.front() != '-';
    for (char c : name) ok = ok && (Letter(c) || Digit(c) || c == '.' || c == '-');
    if (colon != std::string::npos) {
        std::string port = host.substr(colon + 1);
        // A colon must be followed by one to five characters, all digits.
        ok = ok && !port.empty() && port.size() <= 5;
        for (char c : port) ok = ok && Digit(c);
    }
    if (!ok) {
        engine::Log::Warning(std::string("StoreLinks: the setting \"") + StoreHostSetting +
                             "\" is not a host name");
        return std::nullopt;
    }
    return host;
}
}  // namespace

bool IsPackageId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // The bound includes size() so that a trailing dot is caught: for "com.a." the last round
    // starts at 6, finds an empty part and refuses. "com.a" ends with start at 6, past its size of
    // 5.
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string::npos) end = id.size();
        if (end == start || !Letter(id[start])) return false;
        for (size_t i = start + 1; i < end; ++i)
            if (!Letter(id[i]) && !Digit(id[i]) && id[i] != '_') return false;
        ++parts;
        start = end + 1;
    }
    // One part alone, such as "game", is not enough.
    return parts >= 2;
}

std::optional<std::string> StorePageUrl(const std::string& link) {
    const std::string prefix = StoreAppPrefix;
    // Accepts both the prefixed link and a bare id. Anything else, a full web address for
    // instance, is taken as an id and fails the check on its colon and slashes.
    std::string id = link.rfind(prefix, 0) == 0 ? link.substr(prefix.size()) : link;
    if (!IsPackageId(id)) return std::nullopt;
    auto host = StoreHost();
    if (!host) return std::nullopt;
    return "https://" + *host + "/store/apps/details?id=" + id;
}

std::optional<std::string> DeveloperPageUrl(const std::string& developer) {
    if (developer.empty()) return std::nullopt;
    auto host = StoreHost();
    if (!host) return std::nullopt;
    // A developer name is free text and needs escaping, unlike a package id, which by now holds
    // only letters, digits, dots and underscores.
    return "https://" + *host + "/store/apps/developer?id=" + engine::UrlEscape(developer);
}

bool Open(const std::string& link) {
    auto url = StorePageUrl(link);
    if (!url) {
        engine::Log::Warning("StoreLinks: not a store link of a package; nothing opened");
        return false;
    }
    return engine::Application::OpenURL(*url);
}

}  // namespace StoreLinks
