/*
 * Builds the bar with the coin and gem counters and returns its MenuTopBar component. Unlike the
 * other pages it is made directly on a plain object with its own UIPanel, and its depth comes from
 * UIDepth::TopBar. The two counters are mirrored about the centre and built alike.
 */
#include "menus/layout/MenuTopBarLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuTopBar.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

MenuTopBar* BuildMenuTopBar(engine::SceneObject* root) {
    auto* obj = Object(root, "TopBar");
    obj->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::TopBar;
    auto* bar = obj->AddComponent<MenuTopBar>();
    // Placed relative to kTop: the counters are 0.56 tall, so their upper edge stays 0.12 below
    // the top.
    bar->panel = Object(obj, "TopBarPanel", Vector3(0.0f, kTop - 0.4f, 0.0f));
    // Each counter is one button (tapping it opens the store through the menu in front); its plus
    // sign is a separate object the menus show or hide.
    bar->CoinBtn =
        Button(bar->panel, "CoinButton", "bar_back", Vector3(-1.55f, 0.0f, 0.0f), Vector2(2.7f, 0.56f));
    Sprite(bar->CoinBtn->sceneObject(), "CoinIcon", "fennic_coin", Vector3(-1.15f, 0.0f, -0.01f),
           Vector2(0.6f))
        ->depth = 1;
    // Left-aligned from -0.75, so the number grows right; the plus sign begins at 0.86, which
    // leaves about 1.6 units for the digits.
    bar->coinsTxt = Label(bar->CoinBtn->sceneObject(), "Coins", "0", Vector3(-0.75f, 0.0f, -0.01f), 0.34f,
                          Paper(), engine::UITextAlignment::Left);
    bar->coinsTxt->depth = 1;
    bar->GemBtn =
        Button(bar->panel, "GemButton", "bar_back", Vector3(1.55f, 0.0f, 0.0f), Vector2(2.7f, 0.56f));
    Sprite(bar->GemBtn->sceneObject(), "GemIcon", "fennic_gem", Vector3(-1.15f, 0.0f, -0.01f), Vector2(0.6f))
        ->depth = 1;
    bar->gemsTxt = Label(bar->GemBtn->sceneObject(), "Gems", "0", Vector3(-0.75f, 0.0f, -0.01f), 0.34f,
                         Paper(), engine::UITextAlignment::Left);
    bar->gemsTxt->depth = 1;
    auto* coinPlus = Sprite(bar->CoinBtn->sceneObject(), "CoinPlus", "btn_plus", Vector3(1.1f, 0.0f, -0.01f),
                            Vector2(0.48f));
    auto* gemPlus = Sprite(bar->GemBtn->sceneObject(), "GemPlus", "btn_plus", Vector3(1.1f, 0.0f, -0.01f),
                           Vector2(0.48f));
    coinPlus->depth = gemPlus->depth = 1;
    // Holds the scene objects, not the sprites, in the order coin, gem.
    bar->plusBtns = {coinPlus->sceneObject(), gemPlus->sceneObject()};
    return bar;
}

}  // namespace menus::layout
