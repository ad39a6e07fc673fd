#include "menus/layout/MenuDeathLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/MenuDeath.h"
#include "menus/layout/UILayout.h"
#include "services/QVAdRenderer.h"
#include "services/QVAdRendererLayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// A caption and its value on one row of the score panel.
engine::UILabel* Row(engine::SceneObject* parent, const std::string& name, const std::string& caption,
                     float y) {
    // The caption is aligned left and the value right, so longer numbers grow towards the caption
    // and their last digits stay in line. Only the value label is returned; the caption is fixed
    // and can be found only by its name, such as ScoreValueCaption.
    Label(parent, name + "Caption", caption, Vector3(-0.3f, y, 0.0f), 0.3f, Ink(),
          engine::UITextAlignment::Left);
    return Label(parent, name, "0", Vector3(2.6f, y, 0.0f), 0.34f, Ink(), engine::UITextAlignment::Right);
}

// A coin button: the amount beside a coin, and a caption above.
engine::UIButton* CoinButton(engine::SceneObject* parent, const std::string& name, const std::string& sprite,
                             Vector3 at, const std::string& caption, engine::UILabel*& amount) {
    // Gives back two things: the button as the return value and its amount label through the
    // reference, which is normally a menu field. The label starts at 0 and has to be filled in
    // before the choice is shown.
    auto* b = Button(parent, name, sprite, at, Vector2(2.7f, 1.05f));
    auto* label =
        Label(b->sceneObject(), name + "Caption", caption, Vector3(0.0f, 0.22f, -0.01f), 0.26f, Paper());
    label->depth = 1;
    auto* coin =
        Sprite(b->sceneObject(), name + "Coin", "fennic_coin", Vector3(-0.75f, -0.2f, -0.01f), Vector2(0.4f));
    coin->depth = 1;
    amount = Label(b->sceneObject(), name + "Amount", "0", Vector3(0.15f, -0.2f, -0.01f), 0.32f, Paper());
    amount->depth = 1;
    return b;
}
// An advert renderer whose button darkens its frame while held.
QVAdRenderer* Renderer(engine::SceneObject* parent, const std::string& name, const std::string& slot,
                       AdvertType type, Vector3 at, Vector2 size) {
    QVAdRenderer* r = services::BuildAdRenderer(parent, name, slot, type, at, size);
    // Has to come after the renderer is built, because it looks up the frame among the renderer's
    // children.
    FrameTheButton(r);
    return r;
}
}  // namespace

// Finds the frame by name: a renderer called houseAdOneOnline needs a child called
// houseAdOneOnlineFrame. A null renderer, a missing button or a missing frame leaves everything as
// it was, so renaming the frame would lose the pressed effect without any error.
void FrameTheButton(QVAdRenderer* r) {
    if (!r) return;
    auto* button = r->GetComponent<engine::UIButton>();
    engine::Transform* frame = r->transform()->Find(r->sceneObject()->name() + "Frame");
    if (button && frame) {
        button->setTargetSprite(frame->sceneObject()->GetComponent<engine::UISprite>());
        button->usePressedColor = true;
    }
}

