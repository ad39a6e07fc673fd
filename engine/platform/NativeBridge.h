#pragma once
// Questions the game asks the device's system: is another app installed, which system
// SDK level runs, which activity hosts the game.
#include <memory>
#include <set>
#include <string>

namespace engine {

class NativeBridgeStandIn;

class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // False for an empty id and whenever the system cannot answer.
    virtual bool IsPackageInstalled(const std::string& packageId) const = 0;
    virtual int SdkLevel() const = 0;
    // Empty when there is none.
    virtual std::string CurrentActivityName() const = 0;

    static NativeBridge& Get();
    static void SetBackend(std::unique_ptr<NativeBridge> backend);
    static NativeBridgeStandIn& StandIn();
};

// Local stand-in. Installed packages: the comma-separated setting
// "native.installed_packages" plus SetInstalled; SDK level: "native.sdk_level" (30).
class NativeBridgeStandIn : public NativeBridge {
public:
    bool IsPackageInstalled(const std::string& packageId) const override;
    int SdkLevel() const override;
    std::string CurrentActivityName() const override;

    void SetInstalled(const std::string& packageId, bool installed);
    void SetSdkLevel(int level) { sdkLevel_ = level; }
    // Every system query fails (reads as not installed, no activity).
    void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }
    void Reset();

private:
    std::set<std::string> installed_;
    std::set<std::string> removed_;
    int sdkLevel_ = 0;  // 0: from the setting
    bool unavailable_ = false;
};

}  // namespace engine
