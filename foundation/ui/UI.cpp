/*
 * Works out scroll positions and rewrites anchors by walking the transform tree. The two centring
 * methods share one routine that takes the axis as a flag and sums distances from the item up to
 * the content. The anchor methods work downwards instead, turning offsets into fractions of the
 * parent's size.
 */
#include "foundation/ui/UI.h"

#include <cmath>

#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "foundation/log/EditorDebug.h"

namespace QVUtils {

namespace {

// Null both at the top of the tree and when the direct parent carries no rectangle; ancestors
// further up are not tried.
engine::UIRect* ParentRect(engine::UIRect* rect) {
    engine::Transform* parent = rect->transform()->parent();
    return parent ? parent->sceneObject()->GetComponent<engine::UIRect>() : nullptr;
}

float Along(engine::Vector2 v, bool vertical) {
    return vertical ? v.y : v.x;
}
float Size(engine::UIRect* r, bool vertical) {
    return vertical ? r->rect().height : r->rect().width;
}

// Both axes share these texts.
float NormalizedCentre(engine::UIRect* item, engine::UIScrollArea* scrollRect, bool vertical) {
    if (!item) {
        EditorDebug::LogError("GetNormalizedVerticalPosition:/ Item passed was null");
        return 0.0f;
    }
    engine::UIRect* content =
        scrollRect && scrollRect->content ? scrollRect->content->GetComponent<engine::UIRect>() : nullptr;
    engine::UIRect* viewport =
        scrollRect ? scrollRect->sceneObject()->GetComponent<engine::UIRect>() : nullptr;
    float depth = 0.0f;
    engine::UIRect* current = item;
    while (true) {
        float position = Along(current->anchoredPosition(), vertical);
        // Distance from the pivot to the far edge: a height of 100 with pivot 0.5 gives 50.
        float toEdge = Size(current, vertical) * (1.0f - Along(current->pivot(), vertical));
        engine::UIRect* parent = ParentRect(current);
        // Also catches a null scroll area, on the first pass, and the content itself passed as the
        // item, since the climb then never meets it.
        if (!parent || !content || !viewport) {
            EditorDebug::LogError("GetNormalizedVerticalPosition:/ Item passed was outside of scrollview");
            return 0.0f;
        }
        depth += std::fabs(position) - toEdge;
        // Stops before the content's own position is added, so the current scroll offset does not
        // affect the result.
        if (parent == content) break;
        current = parent;
    }
    float h = Size(viewport, vertical) * 0.5f;
    float c = depth + Size(item, vertical) * 0.5f;
    // Example: viewport 400, content 1000, item 100 high with pivot 0.5 at -500. Depth is 450, c
    // is 500 and h is 200, so 300 / 600 gives 0.5.
    float divisor = Size(content, vertical) - 2.0f * h;
    // Content exactly as large as the viewport has no scroll range to divide by.
    if (divisor == 0.0f) return 0.0f;
    return engine::math::Clamp01((c - h) / divisor);
}

}  // namespace

float UI::ScrollRect_GetVerticalNormalizedCentre(engine::UIRect* item, engine::UIScrollArea* scrollRect) {
    return NormalizedCentre(item, scrollRect, true);
}

float UI::ScrollRect_GetHorizontalNormalizedCentre(engine::UIRect* item, engine::UIScrollArea* scrollRect) {
    return NormalizedCentre(item, scrollRect, false);
}

void UI::AnchorsToCorners(const std::vector<engine::UIRect*>& rectTransforms) {
    for (engine::UIRect* t : rectTransforms) {
        engine::UIRect* parent = t ? ParentRect(t) : nullptr;
        if (!parent) return;
        engine::Rect area = parent->rect();
        engine::Vector2 offsetMin = t->offsetMin(), offsetMax = t->offsetMax();
        // An offset of 64 in a parent 640 wide moves the anchor by 0.1. Both anchors are computed
        // before the first setter runs.
        engine::Vector2 newMin(t->anchorMin().x + offsetMin.x / area.width,
                               t->anchorMin().y + offsetMin.y / area.height);
        engine::Vector2 newMax(t->anchorMax().x + offsetMax.x / area.width,
                               t->anchorMax().y + offsetMax.y / area.height);
        t->setAnchorMin(newMin);
        t->setAnchorMax(newMax);
        t->setOffsetMax(engine::Vector2(0.0f));
        t->setOffsetMin(engine::Vector2(0.0f));
    }
}

// Handles the rectangle before its children, depth first; an inactive one leaves its whole subtree
// untouched.
void UI::AnchorsToCornersAllChildren(engine::UIRect* rectTransform) {
    if (!rectTransform || !rectTransform->sceneObject()->activeInHierarchy()) return;
    AnchorsToCorners({rectTransform});
    for (engine::Transform* child : rectTransform->transform()->children())
        if (auto* rect = child->sceneObject()->GetComponent<engine::UIRect>())
            AnchorsToCornersAllChildren(rect);
}

engine::Rect UI::GetScreenCoordinates(engine::UIRect* uiElement) {
    auto corners = uiElement->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

engine::UIRect* UI::GetCanvasRectTransform(engine::Transform* transform) {
    engine::UIRect* found = nullptr;
    for (engine::Transform* t = transform; t; t = t->parent()) {
        auto* root = t->sceneObject()->GetComponent<engine::UIRoot>();
        // No break here: a later match higher up replaces the earlier one, so the outermost wins.
        if (root && root->isActiveAndEnabled()) found = t->sceneObject()->GetComponent<engine::UIRect>();
    }
    return found;
}

}  // namespace QVUtils
