// The title menu: its cat model, the buttons the tutorial unlocks, the shield window, the
// event sparkles, the navigation slide, the more-games gate and the quit question.
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIRawImage.h"
#include "foundation/utility/Culture.h"
#include "menus/FennicTitleCharacterManager.h"
#include "menus/MenuOptions.h"
#include "menus/QVMsgBox.h"
#include "run/csPellow.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVConsentForm.h"
#include "tests/menus/MenuTestFixture.h"

namespace {

// Reachability belongs to the whole application, not to one menu, and the more-games test switches
// it, so it is put back to a connected value here.
TEST_RESET_HOOK(ResetTitleStores) {
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// tm counts years from 1900 and months from 0, so LocalNoon(2026, 12, 26) fills in 126, 11 and 26.
// Noon keeps the local date clear of midnight, so an hour's shift either way cannot change the
// day.
std::chrono::system_clock::time_point LocalNoon(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

bool Active(engine::UIButton* b) {
    return b->sceneObject()->activeInHierarchy();
}

// Tests that change saved data do so first and then call ShowTitleAgain, so that the checks see a
// title shown with the new values.
class TitleTest : public MenuTest {
protected:
    // Shows the title again, as the stack does when a menu above it is popped.
    void ShowTitleAgain() {
        main->Hide();
        main->Show();
        test::StepFrames(1);
    }
    // The text the message box shows now (after the frame step that shows a queued request).
    static std::string Shown() {
        // This moves the game on by one frame, so a call is not a plain read of the state.
        test::StepFrames(1);
        QVMsgBox* box = QVMsgBox::Instance();
        // No box and a box with no current request both give an empty string, which the tests read
        // as "no question or notice is up".
        return box && box->current() ? box->current()->Message : std::string();
    }
};

// Indices run from 0 and the path numbers from 1: index 0 is Cat1Title and index 11 is Cat12Title.
// Asking for a record must not load its asset.
TEST(FennicTitleCharacterManagerTest, TwelveTitleModelsByPathOneCostumeEach) {
    auto* obj = engine::SceneObject::Create("Catalogue");
    auto* cats = obj->AddComponent<FennicTitleCharacterManager>();
    for (int n = 0; n < 12; ++n) {
        ZibCharacterAssetData* record = cats->GetCharacter(n, 0);
        ASSERT_NE(record, nullptr) << n;
        EXPECT_EQ(record->Path, "Characters/TitleAnims/Cat" + std::to_string(n + 1) + "Title");
        EXPECT_FALSE(record->IsLoaded());
    }
    // An index past either end gives null rather than the nearest cat; falling back to the first
    // cat is checked on the title itself.
    EXPECT_EQ(cats->GetCharacter(12, 0), nullptr);
    EXPECT_EQ(cats->GetCharacter(-1, 0), nullptr);
    EXPECT_EQ(cats->GetCharacter(3, 2), cats->GetCharacter(3, 0)) << "every cat has costume 0 only";

    cats->GetCharacter(2, 0)->Load();
    ASSERT_TRUE(cats->GetCharacter(2, 0)->IsLoaded());
    // Clearing unloads the asset but keeps the record, which is why the same lookup can be
    // followed again on the next line.
    cats->ClearCharacters();
    EXPECT_FALSE(cats->GetCharacter(2, 0)->IsLoaded());
}

TEST_F(TitleTest, TheSelectedCatStandsOnTheModelLayerSeenOnlyByItsOwnCamera) {
    ASSERT_NE(main->titleModel(), nullptr);
    engine::Transform* t = main->titleModel()->transform();
    // Transforms are compared by distance within a small tolerance, since floats need not come
    // back exactly as they were set.
    EXPECT_LT(glm::length(t->position() - MenuMain2::TitleModelPosition), 1e-4f);
    EXPECT_LT(glm::length(t->localScale() - MenuMain2::TitleModelScale), 1e-4f);
    EXPECT_LT(glm::length(t->eulerAngles() - MenuMain2::TitleModelRotation), 1e-2f);
    EXPECT_EQ(main->titleModel()->layer(), MenuMain2::MenuModelLayer);
    ASSERT_TRUE(main->titleModelCamera && main->titleModelImage);
    EXPECT_TRUE(main->titleModelCamera->enabled());
    // Equality, not a test of one bit: the mask may hold the model layer and no other. For a layer
    // 3 it would be 1 << 3, which is 8.
    EXPECT_EQ(main->titleModelCamera->cullingMask, 1u << MenuMain2::MenuModelLayer);
    EXPECT_EQ(main->titleModelImage->renderTexture(), main->titleModelCamera->targetTexture);
    // The comparison above would also hold if both textures were null, so this rules that out.
    EXPECT_NE(main->titleModelImage->renderTexture(), nullptr);

    // Hide removes the model and rests the camera; the next show makes it again.
    main->Hide();
    test::StepFrames(1);
    EXPECT_EQ(main->titleModel(), nullptr);
    EXPECT_FALSE(main->titleModelCamera->enabled());
    main->Show();
    EXPECT_NE(main->titleModel(), nullptr);
}

TEST_F(TitleTest, ASavedCatOutsideTheCatalogueShowsTheFirstCat) {
    // Saved indices count from 0, so 5 is a valid one and gives Cat6Title, while 57 and -3 lie
    // outside the twelve and give Cat1Title.
    for (int saved : {5, 57, -3}) {
        SaveData::SetCurrentCharacter(saved);
        ShowTitleAgain();
        ASSERT_NE(main->titleModel(), nullptr) << saved;
        std::string expected = saved == 5 ? "Cat6Title" : "Cat1Title";
        // rfind from position 0 is a prefix test, so the model's name may carry a suffix.
        // "Cat1Title" cannot match a Cat10Title by mistake, as the character after the 1 differs.
        EXPECT_EQ(main->titleModel()->name().rfind(expected, 0), 0u)
            << saved << ": " << main->titleModel()->name();
    }
}

TEST_F(TitleTest, TheTutorialUnlocksTheDailyCharactersShopAndShieldButtons) {
    struct Case {
        bool completed;
        bool unlocked;
    };
    // The last case repeats the first after an unlocked one, so showing the title has to hide the
    // buttons again and not only reveal them.
    for (Case c : {Case{false, false}, Case{true, true}, Case{false, false}}) {
        SaveData::SetCompletedTutorial(c.completed);
        ShowTitleAgain();
        for (engine::UIButton* b : {main->Daily, main->Characters, main->Shop, main->shieldBtn})
            EXPECT_EQ(Active(b), c.unlocked) << b->sceneObject()->name() << " tutorial " << c.completed;
        for (engine::UIButton* b : {main->TapToPlay, main->Settings, main->eventBtn, main->moreGamesButton})
            EXPECT_TRUE(Active(b)) << b->sceneObject()->name() << " tutorial " << c.completed;
    }
}

TEST_F(TitleTest, AShieldCostsThreeHundredCoinsAndShortOfThemTheStoreIsAskedFor) {
    SaveData::SetCompletedTutorial(true);
    ShowTitleAgain();
    main->ShieldClick();
    ASSERT_TRUE(main->shieldWindow->activeSelf());
    // One coin below the price: nothing may be taken and no shield given.
    SetCoins(299);
    main->BuyShieldClick();
    EXPECT_EQ(NMenuManager::PrevMenu, "Main Menu") << "the store page was asked for";
    EXPECT_TRUE(main->shieldWindow->activeSelf()) << "the window stays open under the store";
    EXPECT_EQ(SaveData::Coins(), 299);
    EXPECT_EQ(SaveData::Helmet(), 0);

    // Exactly the price is enough and leaves 0. The window is still open from the failed attempt,
    // so it is not opened again.
    SetCoins(300);
    main->BuyShieldClick();
    EXPECT_EQ(SaveData::Helmet(), 1);
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_FALSE(main->shieldWindow->activeSelf());
    // The count label is read after a frame, while the saved values above are checked straight
    // after the click.
    test::StepFrames(1);
    EXPECT_EQ(main->shieldTxt->text(), "1");
}

TEST_F(TitleTest, TheShieldWindowOpensAndClosesByItsButtons) {
    SaveData::SetCompletedTutorial(true);
    ShowTitleAgain();
    // Press and Release go through the button itself, so its link to the handler is tested too,
    // unlike the direct ShieldClick call in the test before.
    main->shieldBtn->Press();
    main->shieldBtn->Release(true);
    EXPECT_TRUE(main->shieldWindow->activeSelf());
    main->closeShieldBtn->Press();
    main->closeShieldBtn->Release(true);
    EXPECT_FALSE(main->shieldWindow->activeSelf());
}

TEST_F(TitleTest, SparklesShowUntilTodaysEventKeyIsStored) {
    auto day = LocalNoon(2026, 12, 26);
    // The clock captures day by reference, so assigning day further down moves the game's date
    // without setting the clock again.
    engine::Time::SetClock([&] { return day; });
    std::string key = MenuMain2::EventDayKey();
    // The key is the long date with the event's name joined on without a space. The 2016 is part
    // of that name and does not follow the clock's year.
    EXPECT_EQ(key, "Saturday, 26 December 2026Christmas2016");

    engine::LogCapture log;
    ShowTitleAgain();
    EXPECT_TRUE(main->eventParticles->activeSelf()) << "nothing stored yet";
    EXPECT_TRUE(log.Contains("current = Saturday, 26 December 2026Christmas2016"));
    EXPECT_TRUE(log.Contains("PrevEventDate = "));

    SaveData::SetPrevEventDate(key);  // the event menu gave today's stamp
    ShowTitleAgain();
    EXPECT_FALSE(main->eventParticles->activeSelf());

    // The stored key still carries the 26th, so it no longer equals the key for the 27th and the
    // sparkles return.
    day = LocalNoon(2026, 12, 27);
    ShowTitleAgain();
    EXPECT_TRUE(main->eventParticles->activeSelf()) << "a new day, a new stamp";

    const auto& events = engine::Analytics::StandIn().events();
    ASSERT_FALSE(events.empty());
    // Only the newest event is checked, the one left by the last showing of the title. Its value
    // is the text "0", not a number.
    EXPECT_EQ(events.back().name, "PageView");
    EXPECT_EQ(events.back().parameter, "Main Menu");
    EXPECT_EQ(events.back().value, "0");
}

TEST_F(TitleTest, NavigationSlidesAwayOnceThenOpensTheScreenOverTheTitle) {
    SaveData::SetCompletedTutorial(true);
    ShowTitleAgain();
    main->Settings->Press();
    main->Settings->Release(true);
    EXPECT_TRUE(main->animating());
    // Six frames fall inside the slide, which lasts about 24, so the two calls below arrive while
    // it is still running. The 24 frames after them carry it past its end.
    test::StepFrames(6);
    main->SettingsButtonOnClick();  // a second tap during the slide
    main->TapToPlayOnClick();       // and tap-to-play: both ignored
    EXPECT_EQ(Count("StartNewGame"), 0);
    test::StepFrames(24);
    EXPECT_FALSE(main->animating());
    ASSERT_EQ(manager->MenuStack.size(), 2u);
    EXPECT_EQ(manager->Top(), manager->m_MenuSettings);
    EXPECT_FALSE(Showing(main));
    EXPECT_EQ(Count("cue:MenuForward"), 1) << "one push";

    // The other buttons reach their screens after the same slide (or the log, for a screen still
    // to come, and the title's buttons come back).
    manager->PopMenu();
    for (engine::UIButton* b : {main->Daily, main->Characters, main->Shop, main->eventBtn}) {
        test::StepFrames(30);  // the slide-in ends
        // The resting place is read only after the slide-in, or a position halfway through would
        // be taken as the one to return to.
        engine::Vector3 rest = main->bottomPanel->transform()->localPosition();
        engine::LogCapture log;
        b->Press();
        b->Release(true);
        test::StepFrames(30);
        // If the title is still on top, the screen was not available: the log must say so, and 30
        // more frames let the panel slide back. Otherwise the opened screen is popped for the next
        // button.
        if (manager->Top() == main) {
            EXPECT_TRUE(log.Contains("is not built yet")) << b->sceneObject()->name();
            test::StepFrames(30);
            EXPECT_LT(glm::length(main->bottomPanel->transform()->localPosition() - rest), 1e-3f)
                << "the buttons are back";
        } else {
            manager->PopMenu();
        }
    }
}

TEST_F(TitleTest, TapToPlayFadesAsTheTitleSlidesAwayAndIsBackWhenTheTitleShows) {
    SaveData::SetCompletedTutorial(true);
    ShowTitleAgain();
    ASSERT_TRUE(main->TapToPlayObject);
    const engine::UILabel* label = main->TapToPlayObject->GetComponentInChildren<engine::UILabel>();
    ASSERT_TRUE(label);
    // The alpha is worked out afresh at each call, so one lambda serves before, during and after
    // the slide.
    auto drawnAlpha = [&] { return engine::UIPanel::EffectiveAlpha(label->sceneObject()); };
    EXPECT_FLOAT_EQ(drawnAlpha(), 1.0f);
    main->Settings->Press();
    main->Settings->Release(true);
    // Twelve frames of 1/60 s make 0.2 s. The wide margin below allows for the fade not being at
    // exactly one half on this frame.
    test::StepFrames(12);  // half of the 0.4 s slide
    EXPECT_NEAR(drawnAlpha(), 0.5f, 0.15f);
    test::StepFrames(18);
    ASSERT_EQ(manager->Top(), manager->m_MenuSettings);
    EXPECT_LT(drawnAlpha(), 0.01f);
    manager->PopMenu();  // back to the title
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(drawnAlpha(), 1.0f);
}

TEST_F(TitleTest, TapToPlayRemovesTheCatAndStartsARun) {
    // Checked first, so that the null at the end proves a removal and not a model that was never
    // there.
    ASSERT_NE(main->titleModel(), nullptr);
    main->TapToPlay->Press();
    main->TapToPlay->Release(true);
    EXPECT_EQ(Count("StartNewGame"), 1);
    EXPECT_EQ(manager->Top(), play);
    test::StepFrames(1);
    EXPECT_EQ(main->titleModel(), nullptr);
}

TEST_F(TitleTest, TheMoreGamesGate) {
    OstrelMoreGamesManager* page = main->moreGamesPage();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* what;
        bool online, listed, imagesReady, formPresent, lookupDone, inEEA, picked;
        const char* expect;  // the notice, or "" for the page
    };
    // The form is remembered here because one case sets the manager's pointer to null and the
    // later cases need it back.
    IMenu* form = manager->GetConsentForm();
    ASSERT_NE(form, nullptr) << "the game scene has its consent form";
    const char* kUnavailable = "Currently Unavailable. Please try again later.";
    // Each refused case has one thing in the way and the rest in order. The case without a form,
    // for example, has consent picked, so only the lack of the form can stop it. The last two
    // cases differ in region and consent, and both open the page.
    const Case cases[] = {
        {"offline, list downloaded before", false, true, true, true, true, false, false,
         "Please connect your device to the internet to continue"},
        {"empty list", true, false, true, true, true, false, false, kUnavailable},
        {"pictures still loading", true, true, false, true, true, false, false, kUnavailable},
        {"no consent form in the scene", true, true, true, false, true, false, true, kUnavailable},
        {"region lookup not finished", true, true, true, true, false, false, false, kUnavailable},
        {"EEA before consent", true, true, true, true, true, true, false, kUnavailable},
        {"EEA after consent", true, true, true, true, true, true, true, ""},
        {"outside the EEA", true, true, true, true, true, false, false, ""},
    };
    for (const Case& c : cases) {
        // A case that passes leaves the page on top, so every round starts again from the title.
        manager->DisplayMainMenu();
        engine::Application::setInternetReachability(
            c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                     : engine::NetworkReachability::NotReachable);
        page->adverts.clear();
        // A single default-made advert is enough for the list to count as filled.
        if (c.listed) page->adverts.push_back(std::make_shared<QVHouseAd>());
        csPellow::isOnline = c.imagesReady;
        manager->m_ConsentForm = c.formPresent ? form : nullptr;
        QVConsentForm::downloadedEEALocation = c.lookupDone;
        QVConsentForm::isInEEAOrUnknown = c.inEEA;
        QVConsentForm::hasPickedConsent(c.picked);
        main->MoreGamesOnClick();
        EXPECT_EQ(Shown(), c.expect) << c.what;
        // An empty expected text begins with the terminating zero, so this is true just for the
        // cases that want a notice.
        if (*c.expect) {
            EXPECT_EQ(manager->Top(), main) << c.what;
            // The notice is closed before the next case, or Shown could still report the old
            // message there.
            QVMsgBox::Instance()->OkButtonOnClick();
        } else {
            EXPECT_EQ(manager->Top(), page) << c.what;
            EXPECT_FALSE(main->animating()) << "no slide before the page";
        }
    }
}

TEST_F(TitleTest, BackAsksBeforeQuittingNoStaysYesQuits) {
    csPellow::houseAdsOnline = true;
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(Shown(), "Are you sure you want to quit?");
    EXPECT_TRUE(main->exitHouseAdBottom->activeSelf());

    // Back with the question on screen answers it (no) and does not ask again.
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(QVMsgBox::Instance()->queue().empty());
    EXPECT_FALSE(main->exitHouseAdBottom->activeSelf());
    EXPECT_EQ(manager->Top(), main);
    EXPECT_TRUE(Showing(main));
    EXPECT_FALSE(engine::Application::quitRequested());

    csPellow::houseAdsOnline = false;
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(Shown(), "Are you sure you want to quit?");
    EXPECT_FALSE(main->exitHouseAdBottom->activeSelf()) << "no advert list, no exit advert";
    QVMsgBox::Instance()->YesButtonOnClick();
    EXPECT_TRUE(engine::Application::quitRequested());
    // The quit request is application-wide state and would otherwise still be set after this test.
    engine::Application::clearQuitRequest();
}

TEST_F(TitleTest, TheQuitQuestionWritesCoinsStillHeldInMemory) {
    SetCoins(SaveData::Coins() + 120);  // a rise (a bought pack) not written yet
    PressKey(engine::KeyCode::Escape);
    ASSERT_EQ(Shown(), "Are you sure you want to quit?");
    SaveData::Reset();  // what a new process would read
    // The expected 120 is the rise alone, so this also relies on the balance being 0 when the test
    // begins.
    EXPECT_EQ(SaveData::Coins(), 120);
}

TEST_F(TitleTest, TheLogoWobblesWhenTapped) {
    ASSERT_NE(main->wobbleTween, nullptr);
    // The tween exists from the start but rests until the tap. Thirty frames later it must have
    // stopped by itself, so it may not loop.
    EXPECT_FALSE(main->wobbleTween->enabled());
    main->OnLogoClick();
    EXPECT_TRUE(main->wobbleTween->isPlaying());
    test::StepFrames(30);
    EXPECT_FALSE(main->wobbleTween->isPlaying());
}

}  // namespace
