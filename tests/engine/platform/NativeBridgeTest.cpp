/*
 * Checks how NativeBridge answers questions about installed packages, the SDK level and the
 * current activity, which it draws from settings, scripted values and defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/platform/NativeBridge.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Empties both settings on reset, so that values written by one test do not decide another's
// answers. The default level expected below depends on this.
TEST_RESET_HOOK(ResetNativeSettings) {
    Settings::Set("native.installed_packages", "");
    Settings::Set("native.sdk_level", "");
}

TEST(NativeBridgeTest, InstalledPackagesFromSettingAndScript) {
    Settings::Set("native.installed_packages", "com.a.one, com.b.two");
    auto& s = NativeBridge::StandIn();
    s.SetInstalled("com.c.three", true);
    // A scripted value outranks the setting, which lists this package as installed.
    s.SetInstalled("com.b.two", false);
    struct Case {
        const char* id;
        bool installed;
    };
    // "com.a" begins a listed name but is not one, so matching must be on the whole id.
    for (const Case& c : {Case{"com.a.one", true}, Case{"com.b.two", false}, Case{"com.c.three", true},
                          Case{"com.a", false}, Case{"", false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(NativeBridge::Get().IsPackageInstalled(c.id), c.installed);
    }
    // While unavailable, even a listed package reads as not installed.
    s.SetUnavailable(true);
    EXPECT_FALSE(NativeBridge::Get().IsPackageInstalled("com.a.one"));
    EXPECT_EQ(NativeBridge::Get().CurrentActivityName(), "");
}

TEST(NativeBridgeTest, SdkLevelAndActivity) {
    auto& s = NativeBridge::StandIn();
    EXPECT_EQ(s.SdkLevel(), 30);
    Settings::Set("native.sdk_level", "22");
    EXPECT_EQ(s.SdkLevel(), 22);
    // Text that is no number falls back to the default of 30 rather than to the 22 read before.
    Settings::Set("native.sdk_level", "junk");
    EXPECT_EQ(s.SdkLevel(), 30);
    s.SetSdkLevel(23);
    EXPECT_EQ(s.SdkLevel(), 23);
    EXPECT_FALSE(s.CurrentActivityName().empty());
}

}  // namespace
