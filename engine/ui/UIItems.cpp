/*
 * Implements hit boxes, press and click handling, and the button, toggle, scroll area and grid
 * built around them. Press and Release drive an item's state and call its virtual hooks before its
 * public events, so a button or toggle has updated its look by the time listeners run. A scroll
 * area uses its collider's box as the viewport and shifts its content from a remembered rest
 * position. The grid is independent of touch and derives rows, columns and child positions from
 * the count of active children.
 */
#include "engine/ui/UIItems.h"

#include "engine/ui/UICamera.h"
#include "engine/ui/UIRect.h"

namespace engine {

// ---------------------------------------------------------------- collider

Rect UICollider::localRect() const {
    // One positive side is enough to select the explicit size. Center (10, 0) with size (40, 20)
    // spans x from -10 to 30.
    if (size.x > 0.0f || size.y > 0.0f)
        return Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
    Rect r;
    // The UIRect wins over a widget's box, and center shifts whichever is found. With neither, the
    // result has zero size.
    if (UIRect* rt = GetComponent<UIRect>())
        r = rt->rect();
    else if (UIWidget* w = GetComponent<UIWidget>())
        r = w->localRect();
    return Rect(r.x + center.x, r.y + center.y, r.width, r.height);
}

bool UICollider::ContainsWorld(const Vector3& world) const {
    Vector3 local = transform()->InverseTransformPoint(world);
    Rect r = localRect();
    // Edges count as inside, so without the size checks an empty box would still accept a point
    // exactly on it.
    return r.width > 0.0f && r.height > 0.0f && local.x >= r.x && local.x <= r.xMax() && local.y >= r.y &&
           local.y <= r.yMax();
}

// ---------------------------------------------------------------- item

void UIItem::Awake() {
    if (!collider()) sceneObject()->AddComponent<UICollider>();
    UISystem::EnsureInstalled();
}

bool UIItem::isTouchable() const {
    UICollider* c = collider();
    return isActiveAndEnabled() && c && c->enabled();
}

void UIItem::Press() {
    if (pressed_) return;
    pressed_ = true;
    OnPressChanged(true);
    onPress.Invoke();
}

void UIItem::Release(bool click) {
    if (!pressed_) return;
    // Cleared before the callbacks, so a handler that disables the item does not release it a
    // second time through OnDisable.
    pressed_ = false;
    OnPressChanged(false);
    onRelease.Invoke();
    if (click) {
        OnClicked();
        onClick.Invoke();
    }
}

void UIItem::OnDisable() {
    // A hidden item lets go of its touch without a click.
    Release(false);
}

// ---------------------------------------------------------------- button

UISprite* UIButton::targetSprite() const {
    return target_ ? target_.get() : GetComponent<UISprite>();
}

void UIButton::OnPressChanged(bool pressed) {
    UISprite* s = targetSprite();
    if (!s) return;
    if (pressed) {
        // The normal look is captured at each press, so changes made between presses are kept,
        // while changes to a swapped property during a hold are overwritten on release.
        normalSprite_ = s->spriteName();
        normalColor_ = s->color;
        if (!pressedSprite.empty()) s->setSpriteName(pressedSprite);
        if (usePressedColor) s->color = pressedColor;
    } else {
        if (!pressedSprite.empty()) s->setSpriteName(normalSprite_);
        if (usePressedColor) s->color = normalColor_;
    }
}

// ---------------------------------------------------------------- toggle

void UIToggle::setIsOn(bool on) {
    if (on == on_) return;
    on_ = on;
    // The look changes before the event, so handlers see the state objects already switched.
    ApplyLook();
    onChange.Invoke(this);
}

void UIToggle::SetIsOnWithoutNotify(bool on) {
    // There is no early return here, so the look is reapplied even when the state is unchanged.
    on_ = on;
    ApplyLook();
}

void UIToggle::ApplyLook() {
    if (onObject) onObject->SetActive(on_);
    if (offObject) offObject->SetActive(!on_);
}

// ---------------------------------------------------------------- scroll area

void UIScrollArea::Start() {
    ApplyContent();
}

float UIScrollArea::viewLength() const {
    UICollider* c = collider();
    Rect r = c ? c->localRect() : Rect();
    return axis == UIScrollAxis::Vertical ? r.height : r.width;
}

void UIScrollArea::setPosition(float p) {
    position_ = math::Clamp01(p);
    ApplyContent();
}

float UIScrollArea::MeasureContentLength() {
    // Without content the length set by hand stands.
    if (!content) return contentLength;
    Transform* ct = content->transform();
    bool any = false;
    float lo = 0.0f, hi = 0.0f;
    for (UIWidget* w : content->GetComponentsInChildren<UIWidget>()) {
        Rect r = w->localRect();
        for (Vector3 corner : {Vector3(r.x, r.y, 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f)}) {
            // Corners go through world space into the content's own space, so the current scroll
            // offset does not affect the measurement.
            Vector3 p = ct->InverseTransformPoint(w->transform()->TransformPoint(corner));
            float v = axis == UIScrollAxis::Vertical ? p.y : p.x;
            // The first value seeds both ends, so the extent need not include 0: widgets from -300
            // to -10 measure 290.
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    contentLength = any ? hi - lo : 0.0f;
    // The new length changes the range, so the same position now means a different offset.
    ApplyContent();
    return contentLength;
}

void UIScrollArea::DragBy(Vector2 d) {
    float r = range();
    // Content that fits the view cannot scroll, and the division below needs a nonzero range.
    if (r <= 0.0f) return;
    // Dragging up (or left) brings later content into view.
    float along = axis == UIScrollAxis::Vertical ? d.y : -d.x;
    float before = position_;
    // Dividing by the range makes content follow the drag one to one. With length 500 and view
    // 300, a drag of 50 adds 0.25, which moves the content by 50.
    setPosition(position_ + along / r);
    if (position_ != before) onScroll.Invoke(position_);
}

void UIScrollArea::ApplyContent() {
    if (!content) return;
    Transform* t = content->transform();
    // The rest position must be captured before the first move; each offset is then added to it,
    // so repeated calls do not accumulate.
    if (!restKnown_) {
        contentRest_ = t->localPosition();
        restKnown_ = true;
    }
    float offset = position_ * range();
    Vector3 p = contentRest_;
    if (axis == UIScrollAxis::Vertical)
        p.y += offset;
    else
        p.x -= offset;
    t->setLocalPosition(p);
}

// ---------------------------------------------------------------- grid

int UIGrid::ActiveChildren() const {
    int n = 0;
    for (Transform* c : transform()->children())
        if (c->sceneObject()->activeSelf()) ++n;
    return n;
}

int UIGrid::Columns(int n) const {
    if (constraint == Constraint::FixedColumns) return std::max(1, count);
    UIRect* r = GetComponent<UIRect>();
    float width = r ? r->rect().width : 0.0f;
    // n cells need only n - 1 gaps, so one gap is added to the width first. Width 320 with cells
    // of 100 and spacing 10 gives 330 / 110 = 3.
    int fit = static_cast<int>((width + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x));
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires when there are no
    // children.
    return std::clamp(fit, 1, std::max(1, n));
}

int UIGrid::columns() const {
    int n = ActiveChildren();
    if (n == 0) return 0;
    if (constraint == Constraint::FixedRows) {
        int k = std::max(1, count);
        // Division rounded up: 7 children in 3 rows need 3 columns.
        return (n + k - 1) / k;
    }
    return std::min(n, Columns(n));
}

int UIGrid::rows() const {
    int n = ActiveChildren();
    if (n == 0) return 0;
    if (constraint == Constraint::FixedRows) return std::min(n, std::max(1, count));
    int c = Columns(n);
    return (n + c - 1) / c;
}

Vector2 UIGrid::contentSize() const {
    int c = columns(), r = rows();
    // An empty grid would otherwise count -1 gaps.
    if (c == 0) return Vector2(0.0f);
    return {c * cellSize.x + (c - 1) * spacing.x, r * cellSize.y + (r - 1) * spacing.y};
}

void UIGrid::Reposition() {
    // The block starts at the top-left of the grid's own box (or of its position without one).
    Vector2 origin(0.0f);
    if (UIRect* r = GetComponent<UIRect>()) origin = {r->rect().x, r->rect().yMax()};
    bool byRows = constraint != Constraint::FixedRows;
    int k = byRows ? Columns(ActiveChildren()) : std::max(1, count);
    int i = 0;
    for (Transform* child : transform()->children()) {
        if (!child->sceneObject()->activeSelf()) continue;
        // With k = 3, child 5 lands in column 2, row 1 when filling rows, and in column 1, row 2
        // when filling columns.
        int col = byRows ? i % k : i / k;
        int row = byRows ? i / k : i % k;
        ++i;
        Vector2 centre(origin.x + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
                       origin.y - row * (cellSize.y + spacing.y) - cellSize.y * 0.5f);
        Vector2 pivot(0.5f);
        if (UIRect* cr = child->sceneObject()->GetComponent<UIRect>()) {
            cr->setAnchorMin(Vector2(0.0f, 1.0f));
            cr->setAnchorMax(Vector2(0.0f, 1.0f));
            cr->setSizeDelta(cellSize);
            pivot = cr->pivot();
        }
        // The local position places the pivot, not the centre. For pivot (0, 1) and a 100 by 50
        // cell the shift is (-50, 25).
        Vector2 at = centre + (pivot - Vector2(0.5f)) * cellSize;
        child->setLocalPosition(Vector3(at.x, at.y, child->localPosition().z));
    }
}

}  // namespace engine
