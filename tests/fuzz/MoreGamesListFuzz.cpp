// Fuzz target for the more-games list: any text in the list's cache file is read as the page
// reads it at start and set up into entry objects (the page's own entry templates, two
// columns in a scroll area), their cached pictures looked up by file name. Nothing may crash,
// hang or read outside the folder.
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "services/OstrelMoreGamesLayout.h"
#include "services/OstrelMoreGamesManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// The page's layout, built once: its entry templates serve every input (a page made per input
// would leave its templates behind and load its sprites again each time).
OstrelMoreGamesManager& Layout() {
    static OstrelMoreGamesManager* page = [] {
        auto* obj = engine::SceneObject::Create("OstrelMoreGamesLayout");
        auto* panel = engine::SceneObject::Create("OstrelMoreGamesLayoutPanel", obj->transform());
        panel->AddComponent<engine::UIPanel>();
        auto* p = obj->AddComponent<OstrelMoreGamesManager>();
        p->Panel = panel;
        services::BuildOstrelMoreGamesLayout(*p);
        obj->SetActive(false);
        return p;
    }();
    return *page;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitGame();
    OstrelMoreGamesManager& layout = Layout();
    fuzz::WriteDataFile("HouseAds/moreGames.json", fuzz::Text(data, size));
    auto* obj = engine::SceneObject::Create("OstrelMoreGamesManager");
    auto* panel = engine::SceneObject::Create("OstrelMoreGamesManagerPanel", obj->transform());
    panel->AddComponent<engine::UIPanel>();
    auto* page = obj->AddComponent<OstrelMoreGamesManager>();
    page->Panel = panel;
    page->houseAdPrefab = layout.houseAdPrefab;
    page->houseAdPrefabNew = layout.houseAdPrefabNew;
    auto* area = engine::SceneObject::Create("Scroll", panel->transform());
    page->scroll = area->AddComponent<engine::UIScrollArea>();
    page->adParent = engine::SceneObject::Create("AdParent", area->transform());
    page->scroll->content = engine::Ref<engine::SceneObject>(page->adParent);
    page->GetMoreGames(false);
    page->ScrollDown();
    page->ScrollUp();
    engine::DestroyImmediate(obj);
    return 0;
}
