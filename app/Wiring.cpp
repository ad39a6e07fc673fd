/*
 * Fills the function hooks of the sound player, the screenshot tool and the menus, so that they
 * reach saved data, options, adverts and the message box without naming them. The hooks look up
 * their targets when called, not when wired, so WireGame does not need the sound player or the
 * cues to exist yet. It finishes with the service overlay and the store's catalogue.
 */
#include "app/Wiring.h"

#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/Store.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/tools/ScreenShotUtility.h"
#include "menus/QVMsgBox.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "run/TempData.h"
#include "services/AdmoraAds.h"
#include "services/PluginInterface.h"

namespace app {

namespace {
// Translates a menu cue into a call on the cue controller. The switch has no default, so a new
// MenuCue value stays silent until it gets a case here.
void PlayMenuCue(MenuCue cue) {
    using G = GameAudioController;
    switch (cue) {
        case MenuCue::MenuForward:
            G::PlayMenuForward();
            break;
        case MenuCue::MenuBack:
            G::PlayMenuBack();
            break;
        case MenuCue::StopHeadStart:
            G::StopHeadStart();
            break;
        case MenuCue::StopMagnet:
            G::StopMagnet();
            break;
        case MenuCue::StopShield:
            G::StopShield();
            break;
        case MenuCue::PlayShield:
            G::PlayShield();
            break;
        case MenuCue::SaveMeCountdown:
            G::PlaySaveMeCountdown();
            break;
        case MenuCue::StopSaveMeCountdown:
            G::StopSaveMeCountdown();
            break;
        case MenuCue::CountdownGo:
            G::PlayCountdownGo();
            break;
        case MenuCue::ResumeMusic:
            G::ResumeMusic();
            break;
        case MenuCue::PauseMusic:
            G::PauseMusic();
            break;
        case MenuCue::ShopUpgrade:
            G::PlayShopUpgrade();
            break;
        case MenuCue::MissionComplete:
            G::PlayMissionComplete();
            break;
        case MenuCue::StandardUIClick:
            G::PlayStandardUIClick();
            break;
        case MenuCue::OpenGiftBox:
            G::PlayOpenGiftBox();
            break;
        case MenuCue::ScoreTally:
            G::PlayScoreTally();
            break;
        case MenuCue::StopScoreTally:
            G::StopScoreTally();
            break;
        case MenuCue::TryAgain:
            // This cue goes straight to the sound player, with the clip held by the controller's
            // instance. Either object may be absent, and then nothing plays.
            if (AudioManager* sound = AudioManager::Manager.get())
                if (GameAudioController* g = G::Instance.get()) sound->PlaySound(g->MenuBongoTry);
            break;
        case MenuCue::Equip:
            G::PlayEquip();
            break;
        case MenuCue::MainMusic:
            G::PlayMainMusic();
            break;
        case MenuCue::BuyIAP:
            G::PlayBuyIAP();
            break;
    }
}
}  // namespace

// Each assignment replaces the hook set before it, so a test that wants its own hook has to set it
// after this call.
void WireGame() {
    // The sound player's saved mute flags and the one-shot volume of the options.
    AudioManager::LoadMuteFlag = [](const std::string& key, bool fallback) {
        return SaveData::GetBoolSecure(key, fallback);
    };
    AudioManager::SaveMuteFlag = [](const std::string& key, bool muted) {
        SaveData::SetBoolSecure(key, muted);
    };
    // Read at each call, so a volume changed in the options counts from the next time the sound
    // player asks.
    AudioManager::SoundVolume = [] { return TempData::OptionSoundVolume; };
    // The screenshot tool hides the banner advert whenever it shows.
    ScreenShotUtility::isBannerShowing = [] {
        // AdsCreated is tested first, so that merely asking about the banner does not touch the
        // adverts' instance before they are created; until then the answer is false.
        return PluginInterface::AdmoraAds::AdsCreated &&
               PluginInterface::AdmoraAdsInstance()->isBannerShowing;
    };
    ScreenShotUtility::hideBanner = [] {
        // The same guard as above: with no adverts created there is no banner to hide, and the
        // call does nothing.
        if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
    };
    RunHooks::PauseAllSounds = [] {
        // The player is looked up on every call, so a replaced one is found and an absent one
        // makes this a no-op; ResumeAllSounds works the same way.
        if (AudioManager* a = AudioManager::Manager.get()) a->PauseAll();
    };
    RunHooks::ResumeAllSounds = [] {
        if (AudioManager* a = AudioManager::Manager.get()) a->ResumeAll();
    };
    RunHooks::Cue = PlayMenuCue;
    // The menus' questions and notices go to the message box.
    RunHooks::AskYesNo = [](const std::string& title, const std::string& message,
                            std::function<void(bool)> answer) {
        // The answer is moved into the box's own callback, because the player may respond long
        // after this hook has returned and its parameters are gone.
        QVMsgBox::Show(title, message, QVMsgBoxType::YES_NO,
                       [answer = std::move(answer)](QVMsgBoxResponse r) {
                           // Only YES gives true; any other response counts as a no. A caller that
                           // passes an empty function gets the question shown and the response
                           // dropped.
                           if (answer) answer(r == QVMsgBoxResponse::YES);
                       });
    };
    RunHooks::IsShowingDialog = [] { return QVMsgBox::IsShowingDialog(); };
    RunHooks::ShowMessage = [](const std::string& title, const std::string& message) {
        QVMsgBox::Show(title, message, QVMsgBoxType::OK);
    };
    // Adverts and purchase dialogs cover the game and take taps, headless too, so scripted
    // flows can close them by name.
    engine::ServiceOverlayView::Install();
    // The store stand-in sells the game's products under their titles and prices (a test may
    // have set its own catalogue first).
    if (!engine::Store::StandIn().hasCatalogue()) engine::Store::StandIn().LoadCatalogue("Store/Catalogue");
}

}  // namespace app
