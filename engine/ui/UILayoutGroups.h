#pragma once
// Row and column layout for rectangle UI: a group places its direct active
// children that carry a UIRect one after another inside its own box. Each
// child keeps its own size, except where its UILayoutElement sets a preferred
// width or height (0 or more), which the child's rectangle then takes. Groups
// lay out after the frame's updates, so components that change preferred
// sizes in their update are honoured in the same frame. (The grid group is
// UIGrid, beside the other UI items.)
#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace engine {

class UIRect;

class UILayoutGroup : public Behaviour {
public:
    float spacing = 0.0f;  // between neighbouring children, along the axis

    // Sizes and places the children now.
    void Reposition();
    // The size a child takes: its preferred width and height where set, else its rectangle's.
    static Vector2 LayoutSize(const UIRect& child);
    // Length of the laid-out children along the axis, spacings included.
    float contentLength() const;

protected:
    explicit UILayoutGroup(bool horizontal) : horizontal_(horizontal) {}
    void LateUpdate() override { Reposition(); }

private:
    bool horizontal_;
};

// Left to right from the box's left edge, each child centred on the box's height.
class UIHorizontalLayoutGroup : public Cloneable<UIHorizontalLayoutGroup, UILayoutGroup> {
public:
    UIHorizontalLayoutGroup() : Cloneable(true) {}
};

// Top to bottom from the box's top edge, each child centred on the box's width.
class UIVerticalLayoutGroup : public Cloneable<UIVerticalLayoutGroup, UILayoutGroup> {
public:
    UIVerticalLayoutGroup() : Cloneable(false) {}
};

}  // namespace engine
