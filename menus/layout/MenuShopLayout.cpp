/*
 * Builds the shop page and returns it with its widgets stored in the menu's fields. Row makes the
 * common background, and Booster and PowerUp each put a panel component on such a row and fill in
 * its pointers, using Text and BuyButton for the shared parts. BuildMenuShop places two boosters,
 * four power-ups and the gift box down one scrolling list, then adds the arrows and the bottom bar
 * outside it. Panel titles, descriptions and costs start empty, while the gift box gets its texts
 * here.
 */
#include "menus/layout/MenuShopLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "menus/ButtonComponents.h"
#include "menus/MenuShop.h"
#include "menus/ShopPowerUpPanel.h"
#include "menus/layout/UILayout.h"
#include "player/SaveData.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// Distance between row centres. Backgrounds are 1.38 tall, so 0.12 stays free between rows; a
// taller background needs a larger step.
constexpr float kRowStep = 1.5f;

// Returns the bare row object, not the background sprite, so callers can add their panel component
// and children to it.
SceneObject* Row(SceneObject* content, const std::string& name, float y) {
    auto* row = Object(content, name, Vector3(0.0f, y, 0.0f));
    Sprite(row, "Background", "panel_light", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.4f, 1.38f));
    return row;
}

// Puts a QVtk2dButton on the same object as the ordinary button and returns that component, which
// is what the panels keep in buyBtn.
QVtk2dButton* BuyButton(SceneObject* row) {
    auto* button =
        Button(row, "buyBtn", "btn_green", Vector3(2.05f, -0.3f, 0.0f), Vector2(1.05f, 0.56f), "BUY", 0.24f);
    return button->sceneObject()->AddComponent<QVtk2dButton>();
}

// An empty, left-aligned label whose text is set later through the pointer the panel keeps. Depth
// 1 matches the row icons, so it draws above the background.
engine::UILabel* Text(SceneObject* row, const std::string& name, Vector3 at, float size) {
    auto* label = Label(row, name, "", at, size, Ink(), engine::UITextAlignment::Left);
    label->depth = 1;
    return label;
}

// Both boosters start with the same shield icon and blank texts; the name only labels the row
// object. What tells the two apart must be set through the panel's fields.
ShopBoosterPanel* Booster(SceneObject* content, const std::string& name, float y) {
    auto* row = Row(content, name, y);
    auto* panel = row->AddComponent<ShopBoosterPanel>();
    panel->icon = Sprite(row, "icon", "shield", Vector3(-2.15f, 0.0f, -0.01f), Vector2(0.9f));
    panel->icon->depth = 1;
    panel->title = Text(row, "title", Vector3(-1.55f, 0.42f, -0.01f), 0.3f);
    panel->description = Text(row, "description", Vector3(-1.55f, 0.02f, -0.01f), 0.17f);
    panel->description->maxWidth = 3.0f;
    panel->amountTxt = Text(row, "amountTxt", Vector3(-1.55f, -0.45f, -0.01f), 0.22f);
    Sprite(row, "coin", "fennic_coin", Vector3(1.7f, 0.32f, -0.01f), Vector2(0.34f))->depth = 1;
    panel->costTxt = Text(row, "costTxt", Vector3(1.92f, 0.32f, -0.01f), 0.24f);
    panel->buyBtn = BuyButton(row);
    return panel;
}

