/*
 * Builds the MenuMain title on three bare anchor objects near the screen's edges, with the logo,
 * the settings button and the pick buttons under them. These groups have holders of their own, so
 * one can slide or fade without the others, and the pointers are stored in MenuMain as they are
 * made. The two advert areas hang straight off the panel, so moving an anchor does not move them.
 */
#include "menus/layout/MenuMainLayout.h"

#include "engine/tween/Tween.h"
#include "engine/ui/UIDepth.h"
#include "menus/MenuMain.h"
#include "menus/layout/UILayout.h"
#include "run/ZibCharaceBikeManager.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// Makes a dark plate over the message box depth and returns it switched off; the caller keeps the
// pointer in order to show it later.
engine::SceneObject* ExitAdvert(engine::SceneObject* parent, const char* name, Vector3 at) {
    auto* area = Object(parent, name, at);
    area->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::MessageBox + 10;
    Box(area, "AdvertArea", Vector3(0.0f), Vector2(6.0f, 1.6f), engine::Color(0.1f, 0.1f, 0.15f, 0.85f));
    area->SetActive(false);
    return area;
}
}  // namespace

MenuMain* BuildMenuMain(engine::SceneObject* root, MenuTopBar* bar) {
    auto* menu = Menu<MenuMain>(root, "MenuMain", bar, engine::UIDepth::Menus);
    menu->CharacterBikeManager = menu->sceneObject()->AddComponent<ZibCharaceBikeManager>();
    engine::SceneObject* panel = menu->Panel;

    // Anchors at the screen's edges; the sliding objects move relative to them.
    auto* top = Object(panel, "TopAnchor", Vector3(0.0f, 4.0f, 0.0f));
    auto* bottom = Object(panel, "BottomAnchor", Vector3(0.0f, -3.8f, 0.0f));
    auto* bottomRight = Object(panel, "BottomRightAnchor", Vector3(2.6f, -4.15f, 0.0f));

    // The holder rests at local zero under its anchor, so a slide that ends at zero brings the
    // logo back to its place.
    menu->TitleObject = Object(top, "TitleObject");
    menu->Title = Button(menu->TitleObject, "Title", "panel_dark", Vector3(0.0f), Vector2(4.8f, 1.1f));
    Label(menu->Title->sceneObject(), "LogoText", "CAT RUNNER", Vector3(0.0f, 0.0f, -0.01f), 0.62f, Paper())
        ->depth = 1;
    auto* wobble = menu->Title->sceneObject()->AddComponent<engine::TweenScale>();
    wobble->from = Vector3(1.15f, 0.88f, 1.0f);
    wobble->to = Vector3(1.0f);
    wobble->duration = 0.35f;
    wobble->ease = engine::TweenEase::EaseOut;
    // The tween waits disabled, so the logo is not squashed when the menu is first shown.
    wobble->setEnabled(false);
    menu->wobbleTween = wobble;

    menu->SettingsObject = Object(bottomRight, "SettingsObject");
    menu->Settings = Button(menu->SettingsObject, "Settings", "btn_settings", Vector3(0.0f), Vector2(0.8f));

    menu->TapToPlayObject = FadingGroup(bottom, "TapToPlayObject");
    Label(menu->TapToPlayObject, "PickLabel", "PICK YOUR CAT", Vector3(0.0f, 0.75f, 0.0f), 0.4f, Paper());
    // The pick buttons carry the same caption and differ by side alone. At 2.4 wide and 1.4 off
    // centre, their inner edges lie at -0.2 and 0.2.
    menu->TapToPlayLeft = Button(menu->TapToPlayObject, "TapToPlayLeft", "btn_green",
                                 Vector3(-1.4f, 0.0f, 0.0f), Vector2(2.4f, 0.85f), "This one!", 0.3f);
    menu->TapToPlayRight = Button(menu->TapToPlayObject, "TapToPlayRight", "btn_green",
                                  Vector3(1.4f, 0.0f, 0.0f), Vector2(2.4f, 0.85f), "This one!", 0.3f);

    menu->exitHouseAdTop = ExitAdvert(panel, "exitHouseAdTop", Vector3(0.0f, 3.4f, -0.05f));
    menu->exitHouseAdBottom = ExitAdvert(panel, "exitHouseAdBottom", Vector3(0.0f, -3.4f, -0.05f));
    return menu;
}

}  // namespace menus::layout
