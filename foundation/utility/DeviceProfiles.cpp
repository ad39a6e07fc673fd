/*
 * Answers questions about the running device from a fixed table. Each query searches the table
 * again by model text, and a null result selects the fallback: false for the flags, the screen's
 * reported density for the DPI.
 */
#include "foundation/utility/DeviceProfiles.h"

#include "engine/core/Application.h"

const std::vector<DeviceProfiles::Device> DeviceProfiles::Profiles = {
    Device("Macmini5,1", 0.0f, true),
    Device("asus Nexus 7", 75.0f, true),
    Device("Sony Ericsson ST25i", 282.622f),
    Device("samsung GT-I9000", 235.3703f),
    Device("motorola MotoA953", 144.0f, false, true),
    Device("samsung GT-I9300", 200.0f, true),
    Device("samsung GT-I9100", 300.0f, true),
};

namespace {
const DeviceProfiles::Device* CurrentDevice() {
    // The first match wins, so a second entry with the same name would have no effect.
    for (const auto& device : DeviceProfiles::Profiles)
        if (device.Name == engine::Application::deviceModel()) return &device;
    return nullptr;
}
}  // namespace

bool DeviceProfiles::IsCurrentDeviceHighEnd() {
    const Device* d = CurrentDevice();
    return d && d->IsDeviceHighEnd;
}

bool DeviceProfiles::IsCurrentDeviceRequiringFPSThrottle() {
    const Device* d = CurrentDevice();
    return d && d->ThrottleLowFrameRate;
}

float DeviceProfiles::GetDeviceDPI() {
    const Device* d = CurrentDevice();
    return d ? d->DPI : engine::Screen::dpi();
}
