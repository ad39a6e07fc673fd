#pragma once
// A UI image of a texture made while the game runs: the picture a camera renders
// offscreen (a 3D model shown inside a menu panel, drawn at the panel's depth), or a
// picture loaded or downloaded at run time.
#include <memory>

#include "engine/render/RenderTarget.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

class Texture2D;

class UIRawImage : public Cloneable<UIRawImage, UIWidget> {
public:
    // The part of the texture shown, normalised, from its lower-left.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Texels per UI unit, for the natural size.
    float pixelsPerUnit = 1.0f;

    // Shows a camera's offscreen picture (drops a picture set before).
    void setRenderTexture(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& renderTexture() const { return target_; }
    // Shows a picture (drops a render texture set before); none shows nothing.
    void setTexture(std::shared_ptr<UITexture> texture);
    // A copy of a loaded or downloaded texture.
    void setTexture(const Texture2D& texture);
    const std::shared_ptr<UITexture>& texture() const { return texture_; }

    // What the draw list's quad carries: the picture, or for a render texture a stand-in
    // that the GL pass draws as the target's picture.
    const std::shared_ptr<UITexture>& drawnTexture() const;

    Vector2 naturalSize() const override;
    void AppendQuads(const UIDrawContext& ctx, std::vector<UIQuad>& out) const override;

private:
    std::shared_ptr<RenderTexture> target_;
    std::shared_ptr<UITexture> texture_;
    std::shared_ptr<UITexture> targetProxy_;
};

}  // namespace engine
