#include "services/FullScreenHouseAd.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"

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
    engine::Application::OpenURL(androidAdLinks[static_cast<size_t>(textureIndex)]);
}

void FullScreenHouseAd::SetNewTexture() {
    textureIndex = (textureIndex + 1) % 3;
    engine::Log::Info("Texture Index: " + std::to_string(textureIndex));
    if (quadMaterial && textureIndex < static_cast<int>(adTextures.size()))
        quadMaterial->setTexture(adTextures[static_cast<size_t>(textureIndex)]);
}
