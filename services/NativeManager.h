#pragma once
// Native services of the device: whether the player rated the game in this process,
// the store calls, and whether another app is installed.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "services/PluginInterface.h"

class PluginInterface::NativeManager : public engine::Behaviour {
public:
    // The player chose five stars in the rating prompt during this process; never saved.
    bool hasRated = false;

    using LocalTime = std::chrono::system_clock::time_point;
    // The system's notification and store calls; the base does nothing.
    virtual void RequestNotificationPermission() {}
    virtual void CancelNotifications() {}
    virtual void SetNotification(int /*id*/, LocalTime /*when*/, const std::string& /*title*/,
                                 const std::string& /*contents*/) {}
    virtual void OpenStoreToApp(const std::string& /*app*/) {}
    virtual void OpenStoreToRate() {}
    virtual void SetNotificationRepeating(int /*id*/, LocalTime /*when*/, int /*hoursRepeat*/,
                                          const std::string& /*title*/, const std::string& /*content*/) {}
};

// The device side of the store calls: opens the store's page of a package.
class NativeStoreBridge {
public:
    virtual ~NativeStoreBridge() = default;
    virtual void openStoreToRate() = 0;
    virtual void openStoreToApp(const std::string& appLink) = 0;
};

class PluginInterface::NativeManagerAndroid : public PluginInterface::NativeManager {
public:
    // The device-side manager; without one the store calls open nothing.
    std::shared_ptr<NativeStoreBridge> nativeManager;

    void CancelNotifications() override {}
    void SetNotification(int, LocalTime, const std::string&, const std::string&) override {}
    void SetNotificationRepeating(int, LocalTime, int, const std::string&, const std::string&) override {}
    void OpenStoreToRate() override;
    void OpenStoreToApp(const std::string& appLink) override;

    // Seconds from 1970-01-01 00:00:00 UTC to the given time.
    static double GetTime(LocalTime when);

protected:
    void Awake() override;
};

class PluginInterface::OXCheckInstalledPackages : public engine::Behaviour {
public:
    // Whether the package has a launcher entry on the device; every failure reads false.
    static bool CheckInstalledPackage(const std::string& bundleID);
};
