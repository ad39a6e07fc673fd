/*
 * Builds three separate pages around free rewards: the list of offers, the gem gift box and the
 * list of possible prizes. Each builder creates its menu, hangs a card under a holder object and
 * stores in the menu's fields the parts that change or take taps. The offers share one row helper,
 * and the one-time ones get a pair of markers on top. Only the gem gift has its click wired here;
 * the other buttons are handed over without handlers.
 */
#include "menus/layout/MenuFreeCoinGemLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/ButtonComponents.h"
#include "menus/MenuFreeCoinGem.h"
#include "menus/MenuPrizes.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// An offer row: a button with a caption and, for the one-time rewards, the two markers.
engine::UIButton* Offer(SceneObject* parent, const std::string& name, const std::string& caption,
                        const std::string& reward, const char* sprite, float y) {
    // The button is 5.0 wide, so the caption starts 0.25 inside its left edge. The reward ends at
    // x = 1.35, which keeps the right end free for the marker that Markers centres at 2.0. The
    // button alone is returned; the two texts stay fixed.
    auto* button = Button(parent, name, sprite, Vector3(0.0f, y, 0.0f), Vector2(5.0f, 0.95f));
    Label(button->sceneObject(), "Caption", caption, Vector3(-2.25f, 0.0f, -0.01f), 0.28f, Paper(),
          engine::UITextAlignment::Left)
        ->depth = 1;
    Label(button->sceneObject(), "Reward", reward, Vector3(1.35f, 0.0f, -0.01f), 0.28f, Paper(),
          engine::UITextAlignment::Right)
        ->depth = 1;
    return button;
}

// Fills the two references with objects that share one spot, so only one may be visible at a time.
// The row starts as unclaimed, with GET on and the tick off. The prefix keeps the names apart, as
// in facebookGet and twitterGet.
void Markers(SceneObject* button, SceneObject*& get, SceneObject*& complete, const std::string& prefix) {
    get = Label(button, prefix + "Get", "GET", Vector3(2.0f, 0.0f, -0.01f), 0.26f, Paper())->sceneObject();
    // The reference holds the scene object, not the label, so the label is fetched again to set
    // its depth.
    get->GetComponent<engine::UILabel>()->depth = 1;
    auto* tick = Sprite(button, prefix + "Complete", "tick", Vector3(2.0f, 0.0f, -0.01f), Vector2(0.55f));
    tick->depth = 1;
    complete = tick->sceneObject();
    complete->SetActive(false);
}
}  // namespace

MenuFreeCoinGem* BuildMenuFreeCoinGem(SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<MenuFreeCoinGem>(root, "MenuFreeCoinGem", bar, engine::UIDepth::Menus);
    menu->showTopBar = true;
    menu->mainPanel = Object(menu->Panel, "MainPanel", Vector3(0.0f, 0.6f, 0.0f));
    Sprite(menu->mainPanel, "Background", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(5.8f, 5.6f));
    Label(menu->mainPanel, "Title", "FREE COINS", Vector3(0.0f, 2.3f, 0.0f), 0.5f);
    // Rows step down by 1.15 from 1.2 to -2.25, which leaves 0.2 between buttons 0.95 high. The
    // last one ends at -2.725, just inside the card's lower edge at -2.8, so a fifth row would
    // need a taller card.
    menu->WatchVideoCoin =
        Offer(menu->mainPanel, "WatchVideoCoin", "Watch a video", "+1000", "btn_green", 1.2f);
    menu->WatchVideoGem =
        Offer(menu->mainPanel, "WatchVideoGem", "Watch a video", "+1 gem", "btn_green", 0.05f);
    menu->LikeFacebook = Offer(menu->mainPanel, "LikeFacebook", "Like us", "+1000", "btn_blue", -1.1f);
    Markers(menu->LikeFacebook->sceneObject(), menu->facebookGet, menu->facebookComplete, "facebook");
    menu->LikeTwitter = Offer(menu->mainPanel, "LikeTwitter", "Follow us", "+500", "btn_blue", -2.25f);
    Markers(menu->LikeTwitter->sceneObject(), menu->twitterGet, menu->twitterComplete, "twitter");

    menu->bottomPanel = Object(menu->Panel, "BottomPanel", Vector3(0.0f, -3.6f, 0.0f));
    // One size for the four buttons. They stand about 1.53 apart, so at 1.45 wide they nearly
    // touch, and a wider one would overlap its neighbour.
    const Vector2 nav(1.45f, 0.7f);
    menu->Home = Button(menu->bottomPanel, "Home", "btn_back", Vector3(-2.3f, 0.0f, 0.0f), nav);
    menu->Cats =
        Button(menu->bottomPanel, "Cats", "btn_blue", Vector3(-0.77f, 0.0f, 0.0f), nav, "Cats", 0.26f);
    menu->Shop =
        Button(menu->bottomPanel, "Shop", "btn_blue", Vector3(0.77f, 0.0f, 0.0f), nav, "Shop", 0.26f);
    menu->MoreCoins =
        Button(menu->bottomPanel, "MoreCoins", "btn_green", Vector3(2.3f, 0.0f, 0.0f), nav, "Store", 0.26f);
    return menu;
}

