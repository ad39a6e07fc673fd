/*
 * Builds the store page and returns it with its widgets stored in the page's fields; prices are
 * left blank and no click handlers are attached here. PackRow makes one row of the list and hands
 * back two things: the button as its result and the price label through a reference.
 * BuildMenuPurchases stacks those rows in a scroll area by stepping a running y, then adds the
 * arrows, the notice, the message box and the bottom bar.
 */
#include "menus/layout/MenuPurchasesLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "menus/MenuPurchases.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// One pack row: a button across the list with the pack's name, its currency and the price.
engine::UIButton* PackRow(engine::SceneObject* content, const std::string& name, const std::string& packName,
                          const char* icon, float y, engine::UILabel*& price) {
    // The icon and labels below hang off the button's own object, so they move with it when the
    // list scrolls.
    auto* button = Button(content, name, "panel_light", Vector3(0.0f, y, 0.0f), Vector2(5.2f, 0.8f));
    auto* obj = button->sceneObject();
    // A null icon skips the picture; the name keeps its place either way.
    if (icon) Sprite(obj, "Icon", icon, Vector3(-2.2f, 0.0f, -0.01f), Vector2(0.55f))->depth = 1;
    Label(obj, "Name", packName, Vector3(-1.75f, 0.0f, -0.01f), 0.28f, Ink(), engine::UITextAlignment::Left)
        ->depth = 1;
    // price refers to the caller's pointer, so this fills a slot such as page->coinTxt[0]. The
    // text is right-aligned at x 2.3, so longer prices grow left, away from the row's edge at 2.6.
    price = Label(obj, name + "Price", "", Vector3(2.3f, 0.0f, -0.01f), 0.3f, Ink(),
                  engine::UITextAlignment::Right);
    price->depth = 1;
    return button;
}
}  // namespace

