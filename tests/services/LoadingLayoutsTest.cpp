// The loaders' and the consent form's screens: what they draw lies on screen, and the form takes
// taps by name over everything else.
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/MenuScene.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "services/LoadGame.h"
#include "services/QVConsentForm.h"
#include "services/RatePrompts.h"
#include "services/layout/LoadingLayouts.h"
#include "services/layout/RatePromptsLayout.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Rect;

// Drawn inside the screen, however thin.
bool OnScreen(const Rect& r) {
    return test::OnScreen(r, 0.0f);
}

// Creates the UI camera, then a bare root for a layout to be built under. The rating test calls it
// for the camera alone and drops the returned root.
engine::SceneObject* LoaderRoot() {
    engine::SceneObject::Create("UICamera")->AddComponent<engine::UICamera>()->orthographicSize = 4.8f;
    return engine::SceneObject::Create("LoadingUI");
}

// Returns the first label under the object with exactly this name, or null when there is none, so
// a caller has to check before reading the text.
const engine::UILabel* LabelNamed(engine::SceneObject* under, const std::string& name) {
    for (auto* l : under->GetComponentsInChildren<engine::UILabel>(true))
        if (l->sceneObject()->name() == name) return l;
    return nullptr;
}

TEST(LoadingLayoutsTest, TheSpinnerCaptionAndProgressOfTheFirstLoaderAreOnScreen) {
    // There is no fixture here to register scenes. The loader ends by loading this name, so an
    // empty scene is registered before any frame runs.
    engine::World::RegisterScene(LoadGame::NextScene, [](engine::Scene&) {});
    LoadGame* loader = services::BuildLoadGameLayout(LoaderRoot());
    test::StepFrames(1);
    const auto& list = engine::UISystem::BuildDrawList();
    auto* spinner = loader->loadingBar->sceneObject()->GetComponent<engine::UISprite>();
    EXPECT_TRUE(OnScreen(list.BoundsOf(spinner)));
    const engine::UILabel* caption = LabelNamed(loader->sceneObject(), "LoadingLabel");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Loading...");
    EXPECT_TRUE(OnScreen(list.BoundsOf(caption)));
    EXPECT_TRUE(list.BoundsOf(loader->progressFill).width == 0.0f) << "no progress before the load";

    // 212 frames are about 3.53 s at 60 a second, just past the loader's wait of three and a half
    // seconds. The loop ends as soon as the load has begun, because the fill is to be measured
    // while it is still under way.
    for (int i = 0; i < 212 && !loader->op; ++i) test::StepFrames(1);
    ASSERT_TRUE(loader->op);
    // One more frame lets the loader copy the load's progress into the fill. The draw list is then
    // built anew, since the earlier one was made before there was any progress.
    test::StepFrames(1);
    Rect fill = engine::UISystem::BuildDrawList().BoundsOf(loader->progressFill);
    EXPECT_TRUE(OnScreen(fill));
    EXPECT_LT(fill.width, 420.0f) << "filled as far as the load has come";
}

TEST(LoadingLayoutsTest, TheWebLoaderCoversTheScreenAndShowsItsBarAndCaption) {
    engine::World::RegisterScene(LoadWebGame::NextScene, [](engine::Scene&) {});
    LoadWebGame* loader = services::BuildLoadWebGameLayout(LoaderRoot());
    test::StepFrames(1);
    Rect back = engine::UISystem::BuildDrawList().BoundsOf(loader->backgroundTexture);
    // The reverse of the OnScreen test: the background may overhang the 640 by 960 screen, but
    // falling short at any edge would leave a strip uncovered.
    EXPECT_LE(back.x, 0.0f);
    EXPECT_LE(back.y, 0.0f);
    EXPECT_GE(back.xMax(), 640.0f);
    EXPECT_GE(back.yMax(), 960.0f);
    // The caption is switched on only when the bar is full, about seven seconds in, so it cannot
    // be measured earlier. The cap of 600 frames is ten seconds.
    for (int i = 0; i < 600 && !loader->loadingLabel->sceneObject()->activeSelf(); ++i) test::StepFrames(1);
    const auto& list = engine::UISystem::BuildDrawList();
    // The list's type is spelled out so that pointers to different kinds of widget convert to
    // their common base; a bare braced list could not settle on one type.
    for (const engine::UIWidget* w : std::initializer_list<const engine::UIWidget*>{
             loader->loadingBar, loader->loadingLabel, loader->loadingRotationSpriteOne,
             loader->loadingRotationSpriteTwo})
        EXPECT_TRUE(OnScreen(list.BoundsOf(w))) << w->sceneObject()->name();
}

