/*
 * Assembles the menus' part of the scene in code and hands back the menu stack. Two root objects
 * are made: "Menus" holds the screens, and "LayoutUI" carries the scaled canvas that the play
 * menu's layout function also receives. The screens share one top bar, so it is made before them.
 * A few returned pointers are kept to wire one screen to another, and NMenuManager is added once
 * the screens exist. LayoutCanvas finds the second root again later by its object name.
 */
#include "menus/MenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDepth.h"
#include "menus/MenuCharacterSelect.h"
#include "menus/MenuDeath.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuMain2.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuPause.h"
#include "menus/MenuPlay.h"
#include "menus/MenuResurrection.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "menus/ResolutionManager.h"
#include "menus/layout/BackdropsLayout.h"
#include "menus/layout/Menu12DaysLayout.h"
#include "menus/layout/MenuBuyLastCharLayout.h"
#include "menus/layout/MenuCharacterSelectLayout.h"
#include "menus/layout/MenuDeathLayout.h"
#include "menus/layout/MenuFreeCoinGemLayout.h"
#include "menus/layout/MenuGiftBoxLayout.h"
#include "menus/layout/MenuMain2Layout.h"
#include "menus/layout/MenuMainLayout.h"
#include "menus/layout/MenuMissionsLayout.h"
#include "menus/layout/MenuNotEnoughLayout.h"
#include "menus/layout/MenuOptionsLayout.h"
#include "menus/layout/MenuPauseLayout.h"
#include "menus/layout/MenuPlayLayout.h"
#include "menus/layout/MenuPurchasesLayout.h"
#include "menus/layout/MenuResurrectionLayout.h"
#include "menus/layout/MenuShopLayout.h"
#include "menus/layout/MenuTopBarLayout.h"
#include "menus/layout/MissionCompleteMenuLayout.h"
#include "menus/layout/QVMsgBoxLayout.h"
#include "menus/layout/UILayout.h"
#include "services/OstrelMoreGamesLayout.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/layout/LoadingLayouts.h"

namespace menus {

using engine::SceneObject;

namespace {
// The menus' camera: orthographic, 1 unit = 100 logical pixels (half the 960-pixel height is 4.8 units).
constexpr float kMenuOrthographicSize = 4.8f;
}  // namespace

// The lookup is by name on each call, so the string must stay equal to the one BuildMenuObjects
// creates. The result is null until that function has run, so callers have to check it.
engine::UIRoot* LayoutCanvas() {
    SceneObject* obj = engine::World::Find("LayoutUI");
    return obj ? obj->GetComponent<engine::UIRoot>() : nullptr;
}

// The order of calls matters: the top bar comes before the screens that take it, the title screen
// before character select, and the screens before the manager. Nothing here looks for objects of
// an earlier call, so a second call in the same scene would add a second set.
NMenuManager* BuildMenuObjects() {
    auto* camera = SceneObject::Create("UICamera")->AddComponent<engine::UICamera>();
    camera->orthographicSize = kMenuOrthographicSize;

    auto* root = SceneObject::Create("Menus");
    // The layout UI (rectangles laid out for a screen 1133 units tall) under its own root.
    auto* layout = SceneObject::Create("LayoutUI");
    auto* canvas = layout->AddComponent<engine::UIRoot>();
    layout->AddComponent<ResolutionManager>();
    canvas->ApplyScale();  // before any rectangle under it is anchored

    // One layout function per screen (menus/layout/<Menu>Layout.cpp).
    MenuTopBar* bar = layout::BuildMenuTopBar(root);
    // Kept because character select, built further down, is given this screen's
    // CharacterBikeManager; moving that call above this one would leave it without one.
    MenuMain2* title = layout::BuildMenuMain2(root, bar);
    layout::BuildMenuMain(root, bar);
    layout::BuildMenuOptions(root, bar);
    layout::BuildMenuPlay(root, layout, bar);
    MenuPause* pause = layout::BuildMenuPause(root, bar);
    layout::BuildMenuResurrection(root, bar);
    layout::BuildMenuDeath(root, bar);
    layout::BuildMenuCharacterSelect(root, bar, title->CharacterBikeManager);
    layout::BuildMenuGiftBox(root, bar);
    layout::BuildMenuMegaGiftBox(root, bar);
    layout::BuildMenuMissions(root, bar);
    layout::BuildMenu12Days(root, bar);
    layout::BuildMissionCompleteMenu(root, bar);
    services::BuildOstrelMoreGamesLayout(
        *layout::Menu<OstrelMoreGamesManager>(root, "OstrelMoreGamesManager", bar, engine::UIDepth::Menus));
    services::BuildConsentFormLayout(root, bar);

    layout::BuildMenuBuyLastChar(root, bar);
    layout::BuildMenuShop(root, bar);
    layout::BuildMenuPurchases(root, bar);
    layout::BuildMenuFreeCoinGem(root, bar);
    layout::BuildMenuFreeGemsInfoPanel(root, bar);
    layout::BuildMenuPrizes(root, bar);
    // The pause menu's resume closes an open coins prompt first.
    pause->notEnoughCoinsMenu = layout::BuildMenuNotEnoughCoins(root, bar)->Panel;
    layout::BuildMenuNotEnoughGems(root, bar);

    layout::BuildQVMsgBox(root);

    auto* managerObject = layout::Object(root, "NMenuManager");
    SceneObject* shadow = layout::BuildShadowBackground(root);
    SceneObject* white = layout::BuildResurrectionWhiteBack(root);
    auto* filter = managerObject->AddComponent<engine::AudioLowPassFilter>();
    // Starts switched off, so sound passes unfiltered until something enables it through the
    // manager's lowPassFilter.
    filter->setEnabled(false);

    // Last, so that its creation finds every menu above.
    auto* manager = managerObject->AddComponent<NMenuManager>();
    // These fields are filled in only after AddComponent has returned, so code that runs during
    // the manager's creation can't rely on them yet.
    manager->lowPassFilter = filter;
    manager->ShadowBackgroundObject = shadow;
    manager->ResurrectionWhiteBack = white;
    return manager;
}

}  // namespace menus
