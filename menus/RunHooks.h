#pragma once
// The menus' calls into the run and its companions (the run controller, the runner,
// the sound player, the sound cues, the daily word and the message box). Whoever
// builds those sets these once; an unset hook does nothing, so the menus work alone.
#include <functional>
#include <string>
#include <utility>

// Sound cues the menus play or stop.
enum class MenuCue {
    MenuForward,
    MenuBack,
    StopHeadStart,
    StopMagnet,
    StopShield,
    PlayShield,
    SaveMeCountdown,
    StopSaveMeCountdown,
    CountdownGo,
    ResumeMusic,
    PauseMusic,
    ShopUpgrade,
    MissionComplete,
    StandardUIClick,
    OpenGiftBox,
    ScoreTally,
    StopScoreTally,
    TryAgain,
    Equip,
    MainMusic,
    BuyIAP,
};
const char* MenuCueName(MenuCue cue);

struct RunHooks {
    // --- run controller
    static std::function<void()> StartNewGame;
    static std::function<void()> EndGame;
    static std::function<void()> RunAgain;
    static std::function<void(bool paused)> PauseObstacleAudio;
    static std::function<float()> PaddedBannerHeight;
    static std::function<float()> PaddedBannerWidth;
    // --- runner
    static std::function<void(bool forced)> KillPlayer;
    static std::function<void()> OnMenuResurrect;
    static std::function<void()> SendToDeathMenu;
    static std::function<bool()> IsPlayerDead;
    // --- sound player and cues
    static std::function<void()> PauseAllSounds;
    static std::function<void()> ResumeAllSounds;
    static std::function<void(MenuCue)> Cue;
    // --- daily word
    static std::function<std::string()> GetCurrentWord;
    static std::function<std::string()> GetCurrentProgress;
    // --- the message box: a yes/no question whose answer arrives later
    static std::function<void(const std::string& title, const std::string& message,
                              std::function<void(bool yes)> answer)>
        AskYesNo;
    static std::function<bool()> IsShowingDialog;
    // An OK message box.
    static std::function<void(const std::string& title, const std::string& message)> ShowMessage;

    static void Reset();
};

// Calls a hook when it is set; asks one for a value, or takes the fallback while unset.
template <class F, class... Args>
void CallHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
template <class R>
R AskHook(const std::function<R()>& hook, R fallback) {
    return hook ? hook() : fallback;
}
inline void PlayCue(MenuCue cue) {
    CallHook(RunHooks::Cue, cue);
}
