#pragma once
// Shows one house advert of a slot in a menu: its picture on the first raw image of the
// object and its children, or its cached video through the object's video player. A tap
// opens the advertised game's store page.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "services/QVHouseAd.h"

namespace engine {
class UIRawImage;
class VideoPlayer;
}  // namespace engine

class QVAdRenderer : public engine::Cloneable<QVAdRenderer, engine::Behaviour> {
public:
    std::string slotName;
    std::shared_ptr<QVHouseAd> advert;
    AdvertType advertType = AdvertType::Inactive;

    // Picks the next advert of the slot (or of the general slot of its type) and shows it.
    void Enable();
    void SetAdvert(const std::shared_ptr<QVHouseAd>& ad);
    void Click();
    void Close();

    // The video player showing the advert's video, when it is one.
    engine::VideoPlayer* videoPlayer() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::UIRawImage* Image() const;
    int videoFrameShown_ = 0;
};
