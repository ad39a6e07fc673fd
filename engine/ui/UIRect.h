#pragma once
// Rectangle layout for UI objects: anchors to the parent's rectangle, a size,
// a pivot. The transform's local position is the pivot's place, so position
// tweens and layout agree; the anchored position is read from it.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace engine {

class UIRect : public Cloneable<UIRect, Behaviour> {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Changing anchors or the pivot keeps the anchored position, as layout tools expect.
    void setAnchorMin(Vector2 a);
    void setAnchorMax(Vector2 a);
    void setPivot(Vector2 p);
    void setSizeDelta(Vector2 s) { sizeDelta_ = s; }

    // The pivot's offset from the anchors' reference point, in parent units.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // Fixed size with both anchors at one point.
    void SetSize(Vector2 size) { sizeDelta_ = size - AnchorSpan(); }

    // This rectangle in its own local space (x, y = lower-left relative to the pivot).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle in the parent's local space: the parent UIRect's, or
    // the UI camera's screen for a rectangle at the top of the tree.
    Rect ParentRect() const;
    UIRect* parentRect() const;

private:
    Vector2 AnchorSpan() const;
    Vector2 AnchorReference() const;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
