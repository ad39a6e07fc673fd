#pragma once
// Scene objects of house-advert renderers for the menus' layouts: a renderer with its
// picture, tap area and video player, and the run-end menu's video advert panel with its
// offline stand-by.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/maths/Maths.h"
#include "services/QVHouseAd.h"

namespace engine {
class UICollider;
class UILabel;
}  // namespace engine

class QVAdRenderer;

namespace services {

QVAdRenderer* BuildAdRenderer(engine::SceneObject* parent, const std::string& name, const std::string& slot,
                              AdvertType type, engine::Vector3 position, engine::Vector2 size);

struct VideoHouseAdObjects {
    engine::SceneObject* videoHouseAd = nullptr;
    QVAdRenderer* videoHouseAdRenderer = nullptr;
    engine::UILabel* videoHouseAdText = nullptr;
    engine::UICollider* videoHouseAdCollider = nullptr;
    engine::SceneObject* offlineVideoHouseAd = nullptr;
};

// The video advert of the slot "VIDEOHOUSEAD" and the tile shown instead while none is ready.
VideoHouseAdObjects BuildVideoHouseAd(engine::SceneObject* parent, engine::Vector3 position);

}  // namespace services