// Like Booster, but with a second description line and a level bar in place of the amount. The
// title and description sit slightly higher to make room for them.
ShopPowerUpPanel* PowerUp(SceneObject* content, const std::string& name, float y) {
    auto* row = Row(content, name, y);
    auto* panel = row->AddComponent<ShopPowerUpPanel>();
    panel->icon = Sprite(row, "icon", "store_powerMagnet", Vector3(-2.15f, 0.0f, -0.01f), Vector2(0.9f));
    panel->icon->depth = 1;
    panel->title = Text(row, "title", Vector3(-1.55f, 0.47f, -0.01f), 0.28f);
    panel->description = Text(row, "description", Vector3(-1.55f, 0.12f, -0.01f), 0.17f);
    panel->description->maxWidth = 3.0f;
    panel->description2 = Text(row, "description2", Vector3(-1.55f, -0.22f, -0.01f), 0.18f);
    // One slot per level up to kTopLevel. Slots start at x -1.3 and step by 0.42, so the third is
    // at -0.46, and their width of 0.36 leaves gaps of 0.06.
    for (int i = 0; i < ShopPowerUpPanel::kTopLevel; ++i) {
        Sprite(row, "barBack" + std::to_string(i + 1), "bar_back", Vector3(-1.3f + 0.42f * i, -0.5f, -0.01f),
               Vector2(0.36f, 0.16f))
            ->depth = 1;
        // Lies exactly over its back at a higher depth, so where a segment is hidden the empty
        // slot shows through.
        auto* bar = Sprite(row, "bar" + std::to_string(i + 1), "bar_segment",
                           Vector3(-1.3f + 0.42f * i, -0.5f, -0.02f), Vector2(0.36f, 0.16f));
        bar->depth = 2;
        // Segments are added left to right, so bars[0] is the leftmost; code that fills the bar by
        // index depends on this order.
        panel->bars.push_back(bar);
    }
    // The coin's object is kept as well, so it can be switched on or off together with the cost
    // text.
    auto* coin = Sprite(row, "coin", "fennic_coin", Vector3(1.7f, 0.32f, -0.01f), Vector2(0.34f));
    coin->depth = 1;
    panel->coin = coin->sceneObject();
    panel->costTxt = Text(row, "costTxt", Vector3(1.92f, 0.32f, -0.01f), 0.24f);
    panel->buyBtn = BuyButton(row);
    return panel;
}
}  // namespace

