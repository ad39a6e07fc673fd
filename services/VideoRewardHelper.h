#pragma once
// The rewarded-video flow behind the watch-a-video buttons: starts a video for a
// reward, pays it when the result arrives and shows the result box, whose OK button
// offers another video of the same kind.
#include "engine/core/Behaviour.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/scene/Singleton.h"
#include "services/RewardType.h"
#include "services/VideoResultWatchdog.h"

class AudioManager;

class VideoRewardHelper : public Singleton<VideoRewardHelper> {
public:
    // The reward of the video last started (also the revive menu's).
    static RewardType lastVideoRewardType;

    engine::Ref<AudioManager> audioManager;  // none: the game's sound player
    engine::Ref<engine::SceneObject> videoWatchedObject;
    engine::Ref<engine::UILabel> rewardText;
    engine::Ref<engine::UILabel> moreText;
    engine::Ref<engine::UIButton> okButton;
    engine::Ref<engine::UIButton> okCloseButton;
    engine::Ref<engine::UIButton> closeButton;
    engine::Ref<engine::SceneObject> vidIcon;
    // The run-end multiplier (2, 3, 5 or 10), set before the multiply video is offered.
    int coinMultiplyValue = 2;

    void WatchVideoCoins() { StartVideo(RewardType::Coins); }
    void WatchVideoGems() { StartVideo(RewardType::Gems); }
    void WatchVideoMultiplyCoins() { StartVideo(RewardType::MultpilyCoins); }
    void WatchVideoBoost() { StartVideo(RewardType::Boost); }
    void WatchLastVideoAgain();
    void CloseVideoWatchedBox();
    // A video is ready and none started here is in flight.
    bool GetAdd();
    bool adReddy() const { return adReddy_; }
    void VideoWatched(bool played);

    engine::UILabel* okButtonText() const { return okButtonText_.get(); }
    engine::UICollider* okButtonCollider() const { return okButtonCollider_.get(); }

protected:
    void Start() override;
    void OnApplicationFocus(bool focused) override;

private:
    // Returns whether a video was started.
    bool StartVideo(RewardType type);
    void ShowBox(bool show);
    engine::Routine OkButtonRoutine(RewardType type);

    bool adReddy_ = true;
    // A started video whose result never comes stops counting as in flight.
    VideoResultWatchdog watchdog_;
    engine::Ref<engine::UILabel> okButtonText_;
    engine::Ref<engine::UICollider> okButtonCollider_;
    engine::RoutineHandle okRoutine_;
};

// The helper with its result box, under the given UI root (the game scene's menus).
VideoRewardHelper* BuildVideoRewardHelper(engine::SceneObject* uiRoot);
