// Fuzz target for the house-advert list: any text in the list's cache file is read as the
// manager reads it at start (the list, then each advert's cached picture by its file name),
// and the slots are built from it. Nothing may crash, hang or touch a file outside the
// house-ad folder.
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "services/QVHouseAdManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitGame();
    fuzz::WriteDataFile("HouseAds/advertCache.xml", fuzz::Text(data, size));
    auto* obj = engine::SceneObject::Create("QVHouseAdManager");
    auto* manager = obj->AddComponent<PluginInterface::QVHouseAdManager>();
    manager->LoadXmlFromCache();
    for (const char* slot : {"ENDOFLEVEL", "INTERSTITIAL", "VIDEOHOUSEAD", ""})
        for (AdvertType type : {AdvertType::Small, AdvertType::FullScreen, AdvertType::Inactive})
            manager->GetAdFromSlot(slot, type);
    engine::DestroyImmediate(obj);
    return 0;
}
