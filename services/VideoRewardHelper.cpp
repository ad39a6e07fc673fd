/*
 * Takes a press on a watch-a-video button through to its payout. StartVideo checks the connection
 * and the ad, marks a video as in flight and hands the reward type to the ads manager, which keeps
 * it in lastVideoRewardType. The manager's OnVideoWatched event then leads to VideoWatched, which
 * pays by that type, fills the box and clears the mark; the watchdog clears it when no result
 * comes. OkButtonRoutine holds the box's OK button back for a moment, since that button leads into
 * StartVideo again.
 */
#include "services/VideoRewardHelper.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/audio/AudioManager.h"
#include "menus/MenuObjects.h"
#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "services/VendraAdsManager.h"

RewardType VideoRewardHelper::lastVideoRewardType = RewardType::Coins;

namespace {
bool Online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}
bool MessageShowing() {
    return QVMsgBox::IsShowingDialog();
}
void ShowMessage(const std::string& title, const std::string& text) {
    QVMsgBox::Show(title, text, QVMsgBoxType::OK);
}
// Null without a menu manager, and each caller then leaves the play menu alone.
MenuPlay* Hud() {
    return NMenuManager::Manager ? NMenuManager::Manager->GetPlayMenu() : nullptr;
}
}  // namespace

void VideoRewardHelper::Start() {
    if (engine::UIButton* ok = okButton.get()) {
        // The label has to be the button's first child; a button without children leaves
        // okButtonText_ empty, and the routine then skips its text changes.
        if (ok->transform()->childCount() > 0)
            okButtonText_ = engine::Ref<engine::UILabel>(
                ok->transform()->GetChild(0)->sceneObject()->GetComponent<engine::UILabel>());
        okButtonCollider_ = engine::Ref<engine::UICollider>(ok->GetComponent<engine::UICollider>());
        ok->onClick.Add([this] { WatchLastVideoAgain(); }, this);
    }
    if (engine::UIButton* b = okCloseButton.get()) b->onClick.Add([this] { CloseVideoWatchedBox(); }, this);
    if (engine::UIButton* b = closeButton.get()) b->onClick.Add([this] { CloseVideoWatchedBox(); }, this);
    PluginInterface::VendraAdsManager::OnVideoWatched.Add([this](bool played) { VideoWatched(played); },
                                                          this);
}

bool VideoRewardHelper::GetAdd() {
    return PluginInterface::VendraAdsInstance()->VideoAvailable() && adReddy_;
}

bool VideoRewardHelper::StartVideo(RewardType type) {
    if (!Online()) {
        if (!MessageShowing()) ShowMessage("Video Advert", "No Internet Connection");
        return false;
    }
    if (GetAdd()) {
        // Cleared before the show, so a second press finds GetAdd false until VideoWatched or the
        // watchdog sets it again.
        adReddy_ = false;
        if (type == RewardType::Boost)
            if (MenuPlay* hud = Hud()) hud->watchingAd = true;
        PluginInterface::VendraAdsInstance()->ShowVideo(type);
        watchdog_.Start(*this, [this] {
            engine::Log::Warning(
                "VideoRewardHelper: no result for the rewarded video; videos can be started again");
            adReddy_ = true;
        });
        return true;
    }
    // While a video started here is in flight, a further press is ignored silently.
    if (!MessageShowing() && adReddy_) ShowMessage("Video Advert", "No Video Available");
    return false;
}

void VideoRewardHelper::WatchLastVideoAgain() {
    // The box stays up when no video could be started, so the player can press again or close it.
    if (StartVideo(lastVideoRewardType)) ShowBox(false);
}

void VideoRewardHelper::CloseVideoWatchedBox() {
    ShowBox(false);
}

void VideoRewardHelper::ShowBox(bool show) {
    if (engine::SceneObject* box = videoWatchedObject.get()) box->SetActive(show);
}