MenuPurchases* BuildMenuPurchases(engine::SceneObject* root, MenuTopBar* bar) {
    auto* page = Menu<MenuPurchases>(root, "MenuPurchases", bar, engine::UIDepth::Menus);
    page->showTopBar = true;
    page->showPlusButtons = false;
    page->mainPanel = Object(page->Panel, "MainPanel", Vector3(0.0f, 0.45f, 0.0f));
    Sprite(page->mainPanel, "Background", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(6.0f, 6.9f));
    page->title = Label(page->mainPanel, "title", "GET COINS", Vector3(0.0f, 3.0f, 0.0f), 0.5f);

    page->hasInternet = Object(page->mainPanel, "hasInternet");
    auto* area = Object(page->hasInternet, "scroll", Vector3(0.0f, -0.35f, 0.0f));
    // The rect and the collider get the same 5.4 by 5.6 size; change them together, or the two
    // areas stop matching.
    area->AddComponent<engine::UIRect>()->setSizeDelta(Vector2(5.4f, 5.6f));
    area->AddComponent<engine::UICollider>()->size = Vector2(5.4f, 5.6f);
    page->scroll = area->AddComponent<engine::UIScrollArea>();
    // The area reaches 2.8 above its centre. The first row is centred at 2.35 and is 0.8 tall, so
    // its top lands at 2.75, just inside.
    auto* content = Object(area, "Content", Vector3(0.0f, 2.35f, -0.01f));
    page->scroll->content = engine::Ref<engine::SceneObject>(content);
    static const char* kCoinNames[6] = {"Small Coins",  "Pile of Coins",  "Large Pile of Coins",
                                        "Bag of Coins", "Chest of Coins", "Pot of Gold"};
    static const char* kGemNames[4] = {"Small Gems", "Pile of Gems", "Bag of Gems", "Chest of Gems"};
    // y runs on through both loops: coin rows sit at 0 to -4.6, gem rows at -5.52 to -8.28 and the
    // resource row at -9.2. The step of 0.92 leaves a gap of 0.12 between rows 0.8 tall.
    float y = 0.0f;
    for (int i = 0; i < 6; ++i, y -= 0.92f)
        page->coinBtn[i] = PackRow(content, "coinBtn" + std::to_string(i + 1), kCoinNames[i], "fennic_coin",
                                   y, page->coinTxt[i]);
    for (int i = 0; i < 4; ++i, y -= 0.92f)
        page->gemBtn[i] = PackRow(content, "gemBtn" + std::to_string(i + 1), kGemNames[i], "fennic_gem", y,
                                  page->gemTxt[i]);
    page->resourceBtn = PackRow(content, "resourceBtn", "Resource Pack", "giftbox", y, page->resourceTxt);
    // Price labels carry the field names the page fills.
    for (int i = 0; i < 6; ++i) page->coinTxt[i]->sceneObject()->setName("coinTxt" + std::to_string(i + 1));
    for (int i = 0; i < 4; ++i) page->gemTxt[i]->sceneObject()->setName("gemTxt" + std::to_string(i + 1));
    page->resourceTxt->sceneObject()->setName("resourceTxt");

    page->UpArrow = Button(page->mainPanel, "UpArrow", "btn_blue", Vector3(2.62f, 2.25f, -0.02f),
                           Vector2(0.55f), "^", 0.3f);
    page->DownArrow = Button(page->mainPanel, "DownArrow", "btn_blue", Vector3(2.62f, -2.95f, -0.02f),
                             Vector2(0.55f), "v", 0.3f);
    page->noInternet = Object(page->mainPanel, "noInternet");
    auto* notice =
        Label(page->noInternet, "Notice", "The store cannot be reached right now. Please try again later.",
              Vector3(0.0f, 0.3f, 0.0f), 0.32f);
    notice->maxWidth = 5.0f;
    // The notice lies over the same panel as the list under hasInternet, so it starts hidden.
    page->noInternet->SetActive(false);

    page->messageBox = Object(page->Panel, "messageBox", Vector3(0.0f, 0.0f, -0.1f));
    Sprite(page->messageBox, "Background", "panel_light", Vector3(0.0f, 0.0f, 0.01f), Vector2(4.6f, 2.2f));
    page->messageBox->SetActive(false);

    page->bottomPanel = Object(page->Panel, "BottomPanel", Vector3(0.0f, -3.85f, 0.0f));
    const Vector2 nav(1.45f, 0.62f);
    page->Back = Button(page->bottomPanel, "Back", "btn_back", Vector3(-2.3f, 0.35f, 0.0f), nav);
    page->Characters =
        Button(page->bottomPanel, "Characters", "btn_blue", Vector3(-0.77f, 0.35f, 0.0f), nav, "Cats", 0.26f);
    page->Shop =
        Button(page->bottomPanel, "Shop", "btn_blue", Vector3(0.77f, 0.35f, 0.0f), nav, "Shop", 0.26f);
    page->Free =
        Button(page->bottomPanel, "Free", "btn_green", Vector3(2.3f, 0.35f, 0.0f), nav, "Free", 0.26f);
    // The second row is tightly packed: the two video buttons span -2.55 to -0.55 and -0.45 to
    // 1.55, and Restore starts at 1.575. Widening one means moving its neighbours.
    page->freeCoinsButton = Button(page->bottomPanel, "freeCoinsButton", "btn_green",
                                   Vector3(-1.55f, -0.4f, 0.0f), Vector2(2.0f, 0.62f), "Video: +1000", 0.24f);
    page->freeGemButton = Button(page->bottomPanel, "freeGemButton", "btn_green", Vector3(0.55f, -0.4f, 0.0f),
                                 Vector2(2.0f, 0.62f), "Video: +1 gem", 0.24f);
    page->restoreBtn = Button(page->bottomPanel, "restoreBtn", "btn_blue", Vector3(2.3f, -0.4f, 0.0f), nav,
                              "Restore", 0.22f);
    return page;
}

}  // namespace menus::layout
