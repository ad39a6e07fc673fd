/*
 * Builds the object trees of the two loading screens and the consent form in code, and stores the
 * parts each component works with in its fields. Positions are relative to the parent object, and
 * backings sit at a slightly larger z than the texts and bars drawn over them. The loaders share
 * Screen, which puts them at menu depth, while the form goes to overlay depth.
 */
#include "services/layout/LoadingLayouts.h"

#include "engine/ui/UIDepth.h"
#include "menus/MenuTopBar.h"
#include "menus/layout/UILayout.h"
#include "services/LoadGame.h"
#include "services/QVConsentForm.h"

namespace services {
namespace {
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
namespace ml = menus::layout;

SceneObject* Screen(SceneObject* uiRoot, const char* name) {
    auto* obj = ml::Object(uiRoot, name);
    obj->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Menus;
    return obj;
}
}  // namespace

LoadGame* BuildLoadGameLayout(SceneObject* uiRoot) {
    auto* screen = Screen(uiRoot, "LoadingScreen");
    auto* loader = screen->AddComponent<LoadGame>();
    ml::Label(screen, "Title", "CAT RUNNER", Vector3(0.0f, 2.4f, 0.0f), 0.7f, ml::Paper());
    // Here loadingBar is the transform of the ring, whereas the web loader's field of that name
    // holds the bar sprite itself.
    loader->loadingBar =
        ml::Sprite(screen, "loadingBar", "ring", Vector3(0.0f, 0.2f, 0.0f), Vector2(1.6f))->transform();
    ml::Label(screen, "LoadingLabel", "Loading...", Vector3(0.0f, -1.3f, 0.0f), 0.36f, ml::Paper());
    // The game scene's background load: shown once it has begun.
    auto* progress = ml::Object(screen, "LoadProgressBar", Vector3(0.0f, -2.3f, 0.0f));
    ml::Sprite(progress, "Back", "bar_back", Vector3(0.0f, 0.0f, 0.01f), Vector2(4.4f, 0.4f));
    loader->progressFill =
        ml::Sprite(progress, "LoadProgress", "bar_fill", Vector3(0.0f), Vector2(4.2f, 0.28f));
    // Starts empty and hidden, with the back left visible. The fill is 4.2 by 0.28 inside a back
    // of 4.4 by 0.4, which leaves a rim of 0.1 at the sides and 0.06 above and below.
    loader->progressFill->setFillAmount(0.0f);
    loader->progressFill->depth = 1;
    loader->progressFill->sceneObject()->SetActive(false);
    return loader;
}

LoadWebGame* BuildLoadWebGameLayout(SceneObject* uiRoot) {
    auto* screen = Screen(uiRoot, "WebLoadingScreen");
    auto* loader = screen->AddComponent<LoadWebGame>();
    // Scaled by the loader to 650 x 570 pixels (times the screen multiplier); tall enough to cover.
    loader->backgroundTexture = ml::Box(screen, "Background", Vector3(0.0f, 0.0f, 0.02f), Vector2(1.0f, 1.7f),
                                        engine::Color(0.16f, 0.30f, 0.52f));
    ml::Label(screen, "Title", "CAT RUNNER", Vector3(0.0f, 2.4f, 0.0f), 0.7f, ml::Paper());
    loader->Box10Button =
        ml::Button(screen, "Box10Button", "btn_blue", Vector3(0.0f, 0.8f, 0.0f), Vector2(2.4f, 0.8f), "DEMO");
    // The bar, caption and rings hang under this one object, so moving or switching it acts on
    // them together; the caption at 0.7 inside it stands at -2.2 + 0.7 = -1.5 on the screen.
    loader->LoaderParent = ml::Object(screen, "LoaderParent", Vector3(0.0f, -2.2f, 0.0f));
    ml::Sprite(loader->LoaderParent, "BarBack", "bar_back", Vector3(0.0f, 0.0f, 0.01f), Vector2(4.4f, 0.4f));
    loader->loadingBar =
        ml::Sprite(loader->LoaderParent, "loadingBar", "bar_fill", Vector3(0.0f), Vector2(4.2f, 0.28f));
    loader->loadingBar->depth = 1;
    loader->loadingLabel = ml::Label(loader->LoaderParent, "loadingLabel", "Loading...",
                                     Vector3(0.0f, 0.7f, 0.0f), 0.36f, ml::Paper());
    loader->loadingRotationSpriteOne = ml::Sprite(loader->LoaderParent, "loadingRotationSpriteOne", "ring",
                                                  Vector3(-1.9f, 0.7f, 0.0f), Vector2(0.6f));
    loader->loadingRotationSpriteTwo = ml::Sprite(loader->LoaderParent, "loadingRotationSpriteTwo", "ring",
                                                  Vector3(1.9f, 0.7f, 0.0f), Vector2(0.6f));
    return loader;
}

QVConsentForm* BuildConsentFormLayout(SceneObject* menuRoot, MenuTopBar* bar) {
    // Has to come first: the guard and both screens are built under the Panel it sets up.
    auto* form = ml::Menu<QVConsentForm>(menuRoot, "QVConsentForm", bar, engine::UIDepth::Overlays);
    // A form built without a top bar gets no coins and gems panel.
    form->coinsGemsPanel = bar ? bar->panel : nullptr;
    // Nothing beneath the form takes a tap while it is up.
    auto* guard = ml::Object(form->Panel, "Guard");
    // A panel of its own keeps the guard's blocker and shade at the depth BlockerBelow gives,
    // apart from the form's screens at Overlays.
    guard->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::BlockerBelow(engine::UIDepth::Overlays);
    ml::Blocker(guard, "Blocker");
    ml::Box(guard, "Shade", Vector3(0.0f, 0.0f, 0.05f), Vector2(40.0f, 40.0f),
            engine::Color(0.0f, 0.0f, 0.0f, 0.6f));

    form->Screen1 = ml::Object(form->Panel, "Screen1");
    ml::Sprite(form->Screen1, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.8f, 6.4f));
    ml::Label(form->Screen1, "Title", "Your privacy", Vector3(0.0f, 2.6f, 0.0f), 0.5f);
    auto* text =
        ml::Label(form->Screen1, "Text",
                  "We show adverts to keep the game free. May our advert partners use data from this "
                  "device to show you adverts that suit you?",
                  Vector3(0.0f, 1.2f, 0.0f), 0.28f);
    // 5.0 on a card 5.8 wide keeps 0.4 free on either side of the text.
    text->maxWidth = 5.0f;
    // The three buttons stack without touching: they span -0.05 to -0.95, -1.15 to -2.05 and -2.35
    // to -2.95, and the card ends at -3.2.
    form->YesButton = ml::Button(form->Screen1, "YesButton", "btn_green", Vector3(0.0f, -0.5f, 0.0f),
                                 Vector2(4.4f, 0.9f), "YES, SHOW SUITABLE ADS", 0.28f);
    form->NoButton = ml::Button(form->Screen1, "NoButton", "btn_red", Vector3(0.0f, -1.6f, 0.0f),
                                Vector2(4.4f, 0.9f), "NO, SHOW LESS RELEVANT ADS", 0.28f);
    form->ManagePrefsButton =
        ml::Button(form->Screen1, "ManagePrefsButton", "btn_blue", Vector3(0.0f, -2.65f, 0.0f),
                   Vector2(3.2f, 0.6f), "Manage preferences", 0.24f);

    form->Screen2 = ml::Object(form->Panel, "Screen2");
    ml::Sprite(form->Screen2, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.8f, 6.4f));
    ml::Label(form->Screen2, "Title", "Preferences", Vector3(0.0f, 2.6f, 0.0f), 0.5f);
    auto* prefs =
        ml::Label(form->Screen2, "Text",
                  "Suitable adverts are chosen with data about this device and how you play. You can "
                  "change your answer at any time from the options.",
                  Vector3(0.0f, 1.0f, 0.0f), 0.28f);
    prefs->maxWidth = 5.0f;
    form->YesPrefButton = ml::Button(form->Screen2, "YesPrefButton", "btn_green", Vector3(0.0f, -1.6f, 0.0f),
                                     Vector2(4.0f, 0.9f), "ACCEPT", 0.32f);
    // Both screens are cards of the same size at the same place, so one has to start switched off;
    // Screen1 is left on as the opening one.
    form->Screen2->SetActive(false);
    return form;
}

}  // namespace services