MenuDeath* BuildMenuDeath(engine::SceneObject* root, MenuTopBar* bar) {
    auto* death = Menu<MenuDeath>(root, "MenuDeath", bar, engine::UIDepth::Menus);
    death->showTopBar = true;
    death->RequiresShadowBackground = true;
    auto* panel = death->Panel;

    // Score panel.
    death->MainPanelParent = Object(panel, "MainPanelParent", Vector3(0.0f, 2.3f, 0.0f));
    auto* m = death->MainPanelParent;
    Sprite(m, "Back", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(6.0f, 3.5f));
    death->DeathText = Label(m, "DeathText", "That was fun!", Vector3(0.0f, 1.3f, 0.0f), 0.44f);
    death->CharactersButton2 =
        Button(m, "CharactersButton2", "panel_light", Vector3(-1.85f, 0.05f, 0.0f), Vector2(1.7f));
    // The portrait is a child of the button, so it moves and hides with it. The sprite named here
    // is only a starting picture for the field.
    death->portrait = Sprite(death->CharactersButton2->sceneObject(), "Portrait", "Midnight",
                             Vector3(0.0f, 0.0f, -0.01f), Vector2(1.5f), kPortraitSet);
    death->portrait->depth = 1;
    // Shifted left by 0.35, which puts the captions at x = -0.65 and the values' right edge at
    // 2.25. The portrait button ends at -1.0, so 0.35 stays free between it and the captions.
    auto* rows = Object(m, "Rows", Vector3(-0.35f, 0.0f, 0.0f));
    death->ScoreValue = Row(rows, "ScoreValue", "Score", 0.55f);
    death->DistanceValue = Row(rows, "DistanceValue", "Distance", 0.05f);
    death->CoinsValue = Row(rows, "CoinsValue", "Coins", -0.45f);
    auto* totals = Object(m, "Totals", Vector3(0.0f, -1.35f, 0.0f));
    Sprite(totals, "TotalCoinsIcon", "fennic_coin", Vector3(-2.5f, 0.0f, 0.0f), Vector2(0.36f));
    death->TotalCoins = Label(totals, "TotalCoins", "0", Vector3(-2.25f, 0.0f, 0.0f), 0.28f, Ink(),
                              engine::UITextAlignment::Left);
    Sprite(totals, "TotalGemsIcon", "fennic_gem", Vector3(-0.4f, 0.0f, 0.0f), Vector2(0.36f));
    death->TotalGems = Label(totals, "TotalGems", "0", Vector3(-0.15f, 0.0f, 0.0f), 0.28f, Ink(),
                             engine::UITextAlignment::Left);
    // The amount is plain text in the caption and is not tied to the coins actually given, so a
    // changed reward needs a change here as well.
    death->freeCoinsButton = Button(totals, "freeCoinsButton", "btn_blue", Vector3(2.1f, 0.0f, 0.0f),
                                    Vector2(1.6f, 0.5f), "VIDEO +1000", 0.2f);

    // The coin choice, on a panel of its own that slides away once the coins are claimed.
    death->ButtonPanel = Object(panel, "ButtonPanel", Vector3(0.0f, -0.05f, 0.0f));
    // Each button is 2.7 wide and centred 1.45 from the middle, so their inner edges lie at -0.1
    // and 0.1 with a gap of 0.2.
    death->collectCoinsBtn = CoinButton(death->ButtonPanel, "collectCoinsBtn", "btn_green",
                                        Vector3(-1.45f, 0.0f, 0.0f), "COLLECT", death->coinsCollected);
    death->multiplyCoinsBtn =
        CoinButton(death->ButtonPanel, "multiplyCoinsBtn", "btn_blue", Vector3(1.45f, 0.0f, 0.0f), "WATCH",
                   death->coinsCollectedMultiplier);
    death->coinMultiplyValue = Label(death->multiplyCoinsBtn->sceneObject(), "coinMultiplyValue", "x2",
                                     Vector3(0.95f, 0.22f, -0.01f), 0.3f, Paper());
    death->coinMultiplyValue->depth = 1;
    death->coinsParticleEffect = Particles(panel, "coinsParticleEffect", Vector3(0.0f, 0.8f, -0.2f), 0.22f,
                                           engine::Color(1.0f, 0.85f, 0.2f, 1.0f));
    // The whole object is switched off, so whoever plays the effect must activate it first.
    death->coinsParticleEffect->sceneObject()->SetActive(false);

    // The video house advert and its stand-by.
    auto video = services::BuildVideoHouseAd(panel, Vector3(0.0f, -1.95f, 0.0f));
    death->videoHouseAd = video.videoHouseAd;
    death->videoHouseAdRenderer = video.videoHouseAdRenderer;
    // This renderer does not come from the Renderer helper above, so its frame has to be hooked up
    // here.
    FrameTheButton(video.videoHouseAdRenderer);
    death->videoHouseAdText = video.videoHouseAdText;
    death->videoHouseAdCollider = video.videoHouseAdCollider;
    death->offlineVideoHouseAd = video.offlineVideoHouseAd;

    // Four advert tiles, each with its stand-by.
    static const char* kTiles[4] = {"houseAdOne", "houseAdTwo", "houseAdThree", "houseAdFour"};
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -2.25, -0.75, 0.75 and 2.25. A tile 1.3 wide on a pitch of 1.5
        // leaves 0.2 between neighbours, and the row is centred on the panel.
        const Vector3 at(-2.25f + 1.5f * static_cast<float>(i), -3.35f, 0.0f);
        const std::string name = kTiles[i];
        // The four tiles ask for the same slot and differ only in name and position.
        death->houseAdOnline[i] =
            Renderer(panel, name + "Online", "ENDOFLEVEL", AdvertType::Small, at, Vector2(1.3f, 0.7f))
                ->sceneObject();
        death->houseAdOffline[i] = Object(panel, name + "Offline", at);
        Sprite(death->houseAdOffline[i], name + "OfflineBack", "panel_dark", Vector3(0.0f, 0.0f, 0.01f),
               Vector2(1.36f, 0.76f));
        Label(death->houseAdOffline[i], name + "OfflineText", "Offline", Vector3(0.0f), 0.22f, Paper());
    }

    // Navigation, apart from the coin choice.
    auto* nav = Object(panel, "Navigation", Vector3(0.0f, -4.25f, 0.0f));
    death->HomeButton = Button(nav, "HomeButton", "btn_home", Vector3(-2.35f, 0.0f, 0.0f), Vector2(0.85f));
    death->CharactersButton = Button(nav, "CharactersButton", "btn_blue", Vector3(-1.05f, 0.0f, 0.0f),
                                     Vector2(1.5f, 0.75f), "CATS", 0.28f);
    death->PlayButton =
        Button(nav, "PlayButton", "btn_play", Vector3(0.6f, 0.0f, 0.0f), Vector2(1.6f, 0.85f));
    death->ShopButton = Button(nav, "ShopButton", "small_orange_btn", Vector3(2.2f, 0.0f, 0.0f),
                               Vector2(1.3f, 0.75f), "SHOP", 0.28f);

    // The full-screen house advert, above the rest of the menu.
    death->fullScreenHouseAd = Object(panel, "fullScreenHouseAd", Vector3(0.0f, 0.0f, -0.5f));
    // A panel of its own over the menu's: the menu's texts and buttons must not show through.
    death->fullScreenHouseAd->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus + 40;
    Box(death->fullScreenHouseAd, "fullScreenHouseAdDimmer", Vector3(0.0f, 0.0f, 0.02f), Vector2(7.0f, 10.0f),
        engine::Color(0.0f, 0.0f, 0.0f, 0.7f));
    Blocker(death->fullScreenHouseAd, "fullScreenHouseAdBlocker");
    // Built through the same helper as the tiles, so it gets the pressed effect too, but with its
    // own slot and the full-screen type.
    death->fullScreenHouseAdRenderer =
        Renderer(death->fullScreenHouseAd, "fullScreenHouseAdRenderer", "INTERSTITIAL",
                 AdvertType::FullScreen, Vector3(0.0f, 0.0f, 0.0f), Vector2(5.6f, 7.6f));
    // The advert's half size is 2.8 by 3.8, so this centre puts the button over its top right
    // corner. The z of -0.05 keeps it in front of the picture.
    death->fullScreenAdCloseButton = Button(death->fullScreenHouseAd, "fullScreenAdCloseButton", "btn_close",
                                            Vector3(2.7f, 3.95f, -0.05f), Vector2(0.7f));
    // Its dimmer and blocker are children, so they go off with it and the menu below stays usable.
    death->fullScreenHouseAd->SetActive(false);

    // Eats taps while an interstitial may come up.
    death->screenBlock = Object(panel, "screenBlock", Vector3(0.0f, 0.0f, -0.8f));
    Blocker(death->screenBlock, "screenBlockCover");
    // Starts off, since an active blocker would eat the taps meant for the menu.
    death->screenBlock->SetActive(false);
    return death;
}

}  // namespace menus::layout
