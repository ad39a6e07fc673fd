#pragma once
// Layout helpers for the rectangle-layout UI: the scroll position that
// centres an item, anchors moved onto a rectangle's corners, an element's
// on-screen rectangle and the canvas that holds an element.
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {
class Transform;
class UIRect;
class UIScrollArea;
}  // namespace engine

namespace QVUtils {

class UI {
public:
    // From 0 (item at the top) to 1 (at the bottom) for a content laid out
    // downwards from its top edge; 0 after an error.
    static float ScrollRect_GetVerticalNormalizedCentre(engine::UIRect* item,
                                                        engine::UIScrollArea* scrollRect);
    static float ScrollRect_GetHorizontalNormalizedCentre(engine::UIRect* item,
                                                          engine::UIScrollArea* scrollRect);
    // Each rectangle keeps its place and size and from then on stretches with
    // its parent; stops at the first without a rectangle parent.
    static void AnchorsToCorners(const std::vector<engine::UIRect*>& rectTransforms);
    static void AnchorsToCornersAllChildren(engine::UIRect* rectTransform);
    static engine::Rect GetScreenCoordinates(engine::UIRect* uiElement);
    // The rectangle of the outermost active UI root above (or at) transform; none when there is none.
    static engine::UIRect* GetCanvasRectTransform(engine::Transform* transform);
};

}  // namespace QVUtils
