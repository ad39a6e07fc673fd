/*
 * Builds the revive panel and returns it with its widgets stored in the menu's fields, leaving the
 * countdown and the choice of buttons to other code. Everything visible hangs under ScaleParent,
 * so scaling that one object resizes the whole panel. The action buttons share one row, as a
 * side-by-side pair and as larger centred ones.
 */
#include "menus/layout/MenuResurrectionLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuResurrection.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// A gem button with the price beside a gem icon.
engine::UIButton* GemButton(engine::SceneObject* parent, const char* name, Vector3 at, Vector2 size,
                            engine::UILabel*& price) {
    // Each call makes its own price label and returns it through the reference, so the small and
    // the big button have separate labels and a new price must be written to both. The "1" is only
    // the starting text.
    auto* b = Button(parent, name, "btn_gem", at, size);
    Sprite(b->sceneObject(), "GemIcon", "fennic_gem", Vector3(-0.45f, 0.0f, -0.01f), Vector2(0.5f))->depth =
        1;
    price = Label(b->sceneObject(), "Price", "1", Vector3(0.25f, 0.0f, -0.01f), 0.4f, Paper());
    price->depth = 1;
    return b;
}
}  // namespace

MenuResurrection* BuildMenuResurrection(engine::SceneObject* root, MenuTopBar* bar) {
    auto* revive = Menu<MenuResurrection>(root, "MenuResurrection", bar, engine::UIDepth::Menus);
    revive->RequiresShadowBackground = true;
    revive->ScaleParent = Object(revive->Panel, "ScaleParent", Vector3(0.0f, 0.4f, 0.0f));
    auto* sp = revive->ScaleParent;
    Sprite(sp, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.2f, 5.4f));
    Label(sp, "Title", "Save Me!", Vector3(0.0f, 2.2f, 0.0f), 0.56f);

    revive->timer = Object(sp, "Timer", Vector3(0.0f, 0.9f, 0.0f));
    revive->CountdownRing = Sprite(revive->timer, "CountdownRing", "ring", Vector3(0.0f), Vector2(1.5f));
    revive->CountdownRing->fillDirection = engine::UIFillDirection::Radial360;
    // The holder sits at the ring's centre and the sprite is 0.6 tall, raised by 0.3, so its lower
    // end rests on that centre. Rotating the holder therefore sweeps the sprite like a clock hand.
    revive->CountdownHand = Object(revive->timer, "CountdownHand", Vector3(0.0f, 0.0f, -0.01f));
    Sprite(revive->CountdownHand, "Hand", "hand", Vector3(0.0f, 0.3f, 0.0f), Vector2(0.1f, 0.6f));

    revive->ButtonSaveMe = GemButton(sp, "ButtonSaveMe", Vector3(-1.25f, -0.7f, 0.0f), Vector2(2.2f, 0.9f),
                                     revive->GemsCostTextFront);
    revive->ButtonWatchVid =
        Button(sp, "ButtonWatchVid", "btn_video", Vector3(1.25f, -0.7f, 0.0f), Vector2(2.2f, 0.9f));
    // At 3.2 wide this spans -1.6 to 1.6 and overlaps both small buttons, which span -2.35 to
    // -0.15 and 0.15 to 2.35.
    revive->ButtonSaveMeBig = GemButton(sp, "ButtonSaveMeBig", Vector3(0.0f, -0.7f, 0.0f),
                                        Vector2(3.2f, 1.1f), revive->GemsCostTextFront2);
    revive->ButtonVideoBig =
        Button(sp, "ButtonVideoBig", "btn_video", Vector3(0.0f, -0.7f, 0.0f), Vector2(3.2f, 1.1f));
    revive->ButtonVideoBig->sceneObject()->SetActive(false);
    // Takes exactly the place and size of ButtonSaveMe, so it can stand in for it; it starts
    // hidden.
    revive->ButtonBuyLastChar = Button(sp, "ButtonBuyLastChar", "small_orange_btn",
                                       Vector3(-1.25f, -0.7f, 0.0f), Vector2(2.2f, 0.9f), "Princess", 0.3f);
    revive->ButtonBuyLastChar->sceneObject()->SetActive(false);
    // Press and hold over the ring to skip the countdown.
    revive->SpeedUp = Button(revive->timer, "SpeedUp", "white", Vector3(0.0f, 0.0f, -0.03f), Vector2(1.6f));
    // Zero alpha hides the white square but leaves the button object active. It is 1.6 wide
    // against the ring's 1.5, so it covers the whole ring.
    revive->SpeedUp->sceneObject()->GetComponent<engine::UISprite>()->color =
        engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    revive->tapAnim =
        Sprite(sp, "TapHint", "tap_hint", Vector3(1.3f, -1.1f, -0.02f), Vector2(0.8f))->sceneObject();

    auto* gems = Object(sp, "currentGemsObj", Vector3(0.0f, -1.9f, 0.0f));
    revive->currentGemsObj = gems;
    Sprite(gems, "GemIcon", "fennic_gem", Vector3(-0.5f, 0.0f, 0.0f), Vector2(0.45f));
    // Left-aligned, so a growing balance extends right, away from the gem icon.
    revive->CurrentGems = Label(gems, "CurrentGems", "0", Vector3(-0.15f, 0.0f, 0.0f), 0.36f, Ink(),
                                engine::UITextAlignment::Left);
    return revive;
}

}  // namespace menus::layout
