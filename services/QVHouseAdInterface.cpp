#include "services/QVHouseAdInterface.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "services/QVHouseAd.h"

namespace {
bool Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

bool QVHouseAdInterface::IsPackageId(const std::string& id) {
    int parts = 0;
    size_t start = 0;
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string::npos) end = id.size();
        if (end == start || !Letter(id[start])) return false;
        for (size_t i = start + 1; i < end; ++i) {
            char c = id[i];
            if (!Letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

void QVHouseAdInterface::OpenHouseAdUrl(const std::string& urlLink, const std::string&) {
    // The id comes from a downloaded list: it must not be able to shape the link.
    if (!IsPackageId(urlLink)) {
        engine::Log::Error("QVHouseAdInterface: not opening a store page for a malformed package id");
        return;
    }
    engine::Application::OpenURL("market://details?id=" + engine::UrlEscape(urlLink));
}

void QVHouseAdInterface::OpenMoreGamesPage() {
    std::string host = engine::Settings::Get(StoreWebHostSetting);
    std::string developer = engine::Settings::Get(DeveloperSetting);
    if (host.empty() || developer.empty()) {
        engine::Log::Warning("QVHouseAdInterface: the publisher's store page is not configured");
        return;
    }
    engine::Application::OpenURL("https://" + host + "/store/apps/developer?id=" + engine::UrlEscape(developer));
}

void QVHouseAd::AdvertPressed() const {
    QVHouseAdInterface::OpenHouseAdUrl(adURL);
}
