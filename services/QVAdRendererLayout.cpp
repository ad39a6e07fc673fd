/*
 * Builds the scene objects that a house-advert renderer works on. BuildAdRenderer puts the tap
 * area, button, video player and renderer on one object and the raw image on a child, which is
 * where QVAdRenderer looks for them. BuildVideoHouseAd uses it for the video slot and adds a
 * caption and an offline tile.
 */
#include "services/QVAdRendererLayout.h"

#include "engine/render/VideoPlayer.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "menus/layout/UILayout.h"
#include "services/QVAdRenderer.h"

namespace services {

namespace layout = menus::layout;
using engine::Vector2;
using engine::Vector3;

QVAdRenderer* BuildAdRenderer(engine::SceneObject* parent, const std::string& name, const std::string& slot,
                              AdvertType type, Vector3 position, Vector2 size) {
    auto* obj = layout::Object(parent, name, position);
    // The frame is 0.16 larger than the picture both ways: a 3.2 by 1.8 picture gets a 3.36 by
    // 1.96 frame, the size of the offline tile's back below.
    layout::Sprite(obj, name + "Frame", "panel_light", Vector3(0.0f, 0.0f, 0.01f),
                   size + Vector2(0.16f, 0.16f));
    auto* picture = layout::Object(obj, name + "Picture")->AddComponent<engine::UIRawImage>();
    picture->size = size;
    obj->AddComponent<engine::UICollider>()->size = size;
    obj->AddComponent<engine::UIButton>();
    auto* player = obj->AddComponent<engine::VideoPlayer>();
    // No address is set yet; QVAdRenderer::SetAdvert supplies it and then calls Play.
    player->playOnAwake = false;
    auto* renderer = obj->AddComponent<QVAdRenderer>();
    renderer->slotName = slot;
    renderer->advertType = type;
    return renderer;
}

VideoHouseAdObjects BuildVideoHouseAd(engine::SceneObject* parent, Vector3 position) {
    VideoHouseAdObjects out;
    out.videoHouseAd = layout::Object(parent, "videoHouseAd", position);
    out.videoHouseAdRenderer =
        BuildAdRenderer(out.videoHouseAd, "videoHouseAdRenderer", "VIDEOHOUSEAD", AdvertType::Small,
                        Vector3(0.0f, 0.25f, 0.0f), Vector2(3.2f, 1.8f));
    out.videoHouseAdCollider = out.videoHouseAdRenderer->GetComponent<engine::UICollider>();
    out.videoHouseAdText = layout::Label(out.videoHouseAd, "videoHouseAdText", "Tap to play this game!",
                                         Vector3(0.0f, -0.95f, 0.0f), 0.3f, layout::Paper());
    out.offlineVideoHouseAd = layout::Object(parent, "offlineVideoHouseAd", position);
    layout::Sprite(out.offlineVideoHouseAd, "offlineVideoHouseAdBack", "panel", Vector3(0.0f, 0.25f, 0.01f),
                   Vector2(3.36f, 1.96f));
    layout::Label(out.offlineVideoHouseAd, "offlineVideoHouseAdText", "More games soon!",
                  Vector3(0.0f, 0.25f, 0.0f), 0.32f);
    // Both panels stand at the same position, so the stand-by starts switched off.
    out.offlineVideoHouseAd->SetActive(false);
    return out;
}

}  // namespace services
