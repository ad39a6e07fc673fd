#include "menus/LayoutElementCorrection.h"

#include "engine/ui/UIWidgets.h"

engine::UISprite* LayoutElementCorrection::image() const {
    return GetComponent<engine::UISprite>();
}

void LayoutElementCorrection::GetAspectRatio() {
    engine::UISprite* img = image();
    if (!img || !img->spriteSet()) return;
    engine::Rect sprite;
    if (!img->spriteSet()->GetSprite(img->spriteName(), sprite)) return;
    if (sprite.width <= 0.0f || sprite.height <= 0.0f) return;
    engine::Rect own = img->localRect();
    // The margin of one unit keeps the element from being rewritten every frame.
    if (matchWidth) {
        float r = sprite.width / sprite.height;
        aspectRatio = r;
        if (own.width / r > own.height + 1.0f) preferredWidth = own.height * r;
    } else {
        float r = sprite.height / sprite.width;
        aspectRatio = r;
        if (own.height / r > own.width + 1.0f) preferredHeight = own.width * r;
    }
}
