/*
 * Builds the cat selection screen in one pass: an off-stage camera rig, the stage that shows its
 * picture, the info panel, the grid of cat buttons, the bottom bar and two pop-ups. Created
 * widgets go straight into the menu's fields, while purely decorative ones are left unrecorded.
 * Texts that depend on the chosen cat start empty or with a placeholder. No click handlers are
 * attached here, and both pop-ups are handed back switched off.
 */
#include "menus/layout/MenuCharacterSelectLayout.h"

#include <array>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/UIDepth.h"
#include "engine/ui/UIRawImage.h"
#include "menus/FennicTitleCharacterManager.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/layout/UILayout.h"
#include "player/SaveData.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// Indexed by the same zero-based cat number as the button loop below, so the order must follow the
// Cats table. The array's size is tied to NumberOfCats: an extra name will not compile, but a
// forgotten one leaves a null pointer at the end.
constexpr std::array<const char*, MenuCharacterSelect::NumberOfCats> kTickNames{
    "CharOneTick",   "CharTwoTick",   "CharThreeTick", "CharFourTick", "CharFiveTick",   "CharSixTick",
    "CharSevenTick", "CharEightTick", "CharNineTick",  "CharTenTick",  "CharElevenTick", "CharTwelveTick"};

// Where the preview rig stands: far below the track, out of sight of the game's camera.
const Vector3 kPreviewRigPosition{0.0f, -200.0f, 0.0f};

// A modal pop-up over the menu: its own panel a little above the menu, a tap blocker and a card.
engine::SceneObject* Popup(engine::SceneObject* parent, const std::string& name, Vector2 size) {
    auto* popup = Object(parent, name, Vector3(0.0f, 0.4f, -0.1f));
    // The card draws at Menus + 60 and its guard at Menus + 59, so the shade and blocker cover the
    // menu yet stay under the card. The guard is a child of the popup, so one SetActive on the
    // popup switches both.
    popup->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus + 60;
    auto* guard = Object(popup, "Guard");
    guard->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus + 59;
    Blocker(guard, "Blocker");
    // Forty units each way, so the shade still reaches far past the card on every side although
    // the popup is shifted up by 0.4.
    Box(guard, "Shade", Vector3(0.0f, 0.0f, 0.05f), Vector2(40.0f, 40.0f),
        engine::Color(0.0f, 0.0f, 0.0f, 0.55f));
    Sprite(popup, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), size);
    return popup;
}

// Raises a widget to depth 1 and returns the same pointer, so it can be lifted over its background
// in the expression that creates it. T needs an assignable depth member.
template <class T>
T* Over(T* item) {
    item->depth = 1;
    return item;
}
}  // namespace