MenuFreeGemsInfoPanel* BuildMenuFreeGemsInfoPanel(SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<MenuFreeGemsInfoPanel>(root, "MenuFreeGemsInfoPanel", bar, engine::UIDepth::Menus);
    menu->showTopBar = true;
    menu->RequiresShadowBackground = true;
    menu->ScaleParent = Object(menu->Panel, "ScaleParent", Vector3(0.0f, 0.3f, 0.0f));
    Sprite(menu->ScaleParent, "Background", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.2f, 3.6f));
    Label(menu->ScaleParent, "Title", "FREE GEMS", Vector3(0.0f, 1.25f, 0.0f), 0.46f);
    auto* text = Label(menu->ScaleParent, "Text", "A gift of 5 gems to keep you running!",
                       Vector3(0.0f, 0.35f, 0.0f), 0.3f);
    // Wraps the line inside the 5.2 wide card, with 0.3 to spare on each side.
    text->maxWidth = 4.6f;
    auto* button = Button(menu->ScaleParent, "ButtonGetFreeGems", "btn_green", Vector3(0.0f, -0.95f, 0.0f),
                          Vector2(2.6f, 0.85f), "GET 5 GEMS", 0.3f);
    // The menu keeps the event handler, not the button, so code that reacts to the gift subscribes
    // to the handler.
    menu->ButtonGetFreeGems = button->sceneObject()->AddComponent<ButtonEventHandler>();
    auto* handler = menu->ButtonGetFreeGems;
    // Passes the button's click on to the handler; without this line the handler would never hear
    // a tap. The lambda holds a raw pointer, and both components sit on the same scene object, so
    // they share its lifetime.
    button->onClick.Add([handler] { handler->OnClick(); }, handler);
    return menu;
}

MenuPrizes* BuildMenuPrizes(SceneObject* root, MenuTopBar* bar) {
    auto* page = Menu<MenuPrizes>(root, "MenuPrizes", bar, engine::UIDepth::Menus);
    page->showTopBar = true;
    page->mainPanel = Object(page->Panel, "MainPanel", Vector3(0.0f, 0.2f, 0.0f));
    Sprite(page->mainPanel, "Background", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(5.8f, 7.2f));
    Label(page->mainPanel, "Title", "PRIZES", Vector3(0.0f, 3.1f, 0.0f), 0.5f);
    Sprite(page->mainPanel, "Box", "giftbox", Vector3(0.0f, 2.0f, 0.0f), Vector2(1.4f));
    struct Prize {
        const char* sprite;
        const char* text;
    };
    // The table's order is the order on the page. Five rows land at y = 0.8, 0, -0.8, -1.6 and
    // -2.4; a sixth would fall at -3.2, level with the back button, so adding one means a smaller
    // step. The amounts are plain text and must be kept in line with the real prizes by hand.
    static const Prize kPrizes[] = {{"fennic_coin", "Coins: 500, 5000 or the jackpot of 100000"},
                                    {"fennic_gem", "Gems"},
                                    {"shield", "Rainbow shields"},
                                    {"store_boosterArrow", "Head starts"},
                                    {"token_one", "Cat tokens to unlock new cats"}};
    float y = 0.8f;
    int i = 0;
    for (const auto& prize : kPrizes) {
        // Counts before use, so names run from PrizeIcon1 and Prize1 upwards.
        std::string n = std::to_string(++i);
        Sprite(page->mainPanel, "PrizeIcon" + n, prize.sprite, Vector3(-2.2f, y, 0.0f), Vector2(0.6f));
        auto* label = Label(page->mainPanel, "Prize" + n, prize.text, Vector3(-1.7f, y, 0.0f), 0.24f, Ink(),
                            engine::UITextAlignment::Left);
        // From x = -1.7 this lets the text run to 2.2, inside the card's edge at 2.9.
        label->maxWidth = 3.9f;
        y -= 0.8f;  // the last line stays clear of the back button
    }
    page->Back =
        Button(page->mainPanel, "Back", "btn_back", Vector3(0.0f, -3.0f, 0.0f), Vector2(1.45f, 0.7f));
    return page;
}

}  // namespace menus::layout
