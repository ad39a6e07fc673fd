#include "menus/layout/MenuPlayLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "engine/ui/UIRect.h"
#include "menus/EffectWidgets.h"
#include "menus/MenuPlay.h"
#include "menus/PowerBar.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// One power-up bar: the four icons on top of each other, then ten segments to the right. Bars sit
// under a parent scaled by a quarter, so the HUD's row positions (3.73, 4.18 ...) land in the
// screen's lower-left corner.
PowerBar* Bar(SceneObject* parent, const std::string& name) {
    auto* obj = Object(parent, name);
    auto* bar = obj->AddComponent<PowerBar>();
    Sprite(obj, "Back", "bar_back", Vector3(3.6f, 0.0f, 0.01f), Vector2(5.6f, 1.4f));
    for (int i = 0; i < 10; ++i)
        bar->bars.push_back(Sprite(obj, "Segment" + std::to_string(i), "bar_segment",
                                   Vector3(1.5f + 0.5f * i, 0.0f, 0.0f), Vector2(0.4f, 1.0f))
                                ->sceneObject());
    bar->Magnet = Sprite(obj, "Magnet", "store_powerMagnet", Vector3(0.0f), Vector2(1.8f))->sceneObject();
    bar->Shield = Sprite(obj, "Shield", "shield", Vector3(0.0f), Vector2(1.8f))->sceneObject();
    bar->DoubleJump = Sprite(obj, "DoubleJump", "spring", Vector3(0.0f), Vector2(1.8f))->sceneObject();
    bar->X2 = Sprite(obj, "X2", "x2", Vector3(0.0f), Vector2(1.8f))->sceneObject();
    obj->SetActive(false);  // a bar shows itself while its power-up runs
    return bar;
}

}  // namespace

