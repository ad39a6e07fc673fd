#include "menus/layout/MenuPlayLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "engine/ui/UIRect.h"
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

    hud->PauseButton =
        Button(top, "PauseButton", "btn_pause", Vector3(1.728364f, -1.279631f, 0.0f), Vector2(0.9f));

    hud->ResumeCountdownLabel = Sprite(p, "ResumeCountdown", "3", Vector3(0.0f, 0.8f, 0.0f));
    hud->ResumeCountdownLabel->sceneObject()->SetActive(false);

    // The drop-down notice rests above the top edge and drops into view.
    hud->NotificationObject = Object(top, "Notification", hud->OrigNotificationPos);
    Sprite(hud->NotificationObject, "Back", "panel", Vector3(-0.4f, 0.0f, 0.01f), Vector2(2.6f, 1.2f));
    hud->NotificationTitle =
        Label(hud->NotificationObject, "NotificationTitle", "", Vector3(-0.4f, 0.3f, 0.0f), 0.26f);
    hud->NotificationDescription =
        Label(hud->NotificationObject, "NotificationDescription", "", Vector3(-0.4f, -0.1f, 0.0f), 0.2f);
    hud->NotificationDescription->maxWidth = 2.4f;
    hud->WordBlack =
        Label(hud->NotificationObject, "WordBlack", "", Vector3(-0.4f, -0.2f, 0.0f), 0.34f, Ink());
    hud->WordWhite = Label(hud->NotificationObject, "WordWhite", "", Vector3(-0.4f, -0.2f, -0.01f), 0.34f,
                           engine::Color(1.0f, 0.6f, 0.1f, 1.0f));

    // Super boost: the level strip under the top edge, the offers in the lower right.
    auto* boost = Object(top, "BoostBar", Vector3(0.0f, -0.18f, 0.0f));
    hud->boostBarSprite =
        Sprite(boost, "BoostBarSprite", "boost1", Vector3(0.0f, -0.3f, 0.0f))->sceneObject();
    auto* arrows = Object(boost, "BoostArrows", Vector3(0.0f, -0.75f, 0.0f));
    arrows->transform()->setLocalScale(Vector3(0.45f, 0.45f, 1.0f));
    hud->boostArrow =
        Sprite(arrows, "BoostArrow", "arrow", Vector3(hud->arrowPositions[0], 0.0f, 0.0f))->sceneObject();
    hud->boostTxt =
        Label(boost, "BoostText", "BOOST!", Vector3(0.0f, -1.2f, 0.0f), 0.3f, Paper())->sceneObject();
    hud->SuperBoostButton =
        Button(p, "SuperBoostButton", "store_boosterArrow", Vector3(2.55f, -2.9f, 0.0f), Vector2(0.9f));
    hud->boostBuy = Button(p, "BoostBuy", "small_orange_btn", Vector3(2.2f, -3.85f, 0.0f),
                           Vector2(1.6f, 0.64f), "BOOST 2000", 0.2f);
    hud->DeathRocketButton =
        Button(p, "DeathRocketButton", "btn_rocket", Vector3(-2.3f, -3.85f, 0.0f), Vector2(1.4f, 0.7f));
    hud->DeathRocketButton->sceneObject()->SetActive(false);
    hud->noCoinsBoost =
        Label(p, "NoCoinsBoost", "Not enough coins!", Vector3(0.0f, -2.6f, 0.0f), 0.34f, Paper())
            ->sceneObject();
    hud->noCoinsBoost->SetActive(false);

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
