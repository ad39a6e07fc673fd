/*
 * Shows one quad filled from either a UITexture or a RenderTexture. Setting one source drops the
 * other, and the presence of target_ decides which one gives the size, the texture and the uv
 * direction. A render texture enters the draw list through targetProxy_, whose GL handle is filled
 * in while quads are appended.
 */
#include "engine/ui/UIRawImage.h"

#include "engine/render/Texture2D.h"

namespace engine {

void UIRawImage::setRenderTexture(std::shared_ptr<RenderTexture> target) {
    target_ = std::move(target);
    texture_.reset();
    // Until a camera has drawn into the target, its stand-in is one transparent texel.
    targetProxy_ = target_ ? UITexture::SolidColor(1, 1, Color::Clear()) : nullptr;
}

void UIRawImage::setTexture(std::shared_ptr<UITexture> texture) {
    texture_ = std::move(texture);
    target_.reset();
    targetProxy_.reset();
}

void UIRawImage::setTexture(const Texture2D& texture) {
    setTexture(UITexture::FromTexture(texture));
}

const std::shared_ptr<UITexture>& UIRawImage::drawnTexture() const {
    return target_ ? targetProxy_ : texture_;
}

Vector2 UIRawImage::naturalSize() const {
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    if (target_)
        return Vector2(static_cast<float>(target_->width()), static_cast<float>(target_->height())) / ppu;
    if (texture_)
        return Vector2(static_cast<float>(texture_->width()), static_cast<float>(texture_->height())) / ppu;
    return Vector2(0.0f);
}

void UIRawImage::AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const {
    const std::shared_ptr<UITexture>& tex = drawnTexture();
    if (!tex) return;
    Vector2 uvMin(uvRect.x, uvRect.y), uvMax(uvRect.xMax(), uvRect.yMax());
    // For a picture, a uvRect with y 0.25 and height 0.5 gives v 0.75 at the quad's bottom and
    // 0.25 at its top.
    if (target_) {
        // Read again on each append, so the proxy follows the target's current handle.
        targetProxy_->externalTexture = target_->nativeTexture();
    } else {
        // Picture rows run top-down, the box bottom-up.
        uvMin.y = 1.0f - uvRect.y;
        uvMax.y = 1.0f - uvRect.yMax();
    }
    EmitQuad(ctx, localRect(), uvMin, uvMax, color, tex, false, out);
}

}  // namespace engine
