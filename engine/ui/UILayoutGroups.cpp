/*
 * Places a group's children in a row or column by walking a cursor along the axis from the left or
 * top edge of its box. contentLength and Reposition share the same child filter and LayoutSize, so
 * the reported length matches the layout.
 */
#include "engine/ui/UILayoutGroups.h"

#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

// Inactive children and those without a UIRect take neither room nor spacing.
template <class F>
void ForEachLaidOut(const Transform* group, F&& f) {
    for (Transform* c : group->children())
        if (c->sceneObject()->activeSelf())
            if (UIRect* r = c->sceneObject()->GetComponent<UIRect>()) f(*r);
}

}  // namespace

Vector2 UILayoutGroup::LayoutSize(const UIRect& child) {
    Rect own = child.rect();
    Vector2 s(own.width, own.height);
    if (const UILayoutElement* e = child.GetComponent<UILayoutElement>(); e && e->enabled()) {
        // Width and height are overridden separately, and 0 counts as a preferred size.
        if (e->preferredWidth >= 0.0f) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) s.y = e->preferredHeight;
    }
    return s;
}

float UILayoutGroup::contentLength() const {
    float length = 0.0f;
    int n = 0;
    ForEachLaidOut(transform(), [&](const UIRect& r) {
        Vector2 s = LayoutSize(r);
        length += horizontal_ ? s.x : s.y;
        ++n;
    });
    return n > 0 ? length + spacing * static_cast<float>(n - 1) : 0.0f;
}

void UILayoutGroup::Reposition() {
    // Without a box of its own the group lays out from its position.
    Rect box(0.0f, 0.0f, 0.0f, 0.0f);
    if (UIRect* own = GetComponent<UIRect>()) box = own->rect();
    Vector2 centre(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
    float cursor = horizontal_ ? box.x : box.yMax();
    ForEachLaidOut(transform(), [&](UIRect& r) {
        // The size is read before the anchors change, since it may come from the child's current
        // rectangle.
        Vector2 s = LayoutSize(r);
        // Anchored to one point, the rectangle's size is its size delta alone.
        r.setAnchorMin(Vector2(0.0f, 1.0f));
        r.setAnchorMax(Vector2(0.0f, 1.0f));
        r.setSizeDelta(s);
        Vector2 at = centre;
        if (horizontal_) {
            // From a left edge of -100 with spacing 10, widths 40 and 60 get centres -80 and -20.
            at.x = cursor + s.x * 0.5f;
            cursor += s.x + spacing;
        } else {
            at.y = cursor - s.y * 0.5f;
            cursor -= s.y + spacing;
        }
        at += (r.pivot() - Vector2(0.5f)) * s;
        Transform* t = r.transform();
        t->setLocalPosition(Vector3(at.x, at.y, t->localPosition().z));
    });
}

}  // namespace engine
