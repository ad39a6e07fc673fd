/*
 * Passes store calls on to a device-side bridge object when one is set, and answers time and
 * installed-package queries from static methods that need no instance.
 */
#include "services/NativeManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"

void PluginInterface::NativeManagerAndroid::Awake() {
    engine::Log::Info("QV game services awake");
    (void)engine::NativeBridge::Get().CurrentActivityName();  // read, not kept
}

void PluginInterface::NativeManagerAndroid::OpenStoreToRate() {
    engine::Log::Info("RATED");
    if (nativeManager) nativeManager->openStoreToRate();
    // Set even when no bridge is present, so the flag records the request and not that a store
    // page opened.
    hasRated = true;
}

void PluginInterface::NativeManagerAndroid::OpenStoreToApp(const std::string& appLink) {
    if (nativeManager) nativeManager->openStoreToApp(appLink);
}

// Fractions are kept: 1.5 s past midnight UTC on 2 January 1970 gives 86401.5.
double PluginInterface::NativeManagerAndroid::GetTime(LocalTime when) {
    // A time point is an instant already; its distance from the epoch is the UTC count.
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}

bool PluginInterface::OXCheckInstalledPackages::CheckInstalledPackage(const std::string& bundleID) {
    auto& bridge = engine::NativeBridge::Get();
    if (bundleID.empty() || bridge.CurrentActivityName().empty()) return false;
    return bridge.IsPackageInstalled(bundleID);
}
