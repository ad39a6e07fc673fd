#pragma once
// What the UI draws in one frame: textured, coloured quads in logical screen
// pixels (640 x 960, origin bottom-left), each with a clip rectangle, in
// drawing order. The GL pass renders it; tests read it.
#include <array>
#include <memory>
#include <vector>

#include "engine/maths/Maths.h"
#include "engine/ui/UITexture.h"

namespace engine {

class UIWidget;

struct UIQuad {
    std::array<Vector2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
    Vector2 uvMin{0.0f};             // at the bottom-left corner
    Vector2 uvMax{1.0f};             // at the top-right corner
    // Per-corner texture coordinates, for quads that are not axis-aligned pieces of a sprite
    // (the triangles of a radial fill); else the corners take uvMin and uvMax.
    bool cornerUVs = false;
    std::array<Vector2, 4> uvs{};
    Color color;
    std::shared_ptr<UITexture> texture;
    bool glyph = false;  // the texture is a coverage atlas
    Rect clip;
    const UIWidget* widget = nullptr;  // valid during the frame that built the list

    Rect Bounds() const;
    Vector2 UV(int corner) const;
};

struct UIDrawList {
    std::vector<UIQuad> quads;
    void Clear() { quads.clear(); }
    // Quads of one widget, in order.
    std::vector<const UIQuad*> QuadsOf(const UIWidget* w) const;
    // Union of a widget's quads; empty when it drew nothing.
    Rect BoundsOf(const UIWidget* w) const;
};

}  // namespace engine
