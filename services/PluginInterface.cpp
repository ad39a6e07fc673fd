/*
 * Hands out the platform services and answers lookups in the key file. A service is kept in a
 * file-level reference; its accessor returns the live one or creates a new object for it, then
 * names the object and makes it survive scene loads. The key file is parsed on the first lookup
 * into one shared store, and later lookups walk that tree. Reset drops both kinds of state.
 */
#include "services/PluginInterface.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "services/AdmoraAds.h"
#include "services/IAPPurchaser.h"
#include "services/InternetConnectionHandler.h"
#include "services/NativeManager.h"
#include "services/NotificationsManager.h"
#include "services/QVConsentForm.h"
#include "services/QVHouseAdManager.h"
#include "services/VendraAdsManager.h"

namespace {
// The check follows the implicit noexcept move of nlohmann::json into the library's internals.
struct KeyStore {  // NOLINT(bugprone-exception-escape)
    nlohmann::json keys;
    // Set even when loading fails, so a missing or broken file is not read again at each lookup.
    bool loaded = false;
    int loads = 0;
};
// A function-local static is built on first use, so a lookup made during static initialisation
// still finds it constructed.
KeyStore& Keys() {
    static KeyStore k;
    return k;
}

engine::Ref<PluginInterface::AdmoraAds> s_Admora;
engine::Ref<PluginInterface::QVHouseAdManager> s_HouseAds;
engine::Ref<PluginInterface::VendraAdsManager> s_Vendra;
engine::Ref<PluginInterface::NativeManager> s_Native;
engine::Ref<PluginInterface::IAPPurchaser> s_Purchaser;

// Returns the stored service, or makes a new object for it; created says which.
template <class T, class Made = T>
T* Obtain(engine::Ref<T>& ref, const char* name, bool& created) {
    created = false;
    // A service whose object is already marked for destruction counts as gone, and a fresh one
    // replaces it.
    if (T* existing = ref.get(); existing && !existing->sceneObject()->pendingDestroy()) return existing;
    auto* obj = engine::SceneObject::Create(name);
    // Made may be a class derived from T: the object gets the platform's variant while callers see
    // the base type.
    T* service = obj->template AddComponent<Made>();
    ref = engine::Ref<T>(service);
    created = true;
    return service;
}

void NameAndKeep(engine::Component* c, const char* name) {
    c->sceneObject()->setName(name);
    engine::World::DontDestroyOnLoad(c->sceneObject());
}
}  // namespace

void PluginInterface::LoadKeys() {
    auto& store = Keys();
    store.loaded = true;
    ++store.loads;
    // Starting from an empty object makes lookups after a failure find nothing rather than fail.
    store.keys = nlohmann::json::object();
    auto text = engine::Resources::Load<engine::TextAsset>("Keys");
    if (!text) {
        engine::Log::Error("PluginInterface: key file \"Keys\" not found");
        return;
    }
    auto parsed = nlohmann::json::parse(text->text(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Error("PluginInterface: key file \"Keys\" is not a JSON object");
        return;
    }
    store.keys = std::move(parsed);
}

int PluginInterface::KeyLoadCount() {
    return Keys().loads;
}

namespace {
// The node at a "/"-joined path of the key file, or none.
const nlohmann::json* KeyNode(const std::string& path) {
    // The returned pointer leads into the shared store, so it holds only until the next LoadKeys
    // or Reset; the public getters copy the value out.
    if (!Keys().loaded) PluginInterface::LoadKeys();
    const nlohmann::json* node = &Keys().keys;
    size_t start = 0;
    // For "BaseLibrary/AndroidPackage" the parts are characters 0 to 10 and 12 to 25; start then
    // becomes 27, past the size of 26, and the walk ends. Because of the <=, an empty path or a
    // trailing slash looks up a member with an empty name.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        // Only objects can be stepped into; a path cannot index an array.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        start = end + 1;
    }
    return node;
}
}  // namespace

PluginInterface* PluginInterface::Instance() {
    static PluginInterface variant;
    return &variant;
}

std::optional<nlohmann::json> PluginInterface::GetArray(const std::string& path) {
    const nlohmann::json* node = KeyNode(path);
    if (!node || !node->is_array()) return std::nullopt;
    return *node;
}

std::optional<std::string> PluginInterface::GetKey(const std::string& path) {
    const nlohmann::json* node = KeyNode(path);
    if (!node) return std::nullopt;
    // Text comes back without quotes and null counts as missing. Other values are written as JSON,
    // so 5 gives "5" and true gives "true".
    if (node->is_string()) return node->get<std::string>();
    if (node->is_null()) return std::nullopt;
    return node->dump();
}

std::string PluginInterface::GetPackageName() {
    return GetKey("BaseLibrary/AndroidPackage").value_or("");
}

PluginInterface::AdmoraAds* PluginInterface::AdmoraAdsInstance() {
    bool created;
    auto* ads = Obtain(s_Admora, "AdmoraAdManager", created);
    // Runs on each call, so the name and the survival across scenes are applied again to an
    // existing service; the house-ad and native accessors do it only for a new one.
    NameAndKeep(ads, "AdmoraAdManager");
    return ads;
}

PluginInterface::QVHouseAdManager* PluginInterface::HouseAdInstance() {
    bool created;
    auto* manager = Obtain(s_HouseAds, "QVHouseAdManager", created);
    if (created) NameAndKeep(manager, "QVHouseAdManager");
    return manager;
}

PluginInterface::VendraAdsManager* PluginInterface::VendraAdsInstance() {
    bool created;
    auto* manager = Obtain(s_Vendra, "QVVendraManager", created);
    NameAndKeep(manager, "QVVendraManager");
    // Called on each access, not just after creation, so Create has to cope with being repeated.
    manager->Create();
    return manager;
}

PluginInterface::NativeManager* PluginInterface::NativeInstance() {
    bool created;
    // The Android variant is what gets added, though the reference and the callers know it as
    // NativeManager.
    auto* manager = Obtain<NativeManager, NativeManagerAndroid>(s_Native, "QVNativeManager", created);
    if (created) NameAndKeep(manager, "QVNativeManager");
    return manager;
}

PluginInterface::IAPPurchaser* PluginInterface::PurchaserInstance() {
    bool created;
    auto* purchaser = Obtain(s_Purchaser, "IAPManager", created);
    NameAndKeep(purchaser, "IAPManager");
    return purchaser;
}

// For callers that must not bring the service to life just by asking, such as during shutdown of a
// scene.
PluginInterface::AdmoraAds* PluginInterface::ExistingAdmoraAds() {
    AdmoraAds* ads = s_Admora.get();
    return ads && !ads->sceneObject()->pendingDestroy() ? ads : nullptr;
}

PluginInterface::VendraAdsManager* PluginInterface::ExistingVendraAds() {
    VendraAdsManager* videos = s_Vendra.get();
    return videos && !videos->sceneObject()->pendingDestroy() ? videos : nullptr;
}

void PluginInterface::Reset() {
    // Also clears the loaded mark and the load count, so the next lookup parses the file again.
    Keys() = KeyStore{};
    // Only the references are dropped; nothing here asks the world to destroy the service objects.
    s_Admora.reset();
    s_HouseAds.reset();
    s_Vendra.reset();
    s_Native.reset();
    s_Purchaser.reset();
    IAPPurchaser::ResetStatics();
    AdmoraAds::AdsCreated = false;
    VendraAdsManager::ResetStatics();
    QVConsentForm::ResetStatics();
    QVPlugins::NotificationsManager::ResetStatics();
    InternetConnectionHandler::ResetForTests();
    QVHouseAdSlot::ResetRotation();
}
