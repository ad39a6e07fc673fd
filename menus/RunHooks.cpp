/*
 * Holds the storage for the hooks, the printable cue names and the way back to the unset state.
 * The hooks are static, so one set of callbacks is shared by the whole program and stays until it
 * is replaced or Reset clears it. A menu reaches a hook through CallHook, AskHook or PlayCue,
 * which test it first, because calling an empty std::function directly throws
 * std::bad_function_call.
 */
#include "menus/RunHooks.h"

std::function<void()> RunHooks::StartNewGame;
std::function<void()> RunHooks::EndGame;
std::function<void()> RunHooks::RunAgain;
std::function<void(bool)> RunHooks::PauseObstacleAudio;
std::function<float()> RunHooks::PaddedBannerHeight;
std::function<float()> RunHooks::PaddedBannerWidth;
std::function<void(bool)> RunHooks::KillPlayer;
std::function<void()> RunHooks::OnMenuResurrect;
std::function<void()> RunHooks::SendToDeathMenu;
std::function<bool()> RunHooks::IsPlayerDead;
std::function<void()> RunHooks::PauseAllSounds;
std::function<void()> RunHooks::ResumeAllSounds;
// PlayCue sends both the play and the stop cues through this one hook, so its receiver must tell
// them apart by the enumerator.
std::function<void(MenuCue)> RunHooks::Cue;
std::function<std::string()> RunHooks::GetCurrentWord;
std::function<std::string()> RunHooks::GetCurrentProgress;
std::function<void(const std::string&, const std::string&, std::function<void(bool)>)> RunHooks::AskYesNo;
std::function<bool()> RunHooks::IsShowingDialog;
std::function<void(const std::string&, const std::string&)> RunHooks::ShowMessage;

// The switch has no default, so a compiler that checks enum switches can point out a cue added
// without a name. The strings are literals: the caller neither copies nor frees them.
const char* MenuCueName(MenuCue cue) {
    switch (cue) {
        case MenuCue::MenuForward:
            return "MenuForward";
        case MenuCue::MenuBack:
            return "MenuBack";
        case MenuCue::StopHeadStart:
            return "StopHeadStart";
        case MenuCue::StopMagnet:
            return "StopMagnet";
        case MenuCue::StopShield:
            return "StopShield";
        case MenuCue::PlayShield:
            return "PlayShield";
        case MenuCue::SaveMeCountdown:
            return "SaveMeCountdown";
        case MenuCue::StopSaveMeCountdown:
            return "StopSaveMeCountdown";
        case MenuCue::CountdownGo:
            return "CountdownGo";
        case MenuCue::ResumeMusic:
            return "ResumeMusic";
        case MenuCue::PauseMusic:
            return "PauseMusic";
        case MenuCue::ShopUpgrade:
            return "ShopUpgrade";
        case MenuCue::MissionComplete:
            return "MissionComplete";
        case MenuCue::StandardUIClick:
            return "StandardUIClick";
        case MenuCue::OpenGiftBox:
            return "OpenGiftBox";
        case MenuCue::ScoreTally:
            return "ScoreTally";
        case MenuCue::StopScoreTally:
            return "StopScoreTally";
        case MenuCue::TryAgain:
            return "TryAgain";
        case MenuCue::Equip:
            return "Equip";
        case MenuCue::MainMusic:
            return "MainMusic";
        case MenuCue::BuyIAP:
            return "BuyIAP";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "?";
}

// Clears all the hooks, and with them whatever their callables captured. A hook added to the
// struct needs its line here too, or it would keep its old target after a reset.
void RunHooks::Reset() {
    StartNewGame = nullptr;
    EndGame = nullptr;
    RunAgain = nullptr;
    PauseObstacleAudio = nullptr;
    PaddedBannerHeight = nullptr;
    PaddedBannerWidth = nullptr;
    KillPlayer = nullptr;
    OnMenuResurrect = nullptr;
    SendToDeathMenu = nullptr;
    IsPlayerDead = nullptr;
    PauseAllSounds = nullptr;
    ResumeAllSounds = nullptr;
    Cue = nullptr;
    GetCurrentWord = nullptr;
    GetCurrentProgress = nullptr;
    AskYesNo = nullptr;
    IsShowingDialog = nullptr;
    ShowMessage = nullptr;
}
