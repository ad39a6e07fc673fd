/*
 * Builds the options menu on one sliding panel: the sound toggle at the top, a column of four wide
 * buttons, the close button in the corner and the version line at the foot. The toggle is
 * assembled by hand from a collider, a UIToggle and two faces made by ToggleFace. Pointers to the
 * controls go into MenuOptions, which gives them their behaviour.
 */
#include "menus/layout/MenuOptionsLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuOptions.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// One state's look of the sound toggle: a coloured plate with its caption.
engine::SceneObject* ToggleFace(engine::SceneObject* parent, const char* name, const char* sprite,
                                const char* caption) {
    auto* face = Object(parent, name);
    Sprite(face, "Back", sprite, Vector3(0.0f, 0.0f, 0.01f), Vector2(3.6f, 0.8f));
    Label(face, "Caption", caption, Vector3(0.0f), 0.34f, Paper())->depth = 1;
    return face;
}
}  // namespace

MenuOptions* BuildMenuOptions(engine::SceneObject* root, MenuTopBar* bar) {
    auto* options = Menu<MenuOptions>(root, "MenuOptions", bar, engine::UIDepth::Menus);
    options->showTopBar = false;
    options->RequiresShadowBackground = true;
    auto* bp = Object(options->Panel, "BottomPanel", Vector3(0.0f, 0.2f, 0.0f));
    options->bottomPanel = bp;
    // The panel takes every tap over it, so nothing of the screen underneath answers.
    Blocker(bp, "Blocker");
    Sprite(bp, "Back", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(5.4f, 7.0f));
    Label(bp, "Title", "OPTIONS", Vector3(0.0f, 2.95f, 0.0f), 0.56f);

    auto* toggleObj = Object(bp, "SoundToggle", Vector3(0.0f, 1.85f, 0.0f));
    // The collider sits on the toggle's own object and not on a face, so the tap area stays put
    // whichever face is hidden.
    toggleObj->AddComponent<engine::UICollider>()->size = Vector2(3.6f, 0.8f);
    auto* toggle = toggleObj->AddComponent<engine::UIToggle>();
    // Both faces are made active in the same place, so the toggle has to hide the one that does
    // not match its state.
    toggle->onObject =
        engine::Ref<engine::SceneObject>(ToggleFace(toggleObj, "On", "btn_green", "Sound: ON"));
    toggle->offObject =
        engine::Ref<engine::SceneObject>(ToggleFace(toggleObj, "Off", "btn_red", "Sound: OFF"));
    options->SoundToggle = toggle;

    // The four buttons share this size and step down by 0.9, from 0.8 to -1.9, with gaps of 0.15.
    const Vector2 wide(3.6f, 0.75f);
    options->TermsBtn =
        Button(bp, "TermsBtn", "btn_blue", Vector3(0.0f, 0.8f, 0.0f), wide, "Terms of Service", 0.28f);
    options->PrivacyBtn =
        Button(bp, "PrivacyBtn", "btn_blue", Vector3(0.0f, -0.1f, 0.0f), wide, "Privacy Policy", 0.28f);
    options->EmailBtn =
        Button(bp, "EmailBtn", "btn_blue", Vector3(0.0f, -1.0f, 0.0f), wide, "Contact Us", 0.28f);
    options->ConsentBtn = Button(bp, "ConsentBtn", "small_orange_btn", Vector3(0.0f, -1.9f, 0.0f), wide,
                                 "Advert Consent", 0.28f);
    options->CloseButton =
        Button(bp, "CloseButton", "btn_close", Vector3(2.35f, 3.15f, -0.01f), Vector2(0.75f));
    // Starts as a bare "v", as the layout knows no version number.
    options->versionText = Label(bp, "versionText", "v", Vector3(0.0f, -3.05f, 0.0f), 0.26f);
    return options;
}

}  // namespace menus::layout
