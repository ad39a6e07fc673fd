/*
 * Builds the title menu's object tree in one pass and stores pointers to its pieces in the
 * MenuMain2 component, which drives them afterwards. Apart from the model camera, which sits on
 * the menu's own object, the pieces hang off the menu's Panel, so their positions are relative to
 * it. The shield window and the exit advert area are built complete and then switched off, and the
 * camera and the logo's wobble tween are left disabled. The bottom buttons share one parent so
 * that they move together.
 */
#include "menus/layout/MenuMain2Layout.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIDepth.h"
#include "engine/ui/UIRawImage.h"
#include "menus/FennicTitleCharacterManager.h"
#include "menus/MenuMain2.h"
#include "menus/layout/UILayout.h"
#include "services/QVAdRenderer.h"
#include "services/QVAdRendererLayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// A coloured button with its caption.
engine::UIButton* Captioned(engine::SceneObject* parent, const char* name, const char* sprite, Vector3 at,
                            Vector2 size, const char* caption, float captionSize = 0.28f) {
    return Button(parent, name, sprite, at, size, caption, captionSize);
}
}  // namespace

MenuMain2* BuildMenuMain2(engine::SceneObject* root, MenuTopBar* bar) {
    auto* title = Menu<MenuMain2>(root, "MenuMain2", bar, engine::UIDepth::Menus);
    title->showTopBar = true;
    title->CharacterBikeManager = title->sceneObject()->AddComponent<FennicTitleCharacterManager>();
    // Menu<> has to have made Panel by the time it returns, since the rest of the function parents
    // to it.
    engine::SceneObject* panel = title->Panel;

    // The cat: its own camera renders the model layer into a picture the size of the screen,
    // drawn under every control of the title.
    auto* camObj = Object(title->sceneObject(), "TitleModelCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // With zero alpha the pixels the cat does not cover stay see-through, so whatever lies behind
    // the picture still shows around it.
    cam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    // A layer's number is its bit position: layer 3, for instance, would give a mask of 8. Models
    // must be on this one layer, or the camera leaves them out.
    cam->cullingMask = 1u << MenuMain2::MenuModelLayer;
    // Left off because this function gives neither the camera nor the image below a picture to
    // share.
    cam->setEnabled(false);
    title->titleModelCamera = cam;
    auto* image =
        Object(panel, "TitleModelImage", Vector3(0.0f, 0.0f, 0.05f))->AddComponent<engine::UIRawImage>();
    image->size = Vector2(kRight - kLeft, kTop - kBottom);
    // Well below the depth 1 used for captions. The z of 0.05 agrees with it, as backs here sit at
    // positive z and captions at zero or less.
    image->depth = -10;
    title->titleModelImage = image;

    // The logo, which wobbles when tapped.
    auto* logo = Button(panel, "Logo", "panel_dark", Vector3(0.0f, 3.35f, 0.0f), Vector2(4.8f, 1.1f));
    auto* logoText =
        Label(logo->sceneObject(), "LogoText", "CAT RUNNER", Vector3(0.0f, 0.0f, -0.01f), 0.62f, Paper());
    // Raised so that the text is drawn over the logo's plate.
    logoText->depth = 1;
    // The lambda keeps a bare pointer to the menu, so it must not run after the menu is gone. The
    // logo sits under the menu's own panel.
    logo->onClick.Add([title] { title->OnLogoClick(); }, title);
    auto* wobble = logo->sceneObject()->AddComponent<engine::TweenScale>();
    // Squashed at once, then eased back to its own size.
    wobble->from = Vector3(1.15f, 0.88f, 1.0f);
    // The start is 15% wider and 12% shorter, so the area barely changes (1.15 x 0.88 = 1.012) and
    // the logo looks squashed, not enlarged.
    wobble->to = Vector3(1.0f);
    wobble->duration = 0.35f;
    wobble->ease = engine::TweenEase::EaseOut;
    // Left enabled, the wobble would run without a tap.
    wobble->setEnabled(false);
    title->wobbleTween = wobble;

    // Tap anywhere over the cat to play.
    auto* tapObj = Object(panel, "TapToPlay", Vector3(0.0f, 0.45f, 0.0f));
    // At 4.4 high around y 0.45 the area runs from -1.75 to 2.65. That keeps it clear of the logo,
    // whose lower edge is at 2.8, and of the bottom panel's back, whose top is at -2.55.
    tapObj->AddComponent<engine::UICollider>()->size = Vector2(kRight - kLeft, 4.4f);
    // Seen through: the cat is the thing to tap.
    auto* clear = tapObj->AddComponent<engine::UISprite>();
    clear->size = Vector2(kRight - kLeft, 4.4f);
    clear->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    title->TapToPlay = tapObj->AddComponent<engine::UIButton>();
    // The visible prompt is a sibling of the tap area, not its child, so fading or hiding it
    // leaves the area able to take taps.
    title->TapToPlayObject = FadingGroup(panel, "TapToPlayObject", Vector3(0.0f, -1.55f, 0.0f));
    Sprite(title->TapToPlayObject, "Back", "panel_dark", Vector3(0.0f, 0.0f, 0.01f), Vector2(3.6f, 0.7f));
    Label(title->TapToPlayObject, "TapToPlayLabel", "TAP TO PLAY", Vector3(0.0f), 0.4f, Paper())->depth = 1;

    // The buttons that slide in from below.
    auto* bp = Object(panel, "BottomPanel", Vector3(0.0f, -3.55f, 0.0f));
    title->bottomPanel = bp;
    Sprite(bp, "Back", "panel_light", Vector3(0.0f, 0.0f, 0.02f), Vector2(6.2f, 2.0f));
    // Top row: buttons 1.9 wide with centres 2.05 apart, which leaves gaps of 0.15.
    title->Daily =
        Captioned(bp, "Daily", "btn_blue", Vector3(-2.05f, 0.45f, 0.0f), Vector2(1.9f, 0.72f), "Rewards");
    title->Characters =
        Captioned(bp, "Characters", "btn_blue", Vector3(0.0f, 0.45f, 0.0f), Vector2(1.9f, 0.72f), "Cats");
    title->Shop =
        Captioned(bp, "Shop", "btn_blue", Vector3(2.05f, 0.45f, 0.0f), Vector2(1.9f, 0.72f), "Shop");
    // Lower row: a 0.8 square at either end with two wide buttons between them, from -2.95 to 2.95
    // inside the 6.2 wide back.
    title->Settings = Button(bp, "Settings", "btn_settings", Vector3(-2.55f, -0.45f, 0.0f), Vector2(0.8f));
    title->eventBtn =
        Captioned(bp, "eventBtn", "btn_red", Vector3(-0.95f, -0.45f, 0.0f), Vector2(1.9f, 0.72f), "12 Days");
    auto* sparkles = Particles(title->eventBtn->sceneObject(), "eventParticles", Vector3(0.0f, 0.0f, -0.02f),
                               0.18f, engine::Color(1.0f, 0.95f, 0.5f, 1.0f));
    // Relies on Particles having put a ParticleSystem on the same object as the component it
    // returns.
    auto* sparkleSystem = sparkles->GetComponent<engine::ParticleSystem>();
    sparkleSystem->playOnAwake = true;
    sparkleSystem->startSpeed = 0.35f;
    sparkleSystem->emissionRate = 12.0f;
    title->eventParticles = sparkles->sceneObject();
    title->moreGamesButton = Captioned(bp, "moreGamesButton", "btn_green", Vector3(1.05f, -0.45f, 0.0f),
                                       Vector2(1.9f, 0.72f), "More Games", 0.24f);
    title->shieldBtn = Button(bp, "shieldBtn", "shield", Vector3(2.55f, -0.45f, 0.0f), Vector2(0.8f));

    // The shield window: a modal pop-up over the title.
    auto* window = Object(panel, "shieldWindow", Vector3(0.0f, 0.6f, 0.0f));
    // A panel of its own, 50 above the menu's depth, lifts the whole window over the title's
    // controls.
    window->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus + 50;
    // Takes the taps that miss the window's buttons, so the title underneath does not answer while
    // the window is open.
    Blocker(window, "Blocker");
    Sprite(window, "Back", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(4.6f, 3.2f));
    Label(window, "Title", "Rainbow Shields", Vector3(0.0f, 1.05f, 0.0f), 0.42f);
    Sprite(window, "ShieldIcon", "shield", Vector3(-0.55f, 0.2f, 0.0f), Vector2(0.8f));
    // Left-aligned from -0.05, just right of the icon's edge at -0.15, so a longer count grows
    // away from the icon.
    title->shieldTxt = Label(window, "shieldTxt", "0", Vector3(-0.05f, 0.2f, 0.0f), 0.5f, Ink(),
                             engine::UITextAlignment::Left);
    title->buyShieldBtn =
        Button(window, "buyShieldBtn", "btn_green", Vector3(0.0f, -0.9f, 0.0f), Vector2(2.4f, 0.8f));
    Sprite(title->buyShieldBtn->sceneObject(), "CoinIcon", "fennic_coin", Vector3(-0.55f, 0.0f, -0.01f),
           Vector2(0.5f))
        ->depth = 1;
    // The price is plain text and no pointer to the label is kept, so a change in the shield's
    // cost has to be repeated here.
    Label(title->buyShieldBtn->sceneObject(), "Price", "300", Vector3(0.25f, 0.0f, -0.01f), 0.4f, Paper())
        ->depth = 1;
    title->closeShieldBtn =
        Button(window, "closeShieldBtn", "btn_close", Vector3(2.05f, 1.35f, -0.01f), Vector2(0.7f));
    window->SetActive(false);
    title->shieldWindow = window;

    // The house advert shown under the quit question.
    title->exitHouseAdBottom = Object(panel, "exitHouseAdBottom", Vector3(0.0f, -3.3f, -0.05f));
    // Above the message box depth, so the advert is not covered by the quit question's own layer.
    title->exitHouseAdBottom->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::MessageBox + 10;
    Box(title->exitHouseAdBottom, "AdvertArea", Vector3(0.0f), Vector2(6.0f, 2.0f),
        engine::Color(0.1f, 0.1f, 0.15f, 0.85f));
    // The name matters: the frame is looked up below as this name plus "Frame", so the two strings
    // must change together. If no such child is found, the button keeps the target sprite it
    // already has.
    title->exitHouseAdBottomRenderer =
        services::BuildAdRenderer(title->exitHouseAdBottom, "exitHouseAdBottomRenderer", "EXIT",
                                  AdvertType::Small, Vector3(0.0f, 0.0f, -0.01f), Vector2(5.6f, 1.7f));
    // Its frame shows the press.
    if (engine::Transform* frame =
            title->exitHouseAdBottomRenderer->transform()->Find("exitHouseAdBottomRendererFrame"))
        title->exitHouseAdBottomRenderer->GetComponent<engine::UIButton>()->setTargetSprite(
            frame->sceneObject()->GetComponent<engine::UISprite>());
    title->exitHouseAdBottom->SetActive(false);
    return title;
}

}  // namespace menus::layout
