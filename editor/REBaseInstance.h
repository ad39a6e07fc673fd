#pragma once
// The base of every track-editor view (segment, tile and the tile's content), with the operations
// the controller drives: hierarchy rows, inspectors, scene placement, selection focus, the per-frame
// keyboard tools and dirty marking. Each does nothing here unless said; the views give them bodies.
#include <memory>
#include <string>

#include "engine/maths/Maths.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class RECoinSetData;
class RECoinCurveData;

class REBaseInstance : public std::enable_shared_from_this<REBaseInstance> {
public:
    virtual ~REBaseInstance() = default;

    // The hierarchy row shows the object's children.
    bool _Expanded = false;
    // In the controller's selection; set and cleared by the controller.
    bool _Selected = false;
    // Triangles of the meshes this object itself placed; 0 while nothing is placed.
    int _PolyCount = 0;
    engine::Vector2 _InspectorScrollVector{0.0f};

    virtual void _DrawGUIInHierarchy(int /*level*/) {}
    virtual void _DrawExpandedGUI(int /*level*/) {}
    // Draws the object's inspector; true when the pointer was over it.
    virtual bool _DrawInspectorWindow() { return false; }
    virtual void _OnScreenSizeChanged() {}
    // The inspector's header: the title and a "_" button that queues unselecting the object.
    virtual void _DrawInspectorHeader(const std::string& inspectorName);
    virtual std::string _GetHeirarchyName() const { return "Heirarchy Object"; }
    virtual void _UpdateGUIWidgets() {}
    // Queues making this object the selection.
    virtual void _OnClickedInHeirarchy();
    virtual void _OnGainedFocusInHeirarchy() { _OnScreenSizeChanged(); }
    virtual void _OnLostFocusInHeirarchy() {}
    // Places the object's meshes under parent (none: at the root) at a local position.
    virtual void _AddToScene(engine::SceneObject* /*parent*/, const engine::Vector3& /*position*/) {}
    virtual void _SetPosition(const engine::Vector3& /*position*/) {}
    virtual void _RemoveFromScene() {}
    virtual void _RefreshPositions() {}
    virtual engine::Vector3 _GetWorldPosition() const { return engine::Vector3(0.0f); }
    virtual void _OnPostRender() {}
    virtual engine::Transform* GetCurrentTransform() const { return nullptr; }
    virtual void RemoveChild(REBaseInstance* /*obj*/) {}
    virtual int _GetPolyCountIncludingChildren() const { return _PolyCount; }
    virtual void Duplicate(const RECoinSetData& /*data*/) {}
    virtual void Duplicate(const RECoinCurveData& /*data*/) {}
    virtual void _Refresh() {}
    virtual void _Update(float /*dt*/) {}
    virtual void _SetDirty() {}

    bool _IsSelectedInHierarchy() const;

    // The hierarchy row shared by the views: indent, an optional "+"/"-" expander, the name
    // (bold while selected) and the click test over it; then the expanded children.
    void DrawHierarchyRow(int level, bool expandable);

    // The inspector's place: bottom right, left of the hierarchy panel; kept on screen in short
    // windows (the header never goes above the top edge and the body shrinks to fit).
    static engine::Rect InspectorHeaderRect();
    static engine::Rect InspectorBodyRect();
};
