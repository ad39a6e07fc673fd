#pragma once
// The base of the editor's selectable objects (segments and tile views), with the operations the
// controller calls on what is selected and on the workspace. Each does nothing here; the views
// give them their meshes, rows and inspectors.
#include "engine/maths/Maths.h"

class REBaseInstance {
public:
    virtual ~REBaseInstance() = default;

    bool _Expanded = false;
    bool _Selected = false;

    virtual void _Update(float /*dt*/) {}
    virtual void _OnPostRender() {}
    virtual void _OnScreenSizeChanged() {}
    virtual void _OnGainedFocusInHeirarchy() {}
    virtual void _OnLostFocusInHeirarchy() {}
    virtual void _Refresh() {}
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

protected:
    engine::Vector3 m_Position{0.0f};
    bool m_InScene = false;
};
