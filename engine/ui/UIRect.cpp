/*
 * Works out a rectangle from its parent's rectangle, two anchors, a pivot and a size delta.
 * Position is not stored here: it lives in the transform's local position, and the anchored
 * position and offsets are computed from it on demand. Setters therefore read the old value first,
 * change a field, then write the transform back.
 */
#include "engine/ui/UIRect.h"

#include "engine/ui/UICamera.h"

namespace engine {

UIRect* UIRect::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->sceneObject()->GetComponent<UIRect>() : nullptr;
}

Rect UIRect::ParentRect() const {
    if (UIRect* p = parentRect()) return p->rect();
    // Top of the tree: the camera's screen, brought into the parent's space.
    Rect screen = UICamera::ScreenWorldRect(sceneObject()->layer());
    Transform* parent = transform()->parent();
    if (!parent) return screen;
    // A parent with negative scale swaps the corners, hence the min and fabs below.
    Vector3 a = parent->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
    Vector3 b = parent->InverseTransformPoint(Vector3(screen.xMax(), screen.yMax(), 0.0f));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Vector2 UIRect::AnchorSpan() const {
    Rect p = ParentRect();
    return (anchorMax_ - anchorMin_) * Vector2(p.width, p.height);
}

Vector2 UIRect::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 lo = Vector2(p.x, p.y) + anchorMin_ * Vector2(p.width, p.height);
    Vector2 hi = Vector2(p.x, p.y) + anchorMax_ * Vector2(p.width, p.height);
    // With a parent spanning x -50 to 50, anchors 0 and 1 and pivot 0.25, the reference is -50 +
    // 100 * 0.25 = -25.
    return lo + (hi - lo) * pivot_;
}

Vector2 UIRect::anchoredPosition() const {
    Vector3 lp = transform()->localPosition();
    return Vector2(lp.x, lp.y) - AnchorReference();
}

void UIRect::setAnchoredPosition(Vector2 p) {
    Vector3 lp = transform()->localPosition();
    Vector2 at = AnchorReference() + p;
    transform()->setLocalPosition(Vector3(at.x, at.y, lp.z));
}

void UIRect::setAnchorMin(Vector2 a) {
    // Must be read before the anchor changes, since the result depends on the anchors.
    Vector2 ap = anchoredPosition();
    anchorMin_ = a;
    setAnchoredPosition(ap);
}

void UIRect::setAnchorMax(Vector2 a) {
    Vector2 ap = anchoredPosition();
    anchorMax_ = a;
    setAnchoredPosition(ap);
}

void UIRect::setPivot(Vector2 p) {
    Vector2 ap = anchoredPosition();
    pivot_ = p;
    setAnchoredPosition(ap);
}

Vector2 UIRect::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 UIRect::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

void UIRect::setOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    Vector2 ap = anchoredPosition();
    // Moves one corner and leaves the opposite one in place. With pivot 0.5 and size 100, raising
    // the offset by 10 gives size 90 and moves the pivot by 5, so the far edge stays at 5 + 45 =
    // 50.
    sizeDelta_ -= d;
    setAnchoredPosition(ap + d * (Vector2(1.0f) - pivot_));
}

void UIRect::setOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    Vector2 ap = anchoredPosition();
    sizeDelta_ += d;
    setAnchoredPosition(ap + d * pivot_);
}

Rect UIRect::rect() const {
    Vector2 size = AnchorSpan() + sizeDelta_;
    // Size 200 with pivot 0.25 puts the left edge at -50 and the right edge at 150.
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

std::array<Vector3, 4> UIRect::GetWorldCorners() const {
    Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint(Vector3(r.x, r.y, 0.0f)), t->TransformPoint(Vector3(r.x, r.yMax(), 0.0f)),
            t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)),
            t->TransformPoint(Vector3(r.xMax(), r.y, 0.0f))};
}

}  // namespace engine
