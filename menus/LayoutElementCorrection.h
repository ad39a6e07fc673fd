#pragma once
// Keeps an image's layout size in its sprite's aspect ratio: fitting by width,
// the preferred width follows the rectangle's height; else the preferred
// height follows its width. Checked at creation and every frame.
#include "engine/ui/UIItems.h"

namespace engine {
class UISprite;
}

class LayoutElementCorrection : public engine::Cloneable<LayoutElementCorrection, engine::UILayoutElement> {
public:
    bool matchWidth = true;
    float aspectRatio = 0.0f;  // the last ratio computed

    // The image on this object, looked up at each check.
    engine::UISprite* image() const;
    void GetAspectRatio();

protected:
    void Awake() override { GetAspectRatio(); }
    void Update() override { GetAspectRatio(); }
};
