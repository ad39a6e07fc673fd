#include "menus/MenuScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuMain2.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/layout/LoadingLayouts.h"

namespace menus {
namespace {

using engine::SceneObject;

SceneObject* Child(SceneObject* parent, const std::string& name) {
    return SceneObject::Create(name, parent->transform());
}

template <class T>
T* Add(SceneObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<T>();
}

engine::UIButton* Button(SceneObject* parent, const std::string& name) {
    auto* obj = Child(parent, name);
    obj->AddComponent<engine::UISprite>();
    obj->AddComponent<engine::UICollider>();
    return obj->AddComponent<engine::UIButton>();
}

template <class T>
T* Menu(SceneObject* root, const std::string& name, MenuTopBar* bar) {
    auto* obj = Child(root, name);
    auto* panel = Child(obj, name + "Panel");
    panel->AddComponent<engine::UIPanel>();
    T* menu = obj->AddComponent<T>();
    menu->Panel = panel;
    menu->topBar = bar;
    return menu;
}

PowerBar* Bar(SceneObject* parent, const std::string& name) {
    auto* obj = Child(parent, name);
    auto* bar = obj->AddComponent<PowerBar>();
    for (int i = 0; i < 10; ++i) bar->bars.push_back(Child(obj, "Segment" + std::to_string(i)));
    bar->Magnet = Child(obj, "Magnet");
    bar->Shield = Child(obj, "Shield");
    bar->DoubleJump = Child(obj, "DoubleJump");
    bar->X2 = Child(obj, "X2");
    return bar;
}

}  // namespace

NMenuManager* BuildMenuObjects() {
    auto* root = SceneObject::Create("Menus");

    auto* barObject = Child(root, "TopBar");
    auto* bar = barObject->AddComponent<MenuTopBar>();
    bar->panel = Child(barObject, "TopBarPanel");
    bar->coinsTxt = Add<engine::UILabel>(bar->panel, "Coins");
    bar->gemsTxt = Add<engine::UILabel>(bar->panel, "Gems");
    bar->CoinBtn = Button(bar->panel, "CoinButton");
    bar->GemBtn = Button(bar->panel, "GemButton");
    bar->plusBtns = {Child(bar->panel, "CoinPlus"), Child(bar->panel, "GemPlus")};

    auto* title = Menu<MenuMain2>(root, "MenuMain2", bar);
    title->showTopBar = true;

    auto* hud = Menu<MenuPlay>(root, "MenuPlay", bar);
    auto* p = hud->Panel;
    hud->scorePanel = Child(p, "ScorePanel");
    hud->ScoreText = Add<engine::UILabel>(hud->scorePanel, "Score");
    hud->CoinText = Add<engine::UILabel>(hud->scorePanel, "RunCoins");
    hud->ScoreMultiplierText = Add<engine::UILabel>(p, "Multiplier");
    hud->PauseButton = Button(p, "PauseButton");
    hud->ResumeCountdownLabel = Add<engine::UISprite>(p, "ResumeCountdown");
    hud->NotificationObject = Child(p, "Notification");
    hud->NotificationTitle = Add<engine::UILabel>(hud->NotificationObject, "NotificationTitle");
    hud->NotificationDescription = Add<engine::UILabel>(hud->NotificationObject, "NotificationDescription");
    hud->WordBlack = Add<engine::UILabel>(hud->NotificationObject, "WordBlack");
    hud->WordWhite = Add<engine::UILabel>(hud->NotificationObject, "WordWhite");
    hud->DeathRocketButton = Button(p, "DeathRocketButton");
    hud->SuperBoostButton = Button(p, "SuperBoostButton");
    hud->boostBuy = Button(p, "BoostBuy");
    hud->boostBarSprite = Child(p, "BoostBar");
    hud->boostArrow = Child(p, "BoostArrow");
    hud->boostTxt = Child(p, "BoostText");
    hud->noCoinsBoost = Child(p, "NoCoinsBoost");
    hud->noCoinsBoost->SetActive(false);
    hud->powerBar1 = Bar(p, "PowerBar1");
    hud->powerBar2 = Bar(p, "PowerBar2");
    hud->powerBar3 = Bar(p, "PowerBar3");
    hud->powerBar4 = Bar(p, "PowerBar4");
    hud->AdLabel = Child(p, "AdLabel");
    hud->Banner = Child(p, "Banner");

    auto* pause = Menu<MenuPause>(root, "MenuPause", bar);
    pause->mainPanel = Child(pause->Panel, "MainPanel");
    pause->bottomPanel = Child(pause->Panel, "BottomPanel");
    pause->ResumeButton = Button(pause->mainPanel, "ResumeButton");
    pause->HomeButton = Button(pause->mainPanel, "HomeButton");
    pause->RequiresShadowBackground = true;
    pause->RequiresAudioFilter = true;

    auto* revive = Menu<MenuResurrection>(root, "MenuResurrection", bar);
    revive->ScaleParent = Child(revive->Panel, "ScaleParent");
    revive->ButtonSaveMe = Button(revive->ScaleParent, "ButtonSaveMe");
    revive->ButtonWatchVid = Button(revive->ScaleParent, "ButtonWatchVid");
    revive->ButtonSaveMeBig = Button(revive->ScaleParent, "ButtonSaveMeBig");
    revive->GemsCostTextFront = Add<engine::UILabel>(revive->ButtonSaveMe->sceneObject(), "Price");
    revive->GemsCostTextFront2 = Add<engine::UILabel>(revive->ButtonSaveMeBig->sceneObject(), "Price");
    revive->CurrentGems = Add<engine::UILabel>(revive->ScaleParent, "CurrentGems");
    revive->timer = Child(revive->ScaleParent, "Timer");
    revive->tapAnim = Child(revive->ScaleParent, "TapHint");
    revive->notEnoughGemsOverlay = Child(root, "NotEnoughGems");
    revive->notEnoughGemsOverlay->SetActive(false);
    revive->RequiresShadowBackground = true;

    auto* death = Menu<MenuDeath>(root, "MenuDeath", bar);
    death->showTopBar = true;
    auto* gift = Menu<MenuGiftBox>(root, "MenuGiftBox", bar);
    gift->RequiresShadowBackground = true;
    gift->mainPanel = Child(gift->Panel, "MainPanel");
    auto* mega = Menu<MenuMegaGiftBox>(root, "MenuMegaGiftBox", bar);
    mega->RequiresShadowBackground = true;
    mega->mainPanel = Child(mega->Panel, "MainPanel");
    Menu<OstrelMoreGamesManager>(root, "OstrelMoreGamesManager", bar);
    services::BuildConsentFormLayout(root, bar);

    auto* managerObject = Child(root, "NMenuManager");
    auto* shadow = Child(root, "ShadowBackground");
    shadow->AddComponent<engine::UISprite>()->color = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
    shadow->SetActive(false);
    auto* white = Child(root, "ResurrectionWhiteBack");
    white->AddComponent<engine::UISprite>();
    white->SetActive(false);
    auto* filter = managerObject->AddComponent<engine::AudioLowPassFilter>();
    filter->setEnabled(false);

    auto* manager = managerObject->AddComponent<NMenuManager>();
    manager->lowPassFilter = filter;
    manager->ShadowBackgroundObject = shadow;
    manager->ResurrectionWhiteBack = white;
    return manager;
}

}  // namespace menus
