// The options menu (sound toggle, links, consent button, version, closing) and the
// first-play title menu (two cats, one pick, one run).
#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "foundation/audio/AudioManager.h"
#include "menus/MenuMain.h"
#include "menus/MenuOptions.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/QVConsentForm.h"
#include "services/RatePrompts.h"
#include "tests/menus/MenuTestFixture.h"

namespace {

// Opens two menus through the fixture's manager, works their real buttons and the back key, and
// reads the results back from shared static state: saved flags, opened links, analytics events and
// run data. Button handlers run inside the release, so their effects can be checked at once, while
// slides and the pick animation need frames stepped first. The options menu reads sound and
// consent state when it is shown, so a test that changes that state hides and shows the menu
// again. The first-play tests put their menu on the stack by hand.
class OptionsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        options = manager->m_MenuSettings;
        ASSERT_NE(options, nullptr);
        // The saved mute flags, as the game wires them.
        AudioManager::LoadMuteFlag = [](const std::string& key, bool fallback) {
            return SaveData::GetBoolSecure(key, fallback);
        };
        AudioManager::SaveMuteFlag = [](const std::string& key, bool muted) {
            SaveData::SetBoolSecure(key, muted);
        };
        // Created only after both hooks are set, so that any flag it loads or saves goes through
        // SaveData.
        audio = engine::SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
        test::StepFrames(1);
    }
    // Goes through the manager, so the menu lands on top of the stack as well as on screen.
    void Open() {
        manager->DisplaySettingsMenu();
        test::StepFrames(1);
    }
    // Does not check that the button is visible and steps no frame; callers check visibility first
    // where it matters.
    void Click(engine::UIButton* b) {
        b->Press();
        b->Release(true);
    }
    MenuOptions* options = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(OptionsTest, ShowingTheSavedSoundStateChangesNothingAndTogglingOffSavesBothFlags) {
    Open();
    ASSERT_TRUE(Showing(options));
    // The toggle is the inverse of the mute flags: on means neither music nor effects are muted.
    EXPECT_TRUE(options->SoundToggle->isOn());
    EXPECT_FALSE(SaveData::GetBoolSecure(AudioManager::MUSIC_MUTED)) << "showing saves nothing";

    options->SoundToggle->Press();
    options->SoundToggle->Release(true);  // off
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_TRUE(AudioManager::SFXMuted);
    EXPECT_TRUE(SaveData::GetBoolSecure(AudioManager::MUSIC_MUTED));
    EXPECT_TRUE(SaveData::GetBoolSecure(AudioManager::SOUND_MUTED));

    // Shown again while muted: the toggle shows off and fires nothing (no unmute, no save).
    int saves = 0;
    // Counts change events, not writes. It is added after the first toggle, so only the hide and
    // show below can raise it before it is checked.
    options->SoundToggle->onChange.Add([&](engine::UIToggle*) { ++saves; }, options);
    options->Hide();
    options->Show();
    EXPECT_FALSE(options->SoundToggle->isOn());
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(AudioManager::MusicMuted);

    options->SoundToggle->Press();
    options->SoundToggle->Release(true);  // on again
    EXPECT_FALSE(AudioManager::MusicMuted);
    EXPECT_FALSE(AudioManager::SFXMuted);
    EXPECT_FALSE(SaveData::GetBoolSecure(AudioManager::SOUND_MUTED));
}