MenuPlay* BuildMenuPlay(SceneObject* root, SceneObject* layoutRoot, MenuTopBar* topBar) {
    auto* hud = Menu<MenuPlay>(root, "MenuPlay", topBar, engine::UIDepth::Hud);
    auto* p = hud->Panel;
    // The HUD's positions are offsets from the top centre of the screen.
    auto* top = Object(p, "TopAnchor", Vector3(0.0f, kTop, 0.0f));

    hud->scorePanel = Object(top, "ScorePanel", Vector3(-3.118917f, -1.506416f, 0.0f));
    Sprite(hud->scorePanel, "Back", "panel_dark", Vector3(1.25f, 0.1f, 0.01f), Vector2(2.6f, 1.3f));
    hud->ScoreText = Label(hud->scorePanel, "Score", "0", Vector3(0.2f, 0.38f, 0.0f), 0.5f, Paper(),
                           engine::UITextAlignment::Left);
    Sprite(hud->scorePanel, "CoinIcon", "fennic_coin", Vector3(0.42f, -0.2f, 0.0f), Vector2(0.42f));
    hud->CoinText = Label(hud->scorePanel, "RunCoins", "0", Vector3(0.72f, -0.2f, 0.0f), 0.36f, Paper(),
                          engine::UITextAlignment::Left);
    hud->ScoreMultiplierText = Label(hud->scorePanel, "Multiplier", "X2", Vector3(0.2f, -0.85f, 0.0f), 0.4f,
                                     engine::Color(1.0f, 0.85f, 0.2f, 1.0f), engine::UITextAlignment::Left);
    // The multiplier pulses while the score doubler runs.
    auto* pulse = hud->ScoreMultiplierText->sceneObject()->AddComponent<TextPulse>();
    pulse->textMesh = engine::Ref<engine::UILabel>(hud->ScoreMultiplierText);
    pulse->pulseColor = engine::Color(1.0f, 0.45f, 0.1f, 1.0f);

    hud->PauseButton =
        Button(top, "PauseButton", "btn_pause", Vector3(1.728364f, -1.279631f, 0.0f), Vector2(0.9f));

    hud->ResumeCountdownLabel = Sprite(p, "ResumeCountdown", "3", Vector3(0.0f, 0.8f, 0.0f));
    hud->ResumeCountdownLabel->sceneObject()->SetActive(false);

    // The drop-down notice rests above the top edge and drops into view.
    // Its contents hang a little below its anchor, so that the dropped notice clears the pause button.
    hud->NotificationObject = Object(top, "Notification", hud->OrigNotificationPos);
    Sprite(hud->NotificationObject, "Back", "panel", Vector3(-0.4f, -0.35f, 0.01f), Vector2(2.6f, 1.2f));
    hud->NotificationTitle =
        Label(hud->NotificationObject, "NotificationTitle", "", Vector3(-0.4f, -0.05f, 0.0f), 0.26f);
    hud->NotificationDescription =
        Label(hud->NotificationObject, "NotificationDescription", "", Vector3(-0.4f, -0.45f, 0.0f), 0.2f);
    hud->NotificationDescription->maxWidth = 2.4f;
    hud->WordBlack =
        Label(hud->NotificationObject, "WordBlack", "", Vector3(-0.4f, -0.55f, 0.0f), 0.34f, Ink());
    hud->WordWhite = Label(hud->NotificationObject, "WordWhite", "", Vector3(-0.4f, -0.55f, -0.01f), 0.34f,
                           engine::Color(1.0f, 0.6f, 0.1f, 1.0f));

    // Super boost: the level strip under the top edge, the offers in the lower right.
    auto* boost = Object(top, "BoostBar", Vector3(0.0f, -0.18f, 0.0f));
    hud->boostBar = boost;
    hud->boostBarSprite =
        Sprite(boost, "BoostBarSprite", "boost1", Vector3(0.0f, -0.3f, 0.0f))->sceneObject();
    auto* arrows = Object(boost, "BoostArrows", Vector3(0.0f, -0.75f, 0.0f));
    arrows->transform()->setLocalScale(Vector3(0.45f, 0.45f, 1.0f));
    hud->boostArrow =
        Sprite(arrows, "BoostArrow", "arrow", Vector3(hud->arrowPositions[0], 0.0f, 0.0f))->sceneObject();
    hud->boostTxt =
        Label(boost, "BoostText", "BOOST!", Vector3(0.0f, -1.2f, 0.0f), 0.3f, Paper())->sceneObject();
    hud->m_Smoke = Particles(boost, "m_Smoke", Vector3(0.0f, -0.3f, -0.02f), 0.35f,
                             engine::Color(0.85f, 0.85f, 0.9f, 0.8f));
    hud->SuperBoostButton =
        Button(p, "SuperBoostButton", "store_boosterArrow", Vector3(2.6f, -2.25f, 0.0f), Vector2(0.9f));
    // A plain purple button: the caption would overlap the word printed on "btn_video".
    hud->boostAd = Button(p, "boostAd", "btn_purple", Vector3(2.2f, -3.15f, 0.0f), Vector2(1.6f, 0.64f),
                          "FREE BOOST", 0.2f);
    hud->boostBuy = Button(p, "BoostBuy", "small_orange_btn", Vector3(2.2f, -3.9f, 0.0f),
                           Vector2(1.6f, 0.64f), "BOOST 2000", 0.2f);
    // The death rocket sits on the left, above the power-up bars.
    hud->DeathRocketButtonObject = Object(p, "DeathRocketButtonObject", Vector3(-2.4f, -2.3f, 0.0f));
    hud->DeathRocketButton = Button(hud->DeathRocketButtonObject, "DeathRocketButton", "btn_rocket",
                                    Vector3(0.0f), Vector2(1.4f, 0.7f));
    hud->DeathRocketButtonObject->SetActive(false);
    hud->noCoinsBoost =
        Label(p, "NoCoinsBoost", "Not enough coins!", Vector3(0.0f, -2.6f, 0.0f), 0.34f, Paper())
            ->sceneObject();
    hud->noCoinsBoost->SetActive(false);
    hud->noVideoBoost =
        Label(p, "noVideoBoost", "No video available!", Vector3(0.0f, -2.6f, 0.0f), 0.34f, Paper())
            ->sceneObject();
    hud->noVideoBoost->SetActive(false);

    // The shield counter beside the pause button; it blinks while the shield cools down.
    hud->shields = Object(top, "shields", Vector3(2.78f, -1.2f, 0.0f));
    Sprite(hud->shields, "Icon", "shield", Vector3(0.0f), Vector2(0.56f));
    hud->shieldTxt = Label(hud->shields, "shieldTxt", "0", Vector3(0.0f, -0.45f, 0.0f), 0.26f, Paper());
    hud->shields->SetActive(false);

    // The coin-sprint meter on the left edge: it fills with sprint coins, then empties over the
    // sprint while the stars ride its top. The star track's 10 units (-5 to 5) span the meter.
    hud->staminaBarHolder = Object(p, "staminaBarHolder", Vector3(-2.85f, 0.6f, 0.0f));
    Box(hud->staminaBarHolder, "Back", Vector3(0.0f, 0.0f, 0.02f), Vector2(0.38f, 2.8f),
        engine::Color(0.1f, 0.1f, 0.15f, 0.75f));
    hud->staminaBar = Box(hud->staminaBarHolder, "staminaBar", Vector3(0.0f, 0.0f, 0.01f),
                          Vector2(0.26f, 2.7f), engine::Color(1.0f, 0.8f, 0.15f, 1.0f));
    hud->staminaBar->clipRect = engine::Rect(0.0f, 0.0f, 1.0f, 0.0f);
    Sprite(hud->staminaBarHolder, "CoinIcon", "fennic_coin", Vector3(0.0f, 1.65f, 0.0f), Vector2(0.42f));
    auto* track = Object(hud->staminaBarHolder, "StarTrack", Vector3(0.0f, 1.35f, -0.01f));
    track->transform()->setLocalScale(Vector3(0.54f, 0.54f, 1.0f));
    hud->StarBar =
        Particles(track, "StarBar", Vector3(0.0f, -5.0f, 0.0f), 0.3f, engine::Color(1.0f, 0.95f, 0.5f, 1.0f));
    hud->StarBar->sceneObject()->SetActive(false);
    hud->CoinBoostTxt = Object(top, "CoinBoostTxt");
    Label(hud->CoinBoostTxt, "Text", "COIN SPRINT!", Vector3(0.0f, -2.35f, 0.0f), 0.44f,
          engine::Color(1.0f, 0.85f, 0.2f, 1.0f));
    hud->CoinBoostTxt->SetActive(false);

    // The tutorial prompt: its text, the arrow that slides in the swipe's direction and the
    // double-tap hint. The arrow's holder is scaled so its four-unit start offset lands 1.2
    // units out.
    hud->tutorial = Object(top, "tutorial", Vector3(-0.19f, -3.56f, 0.0f));
    Box(hud->tutorial, "Back", Vector3(0.19f, 0.0f, 0.02f), Vector2(5.4f, 0.9f),
        engine::Color(0.0f, 0.0f, 0.0f, 0.45f));
    hud->tutorialText = Label(hud->tutorial, "tutorialText", "", Vector3(0.19f, 0.0f, 0.0f), 0.42f, Paper());
    hud->tutorialText->maxWidth = 5.2f;
    auto* arrowHolder = Object(hud->tutorial, "ArrowHolder", Vector3(0.19f, -1.6f, 0.0f));
    arrowHolder->transform()->setLocalScale(Vector3(0.3f, 0.3f, 1.0f));
    hud->tutArrow = Sprite(arrowHolder, "tutArrow", "arrow", Vector3(0.0f), Vector2(2.4f, 3.6f));
    hud->tutArrow->sceneObject()->SetActive(false);
    hud->tapClip = Object(hud->tutorial, "tapClip", Vector3(0.19f, -1.5f, 0.0f));
    auto* hint = Sprite(hud->tapClip, "Hint", "tap_hint", Vector3(0.0f, 0.0f, 0.01f), Vector2(0.9f));
    hud->tapClip->AddComponent<FadeColour>()->spriteToFade = engine::Ref<engine::UISprite>(hint);
    Sprite(hud->tapClip, "Hand", "hand", Vector3(0.25f, -0.3f, 0.0f), Vector2(0.7f));
    hud->tapClip->SetActive(false);
    hud->tutorial->SetActive(false);

    auto* bars = Object(p, "PowerBars", Vector3(kLeft, kBottom, 0.0f));
    bars->transform()->setLocalScale(Vector3(0.25f, 0.25f, 1.0f));
    hud->powerBar1 = Bar(bars, "PowerBar1");
    hud->powerBar2 = Bar(bars, "PowerBar2");
    hud->powerBar3 = Bar(bars, "PowerBar3");
    hud->powerBar4 = Bar(bars, "PowerBar4");

    // The advert label over the banner, and the banner's area in the layout UI (sized to the
    // padded banner while one shows).
    hud->AdLabel =
        Label(top, "AdLabel", "Advertisement", Vector3(0.0f, -0.2f, 0.0f), 0.2f, Paper())->sceneObject();
    auto* banner = Object(layoutRoot, "Banner");
    auto* rect = banner->AddComponent<engine::UIRect>();
    rect->setAnchorMin({0.5f, 1.0f});
    rect->setAnchorMax({0.5f, 1.0f});
    rect->setPivot({0.5f, 1.0f});
    rect->setAnchoredPosition({0.0f, 0.0f});
    rect->SetSize({0.0f, 0.0f});
    banner->AddComponent<engine::UISprite>()->color = engine::Color(0.1f, 0.1f, 0.1f, 0.5f);
    hud->Banner = banner;
    banner->SetActive(false);
    return hud;
}

}  // namespace menus::layout
