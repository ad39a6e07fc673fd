/*
 * Answers questions about the device from settings and values set in memory, unless a real backend
 * is installed. Values set by code come before the settings, and built-in defaults come last.
 */
#include "engine/platform/NativeBridge.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
std::unique_ptr<NativeBridge>& Backend() {
    static std::unique_ptr<NativeBridge> b;
    return b;
}

// Compares whole items after trimming spaces, so "a.b, c.d" contains "c.d" but not "c".
bool InSetting(const std::string& id) {
    std::string list = Settings::Get("native.installed_packages");
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (item == id) return true;
        // After the last item, end equals the size, so start passes it and the loop stops.
        start = end + 1;
    }
    return false;
}
}  // namespace

NativeBridge& NativeBridge::Get() {
    return Backend() ? *Backend() : StandIn();
}
void NativeBridge::SetBackend(std::unique_ptr<NativeBridge> backend) {
    Backend() = std::move(backend);
}
NativeBridgeStandIn& NativeBridge::StandIn() {
    static NativeBridgeStandIn s;
    return s;
}

bool NativeBridgeStandIn::IsPackageInstalled(const std::string& packageId) const {
    if (unavailable_ || packageId.empty()) return false;
    // Checked before the setting, so a package marked as removed reads as absent even when the
    // setting lists it.
    if (removed_.count(packageId)) return false;
    return installed_.count(packageId) > 0 || InSetting(packageId);
}

int NativeBridgeStandIn::SdkLevel() const {
    if (sdkLevel_ > 0) return sdkLevel_;
    std::string text = Settings::Get("native.sdk_level");
    int level = 0;
    // Text that does not parse or is not positive falls through to the default of 30.
    if (ParseWhole(text, level) && level > 0) return level;
    return 30;
}

std::string NativeBridgeStandIn::CurrentActivityName() const {
    if (unavailable_) return {};
    return Application::identifier() + ".MainActivity";
}

// An id is kept in at most one of the two sets, so the latest call decides.
void NativeBridgeStandIn::SetInstalled(const std::string& packageId, bool installed) {
    if (installed) {
        installed_.insert(packageId);
        removed_.erase(packageId);
    } else {
        installed_.erase(packageId);
        removed_.insert(packageId);
    }
}

void NativeBridgeStandIn::Reset() {
    installed_.clear();
    removed_.clear();
    sdkLevel_ = 0;
    unavailable_ = false;
}

}  // namespace engine