MenuCharacterSelect* BuildMenuCharacterSelect(engine::SceneObject* root, MenuTopBar* bar,
                                              FennicTitleCharacterManager* catalogue) {
    auto* menu = Menu<MenuCharacterSelect>(root, "MenuCharacterSelect", bar, engine::UIDepth::Menus);
    menu->showTopBar = true;
    // A catalogue that is passed in is shared with its other user, so the menu must not treat it
    // as its own. With null, a new one is added to the menu's scene object.
    menu->CharacterBikeManager =
        catalogue ? catalogue : menu->sceneObject()->AddComponent<FennicTitleCharacterManager>();
    engine::SceneObject* panel = menu->Panel;

    // The preview rig: a camera that sees only the preview layer, the model holder in front of it.
    auto* rig = Object(menu->sceneObject(), "CharacterPreview", kPreviewRigPosition);
    auto* camObj = Object(rig, "CharacterPreviewCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // Cleared with zero alpha, so the picture holds only the cat and the pale PreviewBack box
    // shows around it.
    cam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    cam->fieldOfView = 30.0f;
    // PreviewLayer is a bit position, not a mask: a layer of 8, for example, would give 256. A
    // model has to be on that layer to appear in the preview.
    cam->cullingMask = 1u << MenuCharacterSelect::PreviewLayer;
    // The camera starts disabled, so the rig costs no rendering until something enables it.
    cam->setEnabled(false);
    menu->previewCamera = cam;
    // The cat faces the camera from a few units away, feet near the picture's lower edge.
    menu->modelHolder = Object(rig, "ModelHolder", Vector3(0.0f, -1.45f, 8.5f));
    menu->modelHolder->transform()->setLocalRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));

    menu->mainPanel = Object(panel, "mainPanel");
    engine::SceneObject* mp = menu->mainPanel;
    Label(mp, "Title", "CHOOSE YOUR CAT", Vector3(0.0f, 3.75f, 0.0f), 0.42f, Paper());
    // An opaque stage: the track behind the menu must not show through around the cat.
    Sprite(mp, "PreviewFrame", "panel", Vector3(0.0f, 1.75f, 0.03f), Vector2(4.6f, 3.5f));
    // The box is 0.2 smaller than the frame both ways, which leaves a border of 0.1 on each side.
    // The picture below uses the same 4.4 by 3.3, so change the three sizes together.
    Box(mp, "PreviewBack", Vector3(0.0f, 1.75f, 0.02f), Vector2(4.4f, 3.3f),
        engine::Color(0.8f, 0.89f, 0.97f, 1.0f));
    auto* image =
        Object(mp, "CharacterPreviewImage", Vector3(0.0f, 1.75f, 0.0f))->AddComponent<engine::UIRawImage>();
    image->size = Vector2(4.4f, 3.3f);
    image->depth = 1;
    menu->previewImage = image;
    menu->selectParticleSystem = Particles(mp, "selectParticleSystem", Vector3(0.0f, 1.2f, -0.02f), 0.22f,
                                           engine::Color(1.0f, 0.95f, 0.5f, 1.0f));
    // One above the picture's depth of 1, or the burst would be hidden behind the cat.
    menu->selectParticleSystem->depth = 2;

    // The info panel of the previewed cat.
    auto* pp = Object(mp, "purchasePanel", Vector3(0.0f, -0.85f, 0.0f));
    menu->purchasePanel = pp;
    Sprite(pp, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(6.2f, 1.9f));
    menu->nameTxt = Over(Label(pp, "nameTxt", "", Vector3(0.0f, 0.6f, 0.0f), 0.4f));
    menu->descriptionTxt = Over(Label(pp, "descriptionTxt", "", Vector3(0.0f, 0.12f, 0.0f), 0.22f));
    menu->descriptionTxt->maxWidth = 5.6f;
    menu->closePurchasePanelButton =
        Button(pp, "closePurchasePanelButton", "btn_close", Vector3(2.85f, 0.7f, -0.01f), Vector2(0.5f));
    // Depth belongs to the sprite, not the button, so it is fetched from the button's object. The
    // result is used unchecked, which relies on Button always adding a UISprite.
    menu->closePurchasePanelButton->sceneObject()->GetComponent<engine::UISprite>()->depth = 2;
    menu->buyBtn = Button(pp, "buyBtn", "btn_green", Vector3(1.2f, -0.52f, 0.0f), Vector2(2.6f, 0.68f));
    engine::SceneObject* buy = menu->buyBtn->sceneObject();
    menu->costTxt = Over(Label(buy, "costTxt", "", Vector3(0.0f, 0.0f, -0.01f), 0.34f, Paper()));
    menu->coin = Over(Sprite(buy, "coin", "fennic_coin", Vector3(0.55f, 0.0f, -0.01f), Vector2(0.5f)));
    // Same position and size as the buy button, so the two overlap exactly. Neither is hidden
    // here; the menu has to show one at a time.
    menu->selected = Object(pp, "selected", Vector3(1.2f, -0.52f, 0.0f));
    Sprite(menu->selected, "Back", "panel_dark", Vector3(0.0f, 0.0f, 0.01f), Vector2(2.6f, 0.68f))->depth = 1;
    Label(menu->selected, "SelectedText", "SELECTED", Vector3(0.0f), 0.32f, Paper())->depth = 2;
    menu->tokenValue = Object(pp, "tokenValue", Vector3(-1.7f, -0.52f, 0.0f));
    menu->tokenValueSprite = Over(Sprite(menu->tokenValue, "tokenValueSprite", "token_one",
                                         Vector3(-0.45f, 0.0f, 0.0f), Vector2(0.5f)));
    menu->tokenValueText = Over(Label(menu->tokenValue, "tokenValueText", "0", Vector3(-0.1f, 0.0f, 0.0f),
                                      0.34f, Ink(), engine::UITextAlignment::Left));

    // The twelve cat buttons, two rows of six, each with its owned tick.
    menu->CharacterScroll = Object(mp, "CharacterScroll", Vector3(0.0f, -2.85f, 0.0f));
    for (int i = 0; i < MenuCharacterSelect::NumberOfCats; ++i) {
        // The column is i % 6 and the first six cats take the upper row. For i = 7 that gives
        // column 1, x = -1.5 and y = -0.5. Columns run from -2.5 to 2.5, and buttons 0.92 wide on
        // a pitch of 1.0 leave gaps of 0.08.
        Vector3 at(-2.5f + 1.0f * static_cast<float>(i % 6), i < 6 ? 0.5f : -0.5f, 0.0f);
        // Object names count from one while the arrays count from zero: Characters[7] is the
        // object named Character8.
        auto* button = Button(menu->CharacterScroll, "Character" + std::to_string(i + 1), "panel_dark", at,
                              Vector2(0.92f));
        menu->Characters[static_cast<size_t>(i)] = button;
        // The cat's name in the Cats table doubles as its sprite name in the portrait set, so
        // renaming a cat there also changes which picture is looked up.
        auto* portrait =
            Sprite(button->sceneObject(), "Portrait", MenuCharacterSelect::Cats[static_cast<size_t>(i)].name,
                   Vector3(0.0f, 0.0f, -0.01f), Vector2(0.84f), kPortraitSet);
        portrait->depth = 1;
        auto* tick = Sprite(button->sceneObject(), kTickNames[static_cast<size_t>(i)], "tick",
                            Vector3(0.3f, -0.3f, -0.02f), Vector2(0.34f));
        tick->depth = 2;
        // The tick's scene object is kept rather than its sprite, so ownership can be shown with
        // SetActive. Ticks are left on here.
        menu->Ticks[static_cast<size_t>(i)] = tick->sceneObject();
    }

    // Back, the native-advert placeholder and play, sliding in from below.
    menu->bottomPanel = Object(panel, "bottomPanel", Vector3(0.0f, kBottom + 0.48f, 0.0f));
    engine::SceneObject* bp = menu->bottomPanel;
    menu->BackButton = Button(bp, "BackButton", "btn_back", Vector3(-2.65f, 0.0f, 0.0f), Vector2(0.74f));
    menu->EquipButton =
        Button(bp, "EquipButton", "btn_play", Vector3(1.95f, 0.0f, 0.0f), Vector2(2.3f, 0.8f));
    auto* advert = Object(bp, "nativeAd", Vector3(-0.65f, 0.0f, 0.0f));
    auto* adImage = Object(advert, "nativeAdImage")->AddComponent<engine::UIRawImage>();
    adImage->size = Vector2(2.4f, 0.74f);
    // The image goes into a list, so building appends to it rather than replacing what it holds.
    menu->nativeAdImage.push_back(adImage);
    menu->loadedAd = Object(advert, "loadedAd");
    menu->loadingAd = Object(advert, "loadingAd");
    Box(menu->loadingAd, "Back", Vector3(0.0f, 0.0f, 0.01f), Vector2(2.4f, 0.74f),
        engine::Color(0.1f, 0.1f, 0.15f, 0.6f));
    Over(Label(menu->loadingAd, "LoadingText", "Advert loading...", Vector3(0.0f), 0.2f, Paper()));
    // The advert starts in its loading state: the placeholder is visible and the loaded holder is
    // off. The two share one spot.
    menu->loadedAd->SetActive(false);

    // Short of tokens: a gift box for coins.
    menu->tokenPanel = Popup(panel, "tokenPanel", Vector2(5.0f, 3.6f));
    engine::SceneObject* tp = menu->tokenPanel;
    Over(Label(tp, "Title", "Not enough tokens!", Vector3(0.0f, 1.25f, 0.0f), 0.4f));
    menu->unlockTypeSprite =
        Over(Sprite(tp, "unlockTypeSprite", "token_one", Vector3(0.0f, 0.5f, 0.0f), Vector2(0.7f)));
    Over(Label(tp, "Hint", "Gift boxes hold cat tokens.\nBuy one?", Vector3(0.0f, -0.25f, 0.0f), 0.26f));
    menu->tokenPanelGiftBoxBtn =
        Button(tp, "tokenPanelGiftBoxBtn", "btn_green", Vector3(0.0f, -1.15f, 0.0f), Vector2(2.4f, 0.74f));
    engine::SceneObject* gift = menu->tokenPanelGiftBoxBtn->sceneObject();
    Over(Sprite(gift, "CoinIcon", "fennic_coin", Vector3(-0.55f, 0.0f, -0.01f), Vector2(0.5f)));
    // Taken from the cost constant when the menu is built, so the label cannot drift from it.
    Over(Label(gift, "Price", std::to_string(SaveData::GiftBoxCost), Vector3(0.25f, 0.0f, -0.01f), 0.36f,
               Paper()));
    menu->tokenPanelCloseBtn =
        Button(tp, "tokenPanelCloseBtn", "btn_close", Vector3(2.3f, 1.6f, -0.01f), Vector2(0.6f));
    menu->tokenPanelCloseBtn->sceneObject()->GetComponent<engine::UISprite>()->depth = 2;
    // Switching off the popup's root takes its guard along. A blocker left on would keep
    // swallowing the menu's taps.
    tp->SetActive(false);

    // Spending tokens asks first.
    menu->unlockConfirmPanel = Popup(panel, "unlockConfirmPanel", Vector2(5.0f, 3.2f));
    engine::SceneObject* cp = menu->unlockConfirmPanel;
    menu->unlockConfirmText = Over(Label(cp, "unlockConfirmText", "", Vector3(0.0f, 0.55f, 0.0f), 0.4f));
    // In the blanks after the price.
    menu->unlockConfirmTypeSprite = Over(
        Sprite(cp, "unlockConfirmTypeSprite", "token_one", Vector3(0.68f, 0.8f, -0.01f), Vector2(0.45f)));
    // Raised from the 1 that Over gave it, so the token lies above the sentence it is set into,
    // which is also at depth 1.
    menu->unlockConfirmTypeSprite->depth = 2;
    menu->unlockConfirmBtn = Button(cp, "unlockConfirmBtn", "btn_green", Vector3(-1.2f, -0.9f, 0.0f),
                                    Vector2(2.1f, 0.74f), "UNLOCK");
    menu->unlockConfirmCancleBtn = Button(cp, "unlockConfirmCancleBtn", "btn_red", Vector3(1.2f, -0.9f, 0.0f),
                                          Vector2(2.1f, 0.74f), "CANCEL");
    cp->SetActive(false);
    return menu;
}

}  // namespace menus::layout