MenuShop* BuildMenuShop(SceneObject* root, MenuTopBar* bar) {
    auto* shop = Menu<MenuShop>(root, "MenuShop", bar, engine::UIDepth::Menus);
    shop->showTopBar = true;
    shop->mainPanel = Object(shop->Panel, "MainPanel", Vector3(0.0f, 0.45f, 0.0f));
    Sprite(shop->mainPanel, "Background", "panel", Vector3(0.0f, 0.0f, 0.03f), Vector2(6.0f, 6.9f));
    shop->CoinAmount = Label(shop->mainPanel, "CoinAmount", "", Vector3(-1.4f, 3.05f, 0.0f), 0.3f);
    shop->GemAmount = Label(shop->mainPanel, "GemAmount", "", Vector3(1.4f, 3.05f, 0.0f), 0.3f);

    auto* area = Object(shop->mainPanel, "scroll", Vector3(0.0f, -0.3f, 0.0f));
    // Rect and collider share one size, 5.6 by 5.9; keep them equal when resizing the list.
    area->AddComponent<engine::UIRect>()->setSizeDelta(Vector2(5.6f, 5.9f));
    area->AddComponent<engine::UICollider>()->size = Vector2(5.6f, 5.9f);
    shop->scroll = area->AddComponent<engine::UIScrollArea>();
    auto* content = Object(area, "Content", Vector3(0.0f, 2.2f, -0.01f));
    shop->scroll->content = engine::Ref<SceneObject>(content);

    // The list's heading stays at the top of the view while the list scrolls up under it.
    auto* limit = Object(area, "yLimit", Vector3(0.0f, 2.7f, 0.0f));
    // The banner is a child of the scrolling content, while yLimit belongs to the fixed area.
    // Before any scrolling the banner stands at 2.2 + 0.5 = 2.7 in the area, exactly on the limit,
    // so it starts in its resting place.
    auto* banner = Object(content, "Banner", Vector3(0.0f, 0.5f, -0.05f));
    // Drawn over the rows, which scroll up under it.
    Box(banner, "Background", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.4f, 0.46f),
        engine::Color(0.95f, 0.6f, 0.2f, 1.0f))
        ->depth = 4;
    Label(banner, "Text", "POWER UPS", Vector3(0.0f, 0.0f, 0.0f), 0.3f, Paper())->depth = 5;
    banner->AddComponent<ShopBannerHeadLimit>()->yLimit = limit;

    // Each y -= kRowStep lowers y and passes on the new value, so the calls must stay in display
    // order. The rows land at -0.35, -1.85, -3.35 and so on, down to the gift box at -9.35.
    float y = -0.35f;
    shop->booster1 = Booster(content, "booster1", y);
    shop->booster2 = Booster(content, "booster2", y -= kRowStep);
    shop->powerUp1 = PowerUp(content, "powerUp1", y -= kRowStep);
    shop->powerUp2 = PowerUp(content, "powerUp2", y -= kRowStep);
    shop->powerUp3 = PowerUp(content, "powerUp3", y -= kRowStep);
    shop->powerUp4 = PowerUp(content, "powerUp4", y -= kRowStep);
    auto* gift = Row(content, "GiftBox", y -= kRowStep);
    Sprite(gift, "icon", "giftbox", Vector3(-2.15f, 0.0f, -0.01f), Vector2(0.9f))->depth = 1;
    Label(gift, "title", "GIFT BOX", Vector3(-1.55f, 0.4f, -0.01f), 0.3f, Ink(),
          engine::UITextAlignment::Left)
        ->depth = 1;
    // Starting at -1.55 with a width of 1.8, the text ends at 0.25, just short of the prizes
    // button's left edge at 0.325.
    auto* giftText = Label(gift, "description", "Open a box of prizes: coins, shields, head starts and more!",
                           Vector3(-1.55f, -0.15f, -0.01f), 0.17f, Ink(), engine::UITextAlignment::Left);
    giftText->depth = 1;
    giftText->maxWidth = 1.8f;  // wrapped left of the prizes button
    Sprite(gift, "coin", "fennic_coin", Vector3(1.7f, 0.32f, -0.01f), Vector2(0.34f))->depth = 1;
    // The price is read from SaveData once, while the page is built; unlike the panels' cost
    // labels, no pointer to this one is kept.
    Label(gift, "costTxt", std::to_string(SaveData::GiftBoxCost), Vector3(1.92f, 0.32f, -0.01f), 0.24f, Ink(),
          engine::UITextAlignment::Left)
        ->depth = 1;
    // Same place and size as the rows' buy buttons, but a plain button without the QVtk2dButton
    // component.
    shop->PrizeBuyBtn = Button(gift, "PrizeBuyBtn", "btn_green", Vector3(2.05f, -0.3f, 0.0f),
                               Vector2(1.05f, 0.56f), "BUY", 0.24f);
    shop->PrizeViewBtn = Button(gift, "PrizeViewBtn", "btn_blue", Vector3(0.85f, -0.3f, 0.0f),
                                Vector2(1.05f, 0.56f), "PRIZES", 0.2f);

    // Sits above the scroll area: the area's top is at 2.65 in the main panel and the arrow's
    // lower edge at 2.8, so it covers no row.
    shop->UpArrow = Button(shop->mainPanel, "UpArrow", "btn_blue", Vector3(2.7f, 3.05f, -0.04f),
                           Vector2(0.5f), "^", 0.3f);
    // Right of the rows' buy buttons, which it would otherwise cover at the foot of the list.
    shop->DownArrow = Button(shop->mainPanel, "DownArrow", "btn_blue", Vector3(2.85f, -3.05f, -0.04f),
                             Vector2(0.5f), "v", 0.3f);

    shop->bottomPanel = Object(shop->Panel, "BottomPanel", Vector3(0.0f, -3.85f, 0.0f));
    const Vector2 nav(1.45f, 0.62f);
    shop->Back = Button(shop->bottomPanel, "Back", "btn_back", Vector3(-2.3f, 0.35f, 0.0f), nav);
    shop->Characters =
        Button(shop->bottomPanel, "Characters", "btn_blue", Vector3(-0.77f, 0.35f, 0.0f), nav, "Cats", 0.26f);
    shop->MoreCoins =
        Button(shop->bottomPanel, "MoreCoins", "btn_green", Vector3(0.77f, 0.35f, 0.0f), nav, "Store", 0.26f);
    shop->FreeCoins =
        Button(shop->bottomPanel, "FreeCoins", "btn_green", Vector3(2.3f, 0.35f, 0.0f), nav, "Free", 0.26f);
    // With no restore button here, the two video buttons are centred, spanning -2.1 to -0.1 and
    // 0.1 to 2.1.
    shop->freeCoinsButton = Button(shop->bottomPanel, "freeCoinsButton", "btn_green",
                                   Vector3(-1.1f, -0.4f, 0.0f), Vector2(2.0f, 0.62f), "Video: +1000", 0.24f);
    shop->freeGemButton = Button(shop->bottomPanel, "freeGemButton", "btn_green", Vector3(1.1f, -0.4f, 0.0f),
                                 Vector2(2.0f, 0.62f), "Video: +1 gem", 0.24f);
    return shop;
}

}  // namespace menus::layout
