#pragma once
// The UI camera (an orthographic view of the UI tree over the 640 x 960
// logical screen) and the UI system that lays the tree out, routes touches and
// the mouse to items, and builds the frame's draw list after the 3D scene.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class UIItem;

class UICamera : public Cloneable<UICamera, Behaviour> {
public:
    static constexpr float kLogicalWidth = 640.0f;
    static constexpr float kLogicalHeight = 960.0f;

    // Half the view's height in world units; 480 gives one unit per logical pixel.
    float orthographicSize = 480.0f;
    int depth = 0;  // cameras draw in ascending depth; the highest is hit-tested first
    // Kept for the device-service overlays, which have a UI camera of their own.
    static constexpr int kReservedOverlayLayer = 31;
    uint32_t cullingMask = ~(1u << kReservedOverlayLayer);  // layers it draws and hit-tests

    bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
    float unitsPerPixel() const { return orthographicSize / (kLogicalHeight * 0.5f); }
    // World to logical pixels (origin bottom-left) and back; the view is centred on the camera.
    Vector2 WorldToLogical(const Vector3& world) const;
    Vector3 LogicalToWorld(const Vector2& logical, float z = 0.0f) const;
    // The whole logical screen in world units.
    Rect worldRect() const;

    // Window pixels (origin bottom-left) to logical pixels, through the letterbox, and back.
    static Vector2 ScreenToLogical(const Vector2& screen);
    static Vector2 LogicalToScreen(const Vector2& logical);
    // The logical screen's place in the window, in window pixels.
    static Rect LetterboxViewport();
    // The world rectangle of the screen as seen by the first camera that draws a layer.
    static Rect ScreenWorldRect(int layer);

protected:
    void Awake() override;
};

// Scales its subtree so that manualHeight of its units span the screen's height,
// whatever the UI camera's size: layouts made for one height fit every screen.
class UIRoot : public Cloneable<UIRoot, Behaviour> {
public:
    int manualHeight = 960;
    // Sets the scale now (the UI system also does it every frame before drawing).
    void ApplyScale();
};

class UISystem {
public:
    // Registers the input and draw-list steps with the world (again after a world reset).
    static void EnsureInstalled();
    // Lays out roots and grids and builds the draw list now.
    static const UIDrawList& BuildDrawList();
    // This frame's draw list, built once per frame (by the render step or the GL overlay pass,
    // whichever comes first).
    static const UIDrawList& FrameDrawList();
    static const UIDrawList& drawList();
    // Lays out roots and grids once this frame unless the draw list was already built; the render
    // step does it every frame.
    static void LayOutFrame();
    // Routes this frame's touches and mouse to items; the input step does it every frame.
    static void ProcessInput();
    // The topmost touchable item at a logical point.
    static UIItem* HitTest(Vector2 logical);
    // The first active UI item, in scene order, whose object has this name, or whose path from
    // its root ("MenuPlay/MenuPlayPanel/TopAnchor/PauseButton") is or ends with it when it holds a "/".
    static UIItem* FindItem(const std::string& nameOrPath);
    // The window point over the centre of an item's collider, as a finger would touch it.
    static bool ItemScreenPoint(const UIItem& item, Vector2& screen);
    static void Reset();
};

}  // namespace engine
