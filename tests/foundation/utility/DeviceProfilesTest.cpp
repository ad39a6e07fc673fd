/*
 * Feeds a table of device model names through the high-end, frame throttle and DPI lookups,
 * including names that are not listed and must fall back to the screen.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "foundation/utility/DeviceProfiles.h"

namespace {

TEST(DeviceProfilesTest, LooksTheModelUpExactlyAndFallsBackToTheScreen) {
    // No listed row expects 411, so that number can only come from the fallback.
    engine::Screen::SetDpi(411.0f);
    struct Case {
        const char* model;
        bool highEnd, throttle;
        float dpi;
    };
    // The 0 in the first row is a listed DPI and must come back as it is, not be replaced by the
    // screen's.
    const Case cases[] = {
        {"Macmini5,1", true, false, 0.0f},
        {"asus Nexus 7", true, false, 75.0f},
        {"Sony Ericsson ST25i", false, false, 282.622f},
        {"samsung GT-I9000", false, false, 235.3703f},
        {"motorola MotoA953", false, true, 144.0f},
        {"samsung GT-I9300", true, false, 200.0f},
        {"samsung GT-I9100", true, false, 300.0f},
        // not in the table: letter case and a trailing space count
        {"Samsung GT-I9300", false, false, 411.0f},
        {"samsung GT-I9300 ", false, false, 411.0f},
        {"", false, false, 411.0f},
    };
    for (const auto& c : cases) {
        // Each round overwrites the setting, so the lookups have to read the model again on each
        // call.
        engine::Settings::Set("device.model", c.model);
        EXPECT_EQ(DeviceProfiles::IsCurrentDeviceHighEnd(), c.highEnd) << c.model;
        EXPECT_EQ(DeviceProfiles::IsCurrentDeviceRequiringFPSThrottle(), c.throttle) << c.model;
        EXPECT_FLOAT_EQ(DeviceProfiles::GetDeviceDPI(), c.dpi) << c.model;
    }
}

}  // namespace
