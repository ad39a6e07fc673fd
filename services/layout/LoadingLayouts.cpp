#include "services/layout/LoadingLayouts.h"

#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuTopBar.h"
#include "services/LoadGame.h"
#include "services/QVConsentForm.h"

namespace services {
namespace {
using engine::SceneObject;

SceneObject* Child(SceneObject* parent, const char* name) {
    return SceneObject::Create(name, parent->transform());
}

engine::UIButton* Button(SceneObject* parent, const char* name) {
    auto* obj = Child(parent, name);
    obj->AddComponent<engine::UISprite>();
    obj->AddComponent<engine::UICollider>();
    return obj->AddComponent<engine::UIButton>();
}
}  // namespace

LoadGame* BuildLoadGameLayout(SceneObject* uiRoot) {
    auto* loader = Child(uiRoot, "LoadGame")->AddComponent<LoadGame>();
    auto* spinner = Child(uiRoot, "loadingBar");
    spinner->AddComponent<engine::UISprite>();
    loader->loadingBar = spinner->transform();
    auto* fill = Child(uiRoot, "LoadProgress");
    loader->progressFill = fill->AddComponent<engine::UISprite>();
    loader->progressFill->setFillAmount(0.0f);
    fill->SetActive(false);
    return loader;
}

LoadWebGame* BuildLoadWebGameLayout(SceneObject* uiRoot) {
    auto* loader = Child(uiRoot, "LoadWebGame")->AddComponent<LoadWebGame>();
    loader->backgroundTexture = Child(uiRoot, "Background")->AddComponent<engine::UISprite>();
    loader->LoaderParent = Child(uiRoot, "LoaderParent");
    loader->loadingBar = Child(loader->LoaderParent, "loadingBar")->AddComponent<engine::UISprite>();
    loader->loadingLabel = Child(loader->LoaderParent, "loadingLabel")->AddComponent<engine::UILabel>();
    loader->loadingLabel->setText("Loading...");
    loader->loadingRotationSpriteOne =
        Child(loader->LoaderParent, "loadingRotationSpriteOne")->AddComponent<engine::UISprite>();
    loader->loadingRotationSpriteTwo =
        Child(loader->LoaderParent, "loadingRotationSpriteTwo")->AddComponent<engine::UISprite>();
    loader->Box10Button = Button(uiRoot, "Box10Button");
    return loader;
}

QVConsentForm* BuildConsentFormLayout(SceneObject* menuRoot, MenuTopBar* bar) {
    auto* obj = Child(menuRoot, "QVConsentForm");
    auto* panel = Child(obj, "QVConsentFormPanel");
    panel->AddComponent<engine::UIPanel>();
    auto* form = obj->AddComponent<QVConsentForm>();
    form->Panel = panel;
    form->topBar = bar;
    form->coinsGemsPanel = bar ? bar->panel : nullptr;
    form->Screen1 = Child(panel, "Screen1");
    form->Screen2 = Child(panel, "Screen2");
    form->Screen2->SetActive(false);
    form->YesButton = Button(form->Screen1, "YesButton");
    form->NoButton = Button(form->Screen1, "NoButton");
    form->ManagePrefsButton = Button(form->Screen1, "ManagePrefsButton");
    form->YesPrefButton = Button(form->Screen2, "YesPrefButton");
    return form;
}

}  // namespace services