// Handles watched and skipped videos alike. Rewards are saved before the texts are set, and the
// labels and the sound are optional, so a missing widget does not cost the player the reward. A
// type with no branch here pays nothing but still reaches the shared ending, which lets the next
// video start.
void VideoRewardHelper::VideoWatched(bool played) {
    const RewardType type = lastVideoRewardType;
    if (type == RewardType::Coins || type == RewardType::Gems || type == RewardType::MultpilyCoins) {
        ShowBox(true);
        engine::UILabel* main = rewardText.get();
        engine::UILabel* more = moreText.get();
        if (played) {
            engine::Log::Info(std::string("AdmoraAdsManager: Video reward: ") + RewardTypeName(type));
            AudioManager* sound = audioManager ? audioManager.get() : AudioManager::Manager.get();
            if (sound) sound->PlayVideoRewardSound();
            std::string reward;
            if (type == RewardType::MultpilyCoins) {
                // Widened before multiplying so the product cannot overflow int: 1500 coins times
                // 3 gives 4500, while 1000000000 times 10 is clamped to the largest int. The
                // result replaces the run's count and is added to the saved coins.
                const long long multiplied =
                    static_cast<long long>(TempData::CoinsCollectedOnRun) * coinMultiplyValue;
                TempData::CoinsCollectedOnRun =
                    static_cast<int>(std::clamp<long long>(multiplied, 0, std::numeric_limits<int>::max()));
                const int product = TempData::CoinsCollectedOnRun;
                SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), product));
                SaveData::SaveCoins();
                reward = std::to_string(product) + " coins";
            } else if (type == RewardType::Gems) {
                SaveData::SetGems(SaveData::AddSaturated(SaveData::Gems(), 1));
                reward = " 1 gem";
            } else {
                SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), 1000));
                SaveData::SaveCoins();
                reward = std::to_string(1000) + " coins";
            }
            SaveData::SaveAll();
            if (type == RewardType::MultpilyCoins) {
                if (main) main->setText("You earned " + reward);
                SetActive(more, false);
            } else {
                SetActive(more, true);
                if (main) main->setText("You earned " + reward);
                if (more) more->setText("GET MORE!");
            }
        } else {
            if (main) main->setText("Advert Skipped!");
            if (more) more->setText("Try again?");
        }
    } else if (type == RewardType::Boost) {
        // The boost is given whether or not the video was watched to the end.
        if (MenuPlay* hud = Hud()) hud->BoostAd();
    }
    adReddy_ = true;
    watchdog_.Stop();
    // OK takes no tap until the routine has counted down. An earlier countdown is stopped first,
    // or it could enable the button too soon.
    if (okButtonCollider_) okButtonCollider_->setEnabled(false);
    StopRoutine(okRoutine_);
    okRoutine_ = StartRoutine(OkButtonRoutine(type));
}

// Coins and gems get the OK button back after 0.5 + 1 + 1 = 2.5 seconds of loading text; other
// types get the plain close button without a wait, as no repeat is offered for them.
engine::Routine VideoRewardHelper::OkButtonRoutine(RewardType type) {
    if (type != RewardType::Coins && type != RewardType::Gems) {
        SetActive(okButton.get(), false);
        SetActive(okCloseButton.get(), true);
        co_return;
    }
    SetActive(okButton.get(), true);
    SetActive(okCloseButton.get(), false);
    engine::UILabel* text = okButtonText_.get();
    if (text) {
        text->setText("Video Loading\n.");
        text->transform()->setLocalScale(engine::Vector3(1.0f));
    }
    if (vidIcon) vidIcon->SetActive(false);
    co_await engine::Seconds(0.5f);
    // Fetched again after each wait, since the label may have gone in the meantime.
    if ((text = okButtonText_.get())) text->setText("Video Loading\n. .");
    co_await engine::Seconds(1.0f);
    if ((text = okButtonText_.get())) text->setText("Video Loading\n. . .");
    co_await engine::Seconds(1.0f);
    if ((text = okButtonText_.get())) {
        text->setText("OK   ");
        text->transform()->setLocalScale(engine::Vector3(1.75f, 1.75f, 1.0f));
    }
    if (vidIcon) vidIcon->SetActive(true);
    if (okButtonCollider_) okButtonCollider_->setEnabled(true);
}

void VideoRewardHelper::OnApplicationFocus(bool focused) {
    watchdog_.OnFocus(focused);
}
