/*
 * Builds the page's widgets in code and hands them over by writing pointers into the manager's
 * public fields. It has to run before the manager's Start, which hooks up the buttons and starts
 * the routine that later clones the two templates under adParent. The templates carry a renderer
 * but no advert; the manager's SetUp gives each clone its own.
 */
#include "services/OstrelMoreGamesLayout.h"

#include <string>

#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidgets.h"
#include "menus/layout/UILayout.h"
#include "services/OstrelMoreGamesManager.h"

namespace services {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
namespace layout = menus::layout;

// One entry: a card with the game's picture; a tap opens its store page. Entry positions
// step by 6 in the parent's units, so a card is 5 across.
SceneObject* EntryTemplate(const std::string& name, bool isNew) {
    auto* entry = SceneObject::CreateTemplate(name);
    auto* card = entry->AddComponent<engine::UISprite>();
    card->setSpriteSet(layout::kMenuSet);
    card->setSpriteName("panel_light");
    card->size = Vector2(5.0f, 5.0f);
    entry->AddComponent<engine::UICollider>();
    entry->AddComponent<engine::UIButton>();
    // The renderer looks this widget up by type among the entry's children, so a second raw image
    // on the card could receive the picture instead.
    auto* picture =
        layout::Object(entry, "Picture", Vector3(0.0f, 0.0f, -0.01f))->AddComponent<engine::UIRawImage>();
    picture->size = Vector2(4.4f, 4.4f);
    if (isNew) {
        // Depth falls from picture (-0.01) to badge (-0.02) to text (-0.03), which keeps the text
        // over the badge and the badge over the picture.
        layout::Sprite(entry, "NewBadge", "btn_red", Vector3(1.6f, 2.2f, -0.02f), Vector2(1.8f, 0.8f));
        layout::Label(entry, "NewBadgeLabel", "NEW", Vector3(1.6f, 2.2f, -0.03f), 0.5f, layout::Paper());
    }
    entry->AddComponent<OstrelMoreGamesRenderer>();
    return entry;
}

}  // namespace

void BuildOstrelMoreGamesLayout(OstrelMoreGamesManager& page) {
    SceneObject* panel = page.Panel;
    // Without a panel nothing is built and the page's pointers stay as they were; the manager
    // checks them before use.
    if (!panel) return;
    layout::Sprite(panel, "Background", "panel_dark", Vector3(0.0f, 0.0f, 0.02f),
                   Vector2(layout::kRight - layout::kLeft, layout::kTop - layout::kBottom));
    layout::Label(panel, "Title", "More Games", Vector3(0.0f, 4.2f, 0.0f), 0.56f, layout::Paper());
    page.Back = layout::Button(panel, "Back", "btn_back", Vector3(-2.55f, 4.2f, 0.0f), Vector2(0.8f, 0.8f));
    page.UpArrow = layout::Button(panel, "UpArrow", "btn_blue", Vector3(2.55f, 4.2f, 0.0f),
                                  Vector2(0.8f, 0.8f), "Up", 0.26f);
    page.DownArrow = layout::Button(panel, "DownArrow", "btn_blue", Vector3(0.0f, -4.3f, 0.0f),
                                    Vector2(1.8f, 0.7f), "More", 0.3f);

    auto* area = layout::Object(panel, "Scroll", Vector3(0.0f, -0.05f, 0.0f));
    area->AddComponent<engine::UIRect>()->setSizeDelta(Vector2(6.2f, 7.6f));
    area->AddComponent<engine::UICollider>()->size = Vector2(6.2f, 7.6f);
    page.scroll = area->AddComponent<engine::UIScrollArea>();
    // Half size: the columns at x = -3 and 3 land 1.5 units either side of the middle.
    page.adParent = layout::Object(area, "AdParent", Vector3(0.0f, 0.3f, -0.01f));
    // SetUp puts the first row at y = 4, so its centre lands at 4 * 0.5 + 0.3 - 0.05 = 2.25 on the
    // panel, and rows 6 apart end up 3 apart.
    page.adParent->transform()->setLocalScale(Vector3(0.5f, 0.5f, 1.0f));
    page.scroll->content = engine::Ref<SceneObject>(page.adParent);

    page.houseAdPrefabNew = EntryTemplate("HouseAdNew", true);
    page.houseAdPrefab = EntryTemplate("HouseAd", false);
}

}  // namespace services