TEST_F(OptionsTest, TheFeedbackMailIsEscapedWithPercentTwentyNeverPlusAndGoesToTheOneSupportAddress) {
    engine::Settings::Set(Rate2::SupportEmailSetting, "help@studio.example");
    // The trailing plus gives the subject a literal '+' to escape: "Cat Runner+" must become
    // "Cat%20Runner%2B", which keeps it distinct from a space.
    engine::Settings::Set("app.product_name", "Cat Runner+");
    engine::Settings::Set("device.model", "Desk Top");
    std::string link = MenuOptions::FeedbackMailLink();
    EXPECT_EQ(
        link.rfind("mailto:help@studio.example?subject=What%20I%20think%20of%20Cat%20Runner%2B&body=", 0), 0u)
        << link;
    EXPECT_EQ(link.find('+'), std::string::npos) << link;
    EXPECT_EQ(link.find(' '), std::string::npos) << link;
    // The body starts with seven escaped line breaks, leaving room to write above the device
    // details. The match stops at "version%3A", so the version itself is left open.
    EXPECT_NE(link.find("&body=%0A%0A%0A%0A%0A%0A%0Amodel%3ADesk%20Top%0Aversion%3A"), std::string::npos)
        << link;
    EXPECT_NE(link.find("%0AOS%3A%20"), std::string::npos) << link;
    EXPECT_EQ(link, Rate2::SupportMailUrl()) << "the rating prompt writes to the same address";
    EXPECT_EQ(MenuOptions::MyEscapeURL("a b&c=d"), "a%20b%26c%3Dd");

    Open();
    // Links are counted from here, so that entries already in the list do not shift the indexes
    // below.
    auto before = engine::Application::openedURLs().size();
    Click(options->EmailBtn);
    // Set while the menu is already open: the two links below come out right only if the site is
    // read at the tap, not when the menu is shown.
    engine::Settings::Set(MenuOptions::SiteSetting, "https://studio.example");
    Click(options->TermsBtn);
    Click(options->PrivacyBtn);
    const auto& urls = engine::Application::openedURLs();
    // Fatal, because the three lookups below would run past the end of a shorter list.
    ASSERT_EQ(urls.size(), before + 3);
    EXPECT_EQ(urls[before], link);
    EXPECT_EQ(urls[before + 1], "https://studio.example/tos");
    EXPECT_EQ(urls[before + 2], "https://studio.example/privacy");
    engine::Settings::Clear();
}

// The button needs two facts together: the location lookup has answered, and the answer is "in the
// EEA or unknown". Each step changes one condition and shows the menu again.
TEST_F(OptionsTest, TheConsentButtonShowsOnlyWhereConsentIsRequired) {
    Open();
    EXPECT_FALSE(options->ConsentBtn->sceneObject()->activeSelf()) << "the lookup has not answered";
    QVConsentForm::downloadedEEALocation = true;
    QVConsentForm::isInEEAOrUnknown = false;
    options->Hide();
    options->Show();
    EXPECT_FALSE(options->ConsentBtn->sceneObject()->activeSelf()) << "outside the EEA";
    QVConsentForm::isInEEAOrUnknown = true;
    options->Hide();
    options->Show();
    ASSERT_TRUE(options->ConsentBtn->sceneObject()->activeSelf());
    Click(options->ConsentBtn);
    IMenu* form = manager->GetConsentForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(QVConsentForm::shown);
    EXPECT_TRUE(form->IsPanelShowing()) << "the form opens over the options";
    // Since the form is not on the stack, Top() cannot tell whether it is open; its own panel has
    // to be asked.
    EXPECT_EQ(manager->Top(), options) << "the form is an overlay, not pushed";

    // A scene without the form: the button stays hidden whatever the statics say.
    form->Hide();
    manager->m_ConsentForm = nullptr;
    options->Hide();
    options->Show();
    EXPECT_FALSE(options->ConsentBtn->sceneObject()->activeSelf());
}

TEST_F(OptionsTest, ShowsTheVersionAndLogsItsPage) {
    Open();
    EXPECT_EQ(options->versionText->text(), "v " + engine::Application::version());
    const auto& events = engine::Analytics::StandIn().events();
    // Calling back() on an empty list is undefined, so this check has to stop the test.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Page_View");
    EXPECT_EQ(events.back().parameter, "Settings");
}

// Builds a stack of play, pause and options, so closing has a definite menu to return to.
TEST_F(OptionsTest, CloseSlidesAwayOnceAndReturnsToTheMenuBelow) {
    manager->DisplayPlayMenu();
    manager->DisplayPauseMenu();
    Open();
    ASSERT_EQ(manager->Top(), options);
    Take();
    Click(options->CloseButton);
    EXPECT_TRUE(options->animating());
    PressKey(engine::KeyCode::Escape);  // during the slide: ignored
    test::StepFrames(30);
    EXPECT_EQ(Count("cue:MenuBack"), 1);
    EXPECT_EQ(manager->Top(), pause) << "back to the pause menu";
    EXPECT_TRUE(Showing(pause));

    // The back key closes it too, unless the consent form is up.
    Open();
    auto* form = AddMenu<IMenu>("ConsentForm");
    manager->m_ConsentForm = form;
    // Only the panel is switched on, without Show(); that alone is enough to make the options
    // ignore the back key.
    form->Panel->SetActive(true);
    PressKey(engine::KeyCode::Escape);
    test::StepFrames(30);
    EXPECT_EQ(manager->Top(), options);
    form->Panel->SetActive(false);
    PressKey(engine::KeyCode::Escape);
    test::StepFrames(30);
    EXPECT_EQ(manager->Top(), pause);
}

class FirstPlayTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        first = manager->m_MenuMain;
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(Showing(first)) << "no flow opens it";
    }
    // Pushing onto the stack does not show anything by itself, so Show() has to follow. The pop
    // comes first so that this menu does not sit above the title menu.
    void Open() {
        manager->PopMenu(false);
        manager->MenuStack.push_back(first);
        first->Show();
        test::StepFrames(1);
    }
    MenuMain* first = nullptr;
};

TEST_F(FirstPlayTest, BothCatsStandThereAndAPickStartsTheRunAfterItsAnimation) {
    struct Case {
        bool right;
        int cat;
    };
    // Both cases share one fixture, so the unlock flag, game state and shown flag are reset on
    // each pass.
    for (Case c : {Case{true, MenuMain::GirlCharacter}, Case{false, MenuMain::BoyCharacter}}) {
        SaveData::SetCharacterFiveUnlocked(false);
        TempData::GameState = GameState::MainMenu;
        // Without this the second pass would count as a second show and hand over to the title
        // menu.
        first->shown = false;
        Open();
        ASSERT_TRUE(first->m_GirlObject && first->m_BoyObject);
        EXPECT_TRUE(first->m_GirlObject->GetComponentInChildren<engine::Animation>()->IsPlaying("idle_anim"));
        calls.clear();
        (c.right ? first->TapToPlayRight : first->TapToPlayLeft)->Press();
        (c.right ? first->TapToPlayRight : first->TapToPlayLeft)->Release(true);
        // Picks the opposite cat, so if it were honoured the saved character would differ from
        // c.cat.
        first->TapToPlayOnClick(!c.right);  // a second pick while the first plays out: ignored
        EXPECT_EQ(SaveData::CurrentCharacter(), c.cat);
        EXPECT_EQ(TempData::CurrentCharacterCostume, 0);
        if (c.right) {
            EXPECT_TRUE(SaveData::CharacterFiveUnlocked()) << "the picked cat is owned";
        }
        test::StepFrames(10);
        EXPECT_EQ(Count("StartNewGame"), 0) << "not before the pick animation ends";
        // The run must start between frame 11 and frame 70 after the pick. A count of exactly 1
        // also shows that the ignored pick started no run of its own.
        test::StepFrames(60);
        EXPECT_EQ(Count("StartNewGame"), 1);
        EXPECT_EQ(SaveData::CurrentCharacter(), c.cat);
        EXPECT_FALSE(first->m_GirlObject) << "both cats removed";
        EXPECT_FALSE(first->m_BoyObject);
        // Leaves a title menu on the stack for the next pass's Open() to pop.
        manager->DisplayMainMenu();
    }
}

TEST_F(FirstPlayTest, ASecondShowHandsOverToTheTitleMenu) {
    Open();
    EXPECT_TRUE(first->shown);
    first->Hide();
    first->Show();
    EXPECT_EQ(manager->Top(), main);
    // A size of 1 means the title menu took this menu's place instead of being stacked on it.
    EXPECT_EQ(manager->MenuStack.size(), 1u);
    EXPECT_TRUE(Showing(main));
}

TEST_F(FirstPlayTest, BackAsksWithTheExitAdvertsAndNoHidesThem) {
    Open();
    PressKey(engine::KeyCode::Escape);
    test::StepFrames(1);
    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    EXPECT_EQ(QVMsgBox::Instance()->current()->Message,
              "Brimsy still needs you to help her!\nAre you sure you want to quit?");
    EXPECT_TRUE(first->exitHouseAdTop->activeSelf());
    EXPECT_TRUE(first->exitHouseAdBottom->activeSelf());
    PressKey(engine::KeyCode::Escape);  // back with the box up: its no, nothing else
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
    // An empty queue shows that the key press which answered the box did not also reach the menu
    // and ask again.
    EXPECT_TRUE(QVMsgBox::Instance()->queue().empty());
    EXPECT_FALSE(first->exitHouseAdTop->activeSelf());
    EXPECT_FALSE(first->exitHouseAdBottom->activeSelf());

    // Settings during a slide-out does nothing more.
    first->SettingsButtonOnClick();
    // The first call has begun the slide, so this one must neither push the options twice nor play
    // a second cue.
    first->SettingsButtonOnClick();
    test::StepFrames(30);
    EXPECT_EQ(manager->Top(), manager->m_MenuSettings);
    EXPECT_EQ(Count("cue:MenuForward"), 1);
}

}  // namespace
