#include "services/FullScreenHouseAd.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "services/StoreLinks.h"

void FullScreenHouseAd::Start() {
    if (closeButton) closeButton->onClick.Add([this] { CloseAd(); }, this);
    if (adButton) adButton->onClick.Add([this] { GoToLink(); }, this);
}

void FullScreenHouseAd::CloseAd() {
    if (houseAdObject) houseAdObject->SetActive(false);
}

void FullScreenHouseAd::GoToLink() {
    // The scene may list fewer links than pictures.
    if (textureIndex < 0 || textureIndex >= static_cast<int>(androidAdLinks.size())) return;
    const std::string& link = androidAdLinks[static_cast<size_t>(textureIndex)];
    // A store app's link goes through the store-link mapping; a web page opens as it is.
    if (link.rfind(StoreLinks::StoreAppPrefix, 0) == 0)
        StoreLinks::Open(link);
    else
        engine::Application::OpenURL(link);
}

void FullScreenHouseAd::SetNewTexture() {
    textureIndex = (textureIndex + 1) % 3;
    engine::Log::Info("Texture Index: " + std::to_string(textureIndex));
    if (quadMaterial && textureIndex < static_cast<int>(adTextures.size()))
        quadMaterial->setTexture(adTextures[static_cast<size_t>(textureIndex)]);
}
