#include "services/NativeManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/NativeBridge.h"

void PluginInterface::NativeManagerAndroid::Awake() {
    engine::Log::Info("QV game services awake");
    (void)engine::NativeBridge::Get().CurrentActivityName();  // read, not kept
}

void PluginInterface::NativeManagerAndroid::OpenStoreToRate() {
    engine::Log::Info("RATED");
    if (nativeManager) nativeManager->openStoreToRate();
    hasRated = true;
}

void PluginInterface::NativeManagerAndroid::OpenStoreToApp(const std::string& appLink) {
    if (nativeManager) nativeManager->openStoreToApp(appLink);
}

double PluginInterface::NativeManagerAndroid::GetTime(LocalTime when) {
    // A time point is an instant already; its distance from the epoch is the UTC count.
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}

bool PluginInterface::OXCheckInstalledPackages::CheckInstalledPackage(const std::string& bundleID) {
    auto& bridge = engine::NativeBridge::Get();
    if (bundleID.empty() || bridge.CurrentActivityName().empty()) return false;
    return bridge.IsPackageInstalled(bundleID);
}

namespace StoreLinks {

bool IsPackageId(const std::string& id) {
    // Two or more dot-separated segments, each a letter followed by letters, digits or "_".
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    size_t start = 0;
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string::npos) end = id.size();
        if (end == start) return false;
        auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (!isLetter(id[start])) return false;
        for (size_t i = start + 1; i < end; ++i) {
            char c = id[i];
            if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
        }
        ++segments;
        start = end + 1;
    }
    return segments >= 2;
}

std::optional<std::string> StorePageUrl(const std::string& link) {
    static const std::string kMarket = "market://details?id=";
    std::string id = link.rfind(kMarket, 0) == 0 ? link.substr(kMarket.size()) : link;
    if (!IsPackageId(id)) return std::nullopt;
    std::string page = engine::Settings::Get(StorePageSetting, "https://store.example.com/store/apps/details");
    if (page.rfind("https://", 0) != 0) return std::nullopt;
    return page + (page.find('?') == std::string::npos ? "?id=" : "&id=") + engine::UrlEscape(id);
}

bool Open(const std::string& link) {
    auto url = StorePageUrl(link);
    if (!url) {
        engine::Log::Warning("StoreLinks: not a store link of a package, or no https store page configured");
        return false;
    }
    engine::Application::OpenURL(*url);
    return true;
}

}  // namespace StoreLinks
