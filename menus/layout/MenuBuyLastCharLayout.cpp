/*
 * Builds the overlay that sells the last cat. The tap blocker goes on the menu's Panel and the
 * card's parts go under mainPanel, so moving that object shifts the card and leaves the blocker in
 * place. The widgets kept in menu fields are filled here, before the pointer is returned.
 */
#include "menus/layout/MenuBuyLastCharLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuBuyLastChar.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

MenuBuyLastChar* BuildMenuBuyLastChar(engine::SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<MenuBuyLastChar>(root, "MenuBuyLastChar", bar, engine::UIDepth::Overlays);
    menu->showTopBar = true;
    Blocker(menu->Panel, "BuyLastCharBlocker");
    menu->mainPanel = Object(menu->Panel, "mainPanel", Vector3(0.0f, 0.2f, 0.0f));
    auto* p = menu->mainPanel;
    Sprite(p, "Back", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(5.0f, 5.2f));
    Label(p, "Title", "Princess", Vector3(0.0f, 2.0f, 0.0f), 0.5f);
    Sprite(p, "Portrait", "Princess", Vector3(0.0f, 0.6f, 0.0f), Vector2(1.8f), kPortraitSet);
    Label(p, "Offer", "Unlock the last cat!", Vector3(0.0f, -0.6f, 0.0f), 0.3f);
    menu->ButtonBuy = Button(p, "ButtonBuy", "btn_green", Vector3(0.0f, -1.5f, 0.0f), Vector2(2.8f, 0.95f));
    menu->costText =
        Label(menu->ButtonBuy->sceneObject(), "costText", "500", Vector3(-0.6f, 0.0f, -0.1f), 0.4f, Paper());
    // The price and the gem are children of the buy button and share its space, so both get depth
    // 1 to draw over its sprite.
    menu->costText->depth = 1;
    auto* gem = Sprite(menu->ButtonBuy->sceneObject(), "Gem", "fennic_gem", Vector3(0.6f, 0.0f, -0.1f),
                       Vector2(0.5f));
    gem->depth = 1;
    menu->Gem = gem->sceneObject();
    menu->ButtonClose = Button(p, "ButtonClose", "btn_close", Vector3(2.2f, 2.3f, -0.02f), Vector2(0.7f));
    return menu;
}

}  // namespace menus::layout
