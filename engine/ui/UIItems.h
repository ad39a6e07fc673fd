#pragma once
// Touchable UI items: the collider they are hit-tested against, buttons,
// toggles and scroll areas. Touches and the mouse reach them through the UI
// system's input step (before the frame's updates).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

// The rectangle an item reacts in, in the object's local space. A zero size
// takes the object's UIRect, else its widget's box. Disabled, it stops taps.
class UICollider : public Cloneable<UICollider, Component> {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const override { return enabled_; }
    Vector2 center{0.0f};
    Vector2 size{0.0f};

    Rect localRect() const;
    // Whether a world point (its x and y) lies inside, through the object's transform.
    bool ContainsWorld(const Vector3& world) const;

private:
    bool enabled_ = true;
};

// Base of touchable items: press, release and click events. A click is a
// release over the item of the touch that pressed it.
class UIItem : public Behaviour {
public:
    EventList<> onPress;
    EventList<> onRelease;
    EventList<> onClick;

    bool isPressed() const { return pressed_; }
    UICollider* collider() const { return GetComponent<UICollider>(); }
    // Active, enabled and with an enabled collider.
    bool isTouchable() const;

    // Called by the UI system's input step; also usable to simulate a tap.
    void Press();
    void Release(bool click);

protected:
    void Awake() override;
    void OnDisable() override;
    virtual void OnPressChanged(bool pressed) {}
    virtual void OnClicked() {}

private:
    bool pressed_ = false;
};

// A full-screen (or any-size) cover that takes every tap over its collider and does nothing with
// it, so items below stay untouched while a modal layer is up. It draws nothing itself.
class UIBlocker : public Cloneable<UIBlocker, UIItem> {};

// Base of components that act on a UI item held by reference (click sounds and the like).
class UIItemControl : public Behaviour {
public:
    Ref<UIItem> uiItem;
    void RemapReferences(const RefRemap& map) override { map.Apply(uiItem); }
};

// A button: swaps to a pressed sprite and/or colour while held.
class UIButton : public Cloneable<UIButton, UIItem> {
public:
    std::string pressedSprite;  // empty: keep the sprite
    bool usePressedColor = false;
    Color pressedColor = Color(0.8f, 0.8f, 0.8f, 1.0f);
    // The sprite it changes; the object's own sprite when unset.
    UISprite* targetSprite() const;
    void setTargetSprite(UISprite* s) { target_ = s; }

    void RemapReferences(const RefRemap& map) override { map.Apply(target_); }

protected:
    void OnPressChanged(bool pressed) override;

private:
    Ref<UISprite> target_;
    std::string normalSprite_;
    Color normalColor_;
};

// An on/off item: a click flips it. Optional objects show each state.
class UIToggle : public Cloneable<UIToggle, UIItem> {
public:
    EventList<UIToggle*> onChange;  // handlers read isOn()

    bool isOn() const { return on_; }
    // Raises the change event when the state changes.
    void setIsOn(bool on);
    // Sets the state (and its look) without the event, for screens that show a saved value.
    void SetIsOnWithoutNotify(bool on);

    Ref<SceneObject> onObject;
    Ref<SceneObject> offObject;
    void RemapReferences(const RefRemap& map) override {
        map.Apply(onObject);
        map.Apply(offObject);
    }

protected:
    void Start() override { ApplyLook(); }
    void OnClicked() override { setIsOn(!on_); }

private:
    void ApplyLook();
    bool on_ = false;
};

enum class UIScrollAxis { Vertical, Horizontal };

// A viewport that scrolls a content object along one axis and clips what lies
// outside it. The position runs from 0 (start) to 1 (end of the content).
class UIScrollArea : public Cloneable<UIScrollArea, UIItem> {
public:
    EventList<float> onScroll;  // raised by dragging, never by setting the position in code

    UIScrollAxis axis = UIScrollAxis::Vertical;
    Ref<SceneObject> content;    // the object the area moves
    float contentLength = 0.0f;  // along the axis, in the content's units

    float position() const { return position_; }
    // Sets the position (clamped to 0..1) without the change event.
    void setPosition(float p);
    // Length of the viewport along the axis.
    float viewLength() const;
    // Distance the content travels between positions 0 and 1.
    float range() const { return std::max(0.0f, contentLength - viewLength()); }

    // Sets the content length from the extent of the content's active widgets along the axis.
    float MeasureContentLength();
    // Moves by a drag in the area's local units (positive y = up, positive x = right).
    void DragBy(Vector2 localDelta);
    void RemapReferences(const RefRemap& map) override { map.Apply(content); }

protected:
    void Start() override;

private:
    void ApplyContent();
    float position_ = 0.0f;
    Vector3 contentRest_{0.0f};
    bool restKnown_ = false;
};

// Lays out its direct active children on a grid, filling rows (fixed columns,
// or as many columns as fit the box when flexible) or columns (fixed rows)
// from the top-left of its box.
class UIGrid : public Cloneable<UIGrid, Behaviour> {
public:
    enum class Constraint { Flexible, FixedColumns, FixedRows };
    Constraint constraint = Constraint::FixedColumns;
    int count = 1;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};

    // Places the children now (the UI system also does it every frame before drawing).
    void Reposition();
    // Rows and columns the active children take.
    int rows() const;
    int columns() const;
    // Size of the laid-out block.
    Vector2 contentSize() const;

private:
    int ActiveChildren() const;
    int Columns(int n) const;  // per row, for fixed columns and flexible
};

// Preferred size of a rectangle for layout code (below 0: none).
class UILayoutElement : public Cloneable<UILayoutElement, Behaviour> {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine
