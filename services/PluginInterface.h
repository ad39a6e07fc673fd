#pragma once
// The one static entry to the platform services. Each service lives as a component
// on a scene object of its own that survives scene loads, created on first use, so
// every scene reaches the same instance. Also reads the key file "Keys".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class PluginInterface {
public:
    class AdmoraAds;
    class QVHouseAdManager;
    class VendraAdsManager;
    class NativeManager;
    class IAPPurchaser;
    struct QVIAP;

    // The store products, filled once per process by the store page; the index is the
    // product number (0 to 5 coin packs, 6 to 9 gem packs, 10 the resource pack).
    static std::vector<QVIAP> products;
    class NativeManagerAndroid;
    class OXCheckInstalledPackages;

    // The platform variant of the bridge, made on first use. The phone builds derive their
    // own (with the helpers that call the phone's native code); a desktop build has none of
    // those, so its variant is the bridge itself. Nothing in the game calls it.
    static PluginInterface* Instance();

    // The value at a "/"-joined path of the key file, as text; none when any member
    // on the way is missing or the file is missing or not JSON.
    static std::optional<std::string> GetKey(const std::string& path);
    // The node at the path as a JSON array; none when it is missing or not an array.
    // Nothing in the game calls it.
    static std::optional<nlohmann::json> GetArray(const std::string& path);
    static std::string GetPackageName();
    // Parses the resource "Keys"; GetKey calls it while nothing is loaded.
    static void LoadKeys();
    // How many times the key file was parsed (tests check it is once).
    static int KeyLoadCount();

    static AdmoraAds* AdmoraAdsInstance();
    static QVHouseAdManager* HouseAdInstance();
    static VendraAdsManager* VendraAdsInstance();
    static NativeManager* NativeInstance();
    static IAPPurchaser* PurchaserInstance();
    // The service when it exists already; none otherwise (nothing is created).
    static AdmoraAds* ExistingAdmoraAds();
    static VendraAdsManager* ExistingVendraAds();

    // Forgets the parsed keys and every service's static state (tests).
    static void Reset();

private:
    PluginInterface() = default;
};