TEST(LoadingLayoutsTest, TheConsentFormCoversTheMenusAndIsAnsweredByTappingItsButtonsByName) {
    NMenuManager* manager = menus::BuildMenuObjects();
    test::StepFrames(1);
    // The manager holds the form through another type. A null result means some other form was
    // built, and the test stops before its buttons are touched.
    auto* form = dynamic_cast<QVConsentForm*>(manager->m_ConsentForm);
    ASSERT_TRUE(form);
    manager->DisplayConsentForm();
    // The form is given a frame after being shown, so that the draw list built next includes it.
    test::StepFrames(1);
    const auto& list = engine::UISystem::BuildDrawList();
    for (engine::UIButton* b : {form->YesButton, form->NoButton, form->ManagePrefsButton}) {
        Rect r = list.BoundsOf(b->targetSprite());
        ASSERT_TRUE(OnScreen(r)) << b->sceneObject()->name();
        // Being drawn is not enough: a tap at the centre must reach this very button, which fails
        // if the menus or another part of the form lie in front of it.
        EXPECT_EQ(engine::UISystem::HitTest({r.x + r.width / 2, r.y + r.height / 2}), b);
        const engine::UILabel* caption = LabelNamed(b->sceneObject(), b->sceneObject()->name() + "Label");
        ASSERT_TRUE(caption);
        EXPECT_TRUE(OnScreen(list.BoundsOf(caption)));
    }
    EXPECT_EQ(LabelNamed(form->YesButton->sceneObject(), "YesButtonLabel")->text().rfind("YES", 0), 0u);
    EXPECT_EQ(LabelNamed(form->NoButton->sceneObject(), "NoButtonLabel")->text().rfind("NO", 0), 0u);
    // The top bar under the form takes no tap.
    if (manager->m_MenuMain2 && form->topBar && form->topBar->CoinBtn &&
        form->topBar->CoinBtn->sceneObject()->activeInHierarchy()) {
        // The coin button can still be drawn under the form, so its bounds give a real point to
        // tap. When the menu has no active coin button, this check is skipped and the test goes
        // on.
        Rect coin = list.BoundsOf(form->topBar->CoinBtn->targetSprite());
        EXPECT_NE(engine::UISystem::HitTest({coin.x + coin.width / 2, coin.y + coin.height / 2}),
                  form->topBar->CoinBtn);
    }

    // Each line starts with the frame its tap belongs to, matched against the number given to
    // Apply. The first tap opens the preferences screen, and the gap up to frame 6 leaves that
    // screen time to appear before its button is tapped by name.
    engine::InputScript script = engine::InputScript::Parse("2 tap ManagePrefsButton\n6 tap YesPrefButton\n");
    for (int f = 1; f <= 10; ++f) {
        // The tap is applied before the frame is stepped, so that same frame handles it.
        script.Apply(f);
        test::StepFrames(1);
    }
    EXPECT_FALSE(form->IsPanelShowing());
    EXPECT_TRUE(QVConsentForm::hasPickedConsent());
    EXPECT_TRUE(QVConsentForm::personalisedAdsAllowed()) << "the preferences screen's accept answers yes";
    // The answer has to reach the ads service as well as the stored consent, and there it is held
    // as the text true or false.
    EXPECT_EQ(engine::VideoAds::StandIn().metaData().at("gdpr.consent"), "true");

    manager->DisplayConsentForm();
    test::StepFrames(1);
    EXPECT_TRUE(form->Screen1->activeSelf()) << "shown again from the first screen";
    // The frame count starts again at 1 with the new script. Answering no after an earlier yes
    // shows that the later answer replaces the first one, both in the stored consent and in the
    // ads service.
    script = engine::InputScript::Parse("2 tap NoButton\n");
    for (int f = 1; f <= 5; ++f) {
        script.Apply(f);
        test::StepFrames(1);
    }
    EXPECT_FALSE(form->IsPanelShowing());
    EXPECT_FALSE(QVConsentForm::personalisedAdsAllowed());
    EXPECT_EQ(engine::VideoAds::StandIn().metaData().at("gdpr.consent"), "false");
}

TEST(LoadingLayoutsTest, TheRatingPromptShowsItsStarAnswersAndClosesOnATapByName) {
    LoaderRoot();
    Rate1* rate = services::BuildRatePromptsLayout(engine::SceneObject::Create("Menus"));
    ASSERT_FALSE(rate->sceneObject()->activeSelf()) << "built switched off";
    ASSERT_TRUE(rate->rate2);
    // The prompt is built inactive, so it must be switched on and given a frame before its buttons
    // have bounds to test.
    rate->sceneObject()->SetActive(true);
    test::StepFrames(1);
    const auto& list = engine::UISystem::BuildDrawList();
    for (engine::UIButton* b : {rate->Stars5Btn, rate->Stars14Btn}) {
        Rect r = list.BoundsOf(b->targetSprite());
        ASSERT_TRUE(OnScreen(r)) << b->sceneObject()->name();
        EXPECT_EQ(engine::UISystem::HitTest({r.x + r.width / 2, r.y + r.height / 2}), b);
    }
    // Counted before the tap, so links opened earlier do not matter. This answer must close the
    // prompt and leave the count as it was.
    size_t opened = engine::Application::openedURLs().size();
    engine::InputScript script = engine::InputScript::Parse("2 tap Stars14Btn\n");
    for (int f = 1; f <= 4; ++f) {
        script.Apply(f);
        test::StepFrames(1);
    }
    EXPECT_FALSE(rate->sceneObject()->activeSelf());
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);
}

}  // namespace
