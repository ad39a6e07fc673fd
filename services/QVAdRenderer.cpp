/*
 * Fills one menu tile with a house advert and turns a tap on it into a store page. Enable asks the
 * house-ad manager for the slot's next advert and hands it to SetAdvert, which either starts the
 * cached clip or sets the loaded picture. While a clip plays, Update copies its new frames to the
 * same raw image a picture would use. Click reads the advert that SetAdvert kept.
 */
#include "services/QVAdRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "services/PluginInterface.h"
#include "services/QVHouseAdInterface.h"
#include "services/QVHouseAdManager.h"

void QVAdRenderer::Start() {
    if (auto* item = GetComponent<engine::UIItem>()) item->onClick.Add([this] { Click(); }, this);
}

engine::UIRawImage* QVAdRenderer::Image() const {
    return sceneObject()->GetComponentInChildren<engine::UIRawImage>(true);
}

engine::VideoPlayer* QVAdRenderer::videoPlayer() const {
    return GetComponent<engine::VideoPlayer>();
}

void QVAdRenderer::Enable() {
    const std::string own = PluginInterface::GetPackageName();
    // An advert for the game that is running is passed over. An empty package name matches
    // nothing, so adverts are then shown unfiltered.
    auto isOwnGame = [&](const std::shared_ptr<QVHouseAd>& ad) { return !own.empty() && ad->adURL == own; };
    auto* manager = PluginInterface::HouseAdInstance();
    std::shared_ptr<QVHouseAd> ad = manager->GetAdFromSlot(slotName, advertType);
    if (!ad || isOwnGame(ad)) {
        // One second try: a FullScreen renderer falls back to INTERSTITIAL, the other types to
        // ENDOFLEVEL, and the own-game test is applied again to what comes back.
        ad = manager->GetAdFromSlot(advertType == AdvertType::FullScreen ? "INTERSTITIAL" : "ENDOFLEVEL",
                                    advertType);
        if (!ad) {
            advert.reset();
            return;
        }
    }
    if (!isOwnGame(ad))
        SetAdvert(ad);
    else
        advert.reset();
}

void QVAdRenderer::SetAdvert(const std::shared_ptr<QVHouseAd>& ad) {
    if (!ad) return;
    auto* parent = sceneObject()->transform()->parent();
    engine::Log::Info("Setting image " + std::string(ad->image ? "(picture)" : "(none)") + " , " +
                      ad->slotId + " " + (parent ? parent->sceneObject()->name() : std::string()));
    // Kept before the media is looked at, so a tap can open the store page even when neither clip
    // nor picture is ready.
    advert = ad;
    if (ad->imageURL.find(".mp4") != std::string::npos) {
        if (!ad->videoClipPath) return;
        engine::Log::Info("Setting image " + *ad->videoClipPath);
        auto* player = videoPlayer();
        if (!player) player = sceneObject()->AddComponent<engine::VideoPlayer>();
        player->url = *ad->videoClipPath;
        player->isLooping = true;
        player->Play();
        // Zero makes Update take the new clip's first decoded frame instead of comparing it with
        // the old clip's count.
        videoFrameShown_ = 0;
        return;
    }
    if (ad->image) {
        engine::Log::Info("Setting image (picture) of " + ad->slotId);
        if (auto* player = videoPlayer()) player->Stop();
        if (auto* image = Image()) image->setTexture(ad->image);
    }
}

void QVAdRenderer::Update() {
    // The player decodes into its own texture; the UI draws a copy of each new frame.
    auto* player = videoPlayer();
    if (!player || !player->isPlaying() || !player->texture()) return;
    if (player->framesDecoded() == videoFrameShown_) return;
    videoFrameShown_ = player->framesDecoded();
    if (auto* image = Image()) image->setTexture(*player->texture());
}

void QVAdRenderer::Click() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    engine::Log::Info("Advert clicked");
    if (!advert) return;
    // Counted as a click only when the store page did open.
    if (QVHouseAdInterface::OpenHouseAdUrl(advert->adURL, advert->slotId))
        engine::Analytics::Get().LogEvent("HouseAd", "Clicked", advert->slotId);
}

void QVAdRenderer::Close() {
    sceneObject()->SetActive(false);
}
