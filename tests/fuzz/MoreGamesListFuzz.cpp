// Fuzz target for the more-games list: any text in the list's cache file is read as the page
// reads it at start, set up into entry objects (two columns of the page's layout) with their
// cached pictures looked up by file name. Nothing may crash, hang or read outside the folder.
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIItems.h"
#include "services/OstrelMoreGamesLayout.h"
#include "services/OstrelMoreGamesManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitGame();
    fuzz::WriteDataFile("HouseAds/moreGames.json", fuzz::Text(data, size));
    auto* obj = engine::SceneObject::Create("OstrelMoreGamesManager");
    auto* panel = engine::SceneObject::Create("OstrelMoreGamesManagerPanel", obj->transform());
    panel->AddComponent<engine::UIPanel>();
    auto* page = obj->AddComponent<OstrelMoreGamesManager>();
    page->Panel = panel;
    services::BuildOstrelMoreGamesLayout(*page);
    page->GetMoreGames(false);
    page->ScrollDown();
    page->ScrollUp();
    engine::DestroyImmediate(obj);
    return 0;
}
