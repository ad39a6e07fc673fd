#pragma once
// A full-screen house advert of three fixed pictures with their store links.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class UIButton;
class UIRawImage;
class UITexture;
}  // namespace engine

class FullScreenHouseAd : public engine::Cloneable<FullScreenHouseAd, engine::Behaviour> {
public:
    engine::SceneObject* houseAdObject = nullptr;
    engine::Transform* quadTransform = nullptr;
    engine::SceneObject* uiCamera = nullptr;
    engine::UIRawImage* quadMaterial = nullptr;
    engine::UIButton* adButton = nullptr;
    engine::UIButton* closeButton = nullptr;
    std::vector<std::shared_ptr<engine::UITexture>> adTextures;
    std::vector<std::string> iOSAdLinks;
    std::vector<std::string> androidAdLinks;
    int textureIndex = -1;

    void CloseAd();
    // Opens the link of the picture shown; nothing while none is chosen.
    void GoToLink();
    void SetNewTexture();

protected:
    void Start() override;
};
