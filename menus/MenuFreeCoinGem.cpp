/*
 * Pays out free currency from two menus and keeps each one-time reward from being paid twice. A
 * press goes to the video helper, to LikeReward, which pays on the first press and then opens a
 * page, or to Navigate, which slides the panels out, pops the menu and only then opens the next
 * one. The get and complete markers follow saved flags, which UpdateMarkers reads on each show.
 * The info panel works alone: it pops open, pays its gems against a preference key and closes
 * itself.
 */
#include "menus/MenuFreeCoinGem.h"

#include "engine/core/Application.h"
#include "engine/platform/Analytics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "menus/ButtonComponents.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"
#include "services/VideoRewardHelper.h"

namespace {
// The publisher's pages are configuration.
std::string PageAddress(const char* key) {
    return engine::Settings::Get(key);
}

// A one-time reward: paid and saved at once with its flag, so a quit cannot lose it or
// pay it twice; the page opens on every press while online.
void LikeReward(bool taken, int coins, void (*setTaken)(bool), engine::SceneObject* get,
                engine::SceneObject* complete, const char* pageKey) {
    // Checked before anything is paid, so an offline press leaves the flag unset and the reward
    // can still be earned later.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        QVMsgBox::Show("No Connection", "try again later");
        return;
    }
    // The caller reads the flag at the moment of the press. For the Facebook page the first press
    // adds 1000 coins and sets the flag; a second press finds it set, skips this block and goes
    // straight to the page.
    if (!taken) {
        SaveData::SetCoins(SaveData::AddSaturated(SaveData::Coins(), coins));
        setTaken(true);
        SaveData::SaveCoins();
        SaveData::SaveAll();
        // Swapped here as well because UpdateMarkers runs only from Show; without this the menu on
        // screen would go on offering a reward already paid.
        if (get) get->SetActive(false);
        if (complete) complete->SetActive(true);
    }
    std::string page = PageAddress(pageKey);
    if (page.empty())
        engine::Log::Warning(std::string("MenuFreeCoinGem: no address configured in \"") + pageKey + "\"");
    else
        engine::Application::OpenURL(page);
}
}  // namespace

void MenuFreeCoinGem::Start() {
    // The rewarded-video result box is the video helper's.
    if (!videoWatchedObject && VideoRewardHelper::InstanceExists())
        videoWatchedObject = VideoRewardHelper::Instance()->videoWatchedObject.get();
    if (Home) Home->onClick.Add([this] { HomeClick(); }, this);
    if (Cats) Cats->onClick.Add([this] { CatsClick(); }, this);
    if (Shop) Shop->onClick.Add([this] { ShopClick(); }, this);
    if (MoreCoins) MoreCoins->onClick.Add([this] { MoreCoinsClick(); }, this);
    if (WatchVideoCoin)
        WatchVideoCoin->onClick.Add([] { VideoRewardHelper::Instance()->WatchVideoCoins(); }, this);
    if (WatchVideoGem)
        WatchVideoGem->onClick.Add([] { VideoRewardHelper::Instance()->WatchVideoGems(); }, this);
    if (LikeFacebook) LikeFacebook->onClick.Add([this] { LikeFacebookOnClick(); }, this);
    if (LikeTwitter) LikeTwitter->onClick.Add([this] { LikeTwitterOnClick(); }, this);
    slide_.Capture(mainPanel, bottomPanel);
}

// Both objects of a pair are driven by one flag in opposite senses, so a page never shows as open
// and complete together.
void MenuFreeCoinGem::UpdateMarkers() {
    bool tweeted = SaveData::Tweeted();
    if (twitterGet) twitterGet->SetActive(!tweeted);
    if (twitterComplete) twitterComplete->SetActive(tweeted);
    bool liked = SaveData::Facebooked();
    if (facebookGet) facebookGet->SetActive(!liked);
    if (facebookComplete) facebookComplete->SetActive(liked);
}

void MenuFreeCoinGem::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Free_Coins", 0LL);
    slide_.In();
    UpdateMarkers();
}

void MenuFreeCoinGem::LikeFacebookOnClick() {
    LikeReward(SaveData::Facebooked(), kFacebookReward, &SaveData::SetFacebooked, facebookGet,
               facebookComplete, "publisher.facebook_page");
}

void MenuFreeCoinGem::LikeTwitterOnClick() {
    LikeReward(SaveData::Tweeted(), kTwitterReward, &SaveData::SetTweeted, twitterGet, twitterComplete,
               "publisher.twitter_page");
}

// A press during a slide is dropped, not queued. The callback runs after PopMenu, so the next menu
// takes this one's place on the stack and does not end up beneath it.
void MenuFreeCoinGem::Navigate(std::function<void()> then) {
    if (m_Animating) return;
    StartRoutine(slide_.Out(m_Animating, [then = std::move(then)] {
        // Looked up again because the slide takes time and the manager may be gone by its end. The
        // callbacks below use the manager without a check and rely on this one.
        if (!NMenuManager::Manager) return;
        NMenuManager::Manager->PopMenu();
        if (then) then();
    }));
}

// With no callback the menu is just popped, which uncovers whatever lies under it.
void MenuFreeCoinGem::HomeClick() {
    Navigate(nullptr);
}
void MenuFreeCoinGem::CatsClick() {
    Navigate([] { NMenuManager::Manager->DisplayCharacterSelect(); });
}
void MenuFreeCoinGem::ShopClick() {
    Navigate([] { NMenuManager::Manager->DisplayShopMenu(); });
}
void MenuFreeCoinGem::MoreCoinsClick() {
    Navigate([] { NMenuManager::Manager->DisplayPurchaseMenu("Free Coins"); });
}

// The first press closes the video result box if it is up; only the next one leaves the menu.
void MenuFreeCoinGem::BackButtonOnClick() {
    if (videoWatchedObject && videoWatchedObject->activeSelf()) {
        videoWatchedObject->SetActive(false);
        return;
    }
    Navigate(nullptr);
}

void MenuFreeCoinGem::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

// ---------------------------------------------------------------- the free-gems info panel

void MenuFreeGemsInfoPanel::Start() {
    if (ButtonGetFreeGems)
        ButtonGetFreeGems->onTouchUpInside.Add(
            [this](engine::Object*, const ButtonEventArgs&) { ButtonGetFreeGemsOnClick(); }, this);
}

void MenuFreeGemsInfoPanel::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Free_Gems_Info", 0LL);
    StartRoutine(AnimatedShow());
}

// The panel grows from a quarter of its size to full size. The wait is as long as the tween, so
// the gift button stays locked for exactly the 0.75 s of the pop.
engine::Routine MenuFreeGemsInfoPanel::AnimatedShow() {
    m_Animating = true;
    if (ScaleParent) {
        ScaleParent->transform()->setLocalScale(engine::Vector3(0.25f));
        QVUtility::TweenScaleEaseInOut(ScaleParent, kPopTime, engine::Vector3(1.0f));
    }
    co_await engine::Seconds(kPopTime);
    m_Animating = false;
}

void MenuFreeGemsInfoPanel::ButtonGetFreeGemsOnClick() {
    if (m_Animating || engine::Prefs::GetInt(kAwardedKey, 0) != 0) return;
    // Set before the gems are added: any further press reads 1 and returns before it can pay
    // again.
    engine::Prefs::SetInt(kAwardedKey, 1);
    SaveData::SetGems(SaveData::AddSaturated(SaveData::Gems(), kGift));
    SaveData::SaveAll();
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
    m_Animating = false;
}
