/*
 * Drives the options screen from opening to closing. Start wires the widgets and stores the bottom
 * panel's resting place; Show refreshes the toggle, the consent button and the version, then
 * slides the panel in from RightOffset. Closing runs SlideAway, which moves the panel to
 * LeftOffset and pops the menu only after that slide. Both slides measure from the position taken
 * in Start, so Start has to run before the first Show. The link buttons build an address and hand
 * it to the platform to open.
 */
#include "menus/MenuOptions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/utility/QVUtility.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/csPellow.h"
#include "services/QVConsentForm.h"
#include "services/RatePrompts.h"

namespace {
// Binds a member function as a click listener; a button the layout lacks is skipped.
void Wire(engine::UIButton* button, MenuOptions* menu, void (MenuOptions::*handler)()) {
    if (button) button->onClick.Add([menu, handler] { (menu->*handler)(); }, menu);
}
}  // namespace

void MenuOptions::Start() {
    if (engine::AudioSource* music = AudioManager::MusicSource()) music->setVolume(SaveData::Music());
    Wire(CloseButton, this, &MenuOptions::CloseButtonOnClick);
    if (SoundToggle) SoundToggle->onChange.Add([this](engine::UIToggle* t) { Sound_OnToggle(t); }, this);
    Wire(TermsBtn, this, &MenuOptions::TermsClick);
    Wire(PrivacyBtn, this, &MenuOptions::PrivacyClick);
    Wire(EmailBtn, this, &MenuOptions::EmailClick);
    Wire(ConsentBtn, this, &MenuOptions::ConsentClick);
    // Read before any slide has moved the panel; later reads could catch it off its resting place.
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
}

void MenuOptions::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Settings", 0LL);
    // Showing the saved state is not a change: nothing is muted or saved by opening the menu.
    if (SoundToggle) SoundToggle->SetIsOnWithoutNotify(!AudioManager::MusicMuted);
    // Only a form in the scene can have answered; without one the button stays hidden.
    bool formPresent = NMenuManager::Manager && NMenuManager::Manager->GetConsentForm();
    if (ConsentBtn) ConsentBtn->sceneObject()->SetActive(formPresent && QVConsentForm::isInEEAOrUnknown);
    if (bottomPanel) {
        // Starts from the stored rest position, not the current one: the last close left the panel
        // at LeftOffset.
        bottomPanel->transform()->setLocalPosition(origBottomPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos);
    }
    if (versionText) versionText->setText("v " + engine::Application::version());
}

void MenuOptions::CloseButtonOnClick() {
    // A second click during the slide would start another SlideAway and pop two menus.
    if (m_Animating) return;
    StartRoutine(SlideAway());
}

engine::Routine MenuOptions::SlideAway() {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (bottomPanel)
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos + LeftOffset);
    // Same length as the tween, so the pop waits until the panel has slid out.
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: the pop hides the panel this routine runs under.
    m_Animating = false;
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}

void MenuOptions::OnBackButtonPressed() {
    // While the consent form is up, the back key must not close the menu beneath it.
    if (ConsentFormShowing()) return;
    CloseButtonOnClick();
}

void MenuOptions::StartCameraTransition() {
    if (csPellow* p = csPellow::Instance.get())
        p->ApplyCameraTransform(CutsceneCameraTransform::KDQ2_OPTIONS);
}

void MenuOptions::Sound_OnToggle(engine::UIToggle* toggle) {
    if (!toggle) return;
    // The toggle reads "sound on", so its inverse is the mute flag for effects, music and
    // obstacles alike.
    bool muted = !toggle->isOn();
    if (AudioManager* audio = AudioManager::Manager.get()) {
        audio->MuteSFX(muted, false);
        audio->MuteMusic(muted, false);
    }
    if (csPellow* p = csPellow::Instance.get()) p->MuteObstacles(muted);
}

// Changes the live music source only; the value is not saved here.
void MenuOptions::OnMusicSliderChanged(float val) {
    if (engine::AudioSource* music = AudioManager::MusicSource()) music->setVolume(val);
}

std::string MenuOptions::SiteAddress() {
    // The setting should not end in a slash, since the pages append "/tos" and "/privacy" to it.
    return engine::Settings::Get(SiteSetting, "https://publisher.example");
}

std::string MenuOptions::SupportMailAddress() {
    return Rate2::SupportAddress();
}

void MenuOptions::TermsClick() {
    engine::Application::OpenURL(SiteAddress() + "/tos");
}

void MenuOptions::PrivacyClick() {
    engine::Application::OpenURL(SiteAddress() + "/privacy");
}

std::string MenuOptions::MyEscapeURL(const std::string& url) {
    return Rate2::MyEscapeURL(url);
}

// The same mail as the rating prompt's "email us".
std::string MenuOptions::FeedbackMailLink() {
    return Rate2::SupportMailUrl();
}

void MenuOptions::EmailClick() {
    engine::Application::OpenURL(FeedbackMailLink());
}

void MenuOptions::ConsentClick() {
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayConsentForm();
}
