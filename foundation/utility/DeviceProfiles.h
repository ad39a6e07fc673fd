#pragma once
// Known device models with the screen density to use instead of the one the
// device reports, and whether the model is high end or needs its frame rate
// throttled. The current device is matched by its exact model text.
#include <string>
#include <vector>

class DeviceProfiles {
public:
    struct Device {
        std::string Name;
        float DPI = 0.0f;
        bool IsDeviceHighEnd = false;
        bool ThrottleLowFrameRate = false;

        Device(std::string name, float dpi) : Name(std::move(name)), DPI(dpi) {}
        Device(std::string name, float dpi, bool highEnd) : Device(std::move(name), dpi) {
            IsDeviceHighEnd = highEnd;
        }
        Device(std::string name, float dpi, bool highEnd, bool throttleFPS)
            : Device(std::move(name), dpi, highEnd) {
            ThrottleLowFrameRate = throttleFPS;
        }
    };

    static const std::vector<Device> Profiles;

    // False for a device not in the table.
    static bool IsCurrentDeviceHighEnd();
    static bool IsCurrentDeviceRequiringFPSThrottle();
    // The table's density, or the screen's own for a device not in the table.
    static float GetDeviceDPI();
};
