#pragma once
// The base of the editor's selectable objects (segments, tile views and a tile's content), with the
// operations the controller calls on what is selected and on the workspace, and those a child view
// calls on its parent. Each does nothing here; the views give them their meshes, rows and inspectors.
#include <memory>
#include <string>

#include "engine/maths/Maths.h"

namespace engine {
class Transform;
}  // namespace engine
class RECoinSetData;
class RECoinCurveData;

class REBaseInstance : public std::enable_shared_from_this<REBaseInstance> {
public:
    virtual ~REBaseInstance() = default;

    bool _Expanded = false;
    bool _Selected = false;
    // Triangles of the meshes this object itself placed; 0 while nothing is placed.
    int _PolyCount = 0;
    engine::Vector2 _InspectorScrollVector{0.0f};

    virtual void _DrawGUIInHierarchy(int /*level*/) {}
    virtual void _DrawExpandedGUI(int /*level*/) {}
    virtual std::string _GetHeirarchyName() const { return "Heirarchy Object"; }
    virtual void _UpdateGUIWidgets() {}
    // Queues making this object the selection.
    virtual void _OnClickedInHeirarchy();
    virtual void _Update(float /*dt*/) {}
    virtual void _OnPostRender() {}
    virtual void _OnScreenSizeChanged() {}
    virtual void _OnGainedFocusInHeirarchy() { _OnScreenSizeChanged(); }
    virtual void _OnLostFocusInHeirarchy() {}
    virtual void _Refresh() {}
    virtual void _RefreshPositions() {}
    // Draws the object's inspector; true when the pointer was over it.
    virtual bool _DrawInspectorWindow() { return false; }
    virtual engine::Vector3 _GetWorldPosition() const { return m_Position; }
    virtual void _SetPosition(const engine::Vector3& position) { m_Position = position; }
    // Places the object in the editor scene under parent (none: at the root) at a local position.
    virtual void _AddToScene(REBaseInstance* /*parent*/, const engine::Vector3& position) {
        m_InScene = true;
        _SetPosition(position);
    }
    virtual void _RemoveFromScene() { m_InScene = false; }
    bool _IsInScene() const { return m_InScene; }

    // What a child view asks of its parent (a tile view or an obstacle view).
    virtual engine::Transform* GetCurrentTransform() const { return nullptr; }
    virtual void RemoveChild(REBaseInstance* /*obj*/) {}
    virtual int _GetPolyCountIncludingChildren() const { return _PolyCount; }
    virtual void Duplicate(const RECoinSetData& /*data*/) {}
    virtual void Duplicate(const RECoinCurveData& /*data*/) {}
    virtual void _SetDirty() {}

protected:
    engine::Vector3 m_Position{0.0f};
    bool m_InScene = false;
};
