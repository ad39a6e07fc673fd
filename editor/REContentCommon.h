#pragma once
// Pieces shared by the views of a tile's content (power-ups, coin rows, single coins, coin curves
// and obstacles): the queued selection, the hierarchy row and inspector frame, the retained
// number and vector fields, the drop-down, mesh placing and the key move tool.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class REBaseInstance;

namespace REContent {

// Appends an action to the controller's queue; it runs only while the view still exists.
void Queue(REBaseInstance& view, std::function<void(REBaseInstance&)> act);
void QueueSelect(REBaseInstance& view);
void QueueUnselect(REBaseInstance& view);

// Indent, the optional "+"/"-" expander, the name (bold while selected) and the mouse-down test
// over it, which calls view._OnClickedInHeirarchy(); then the expanded children.
void DrawHierarchyRow(REBaseInstance& view, int level, bool expandable);

// The inspector's place: bottom right, left of the hierarchy panel; never above the top edge.
engine::Rect InspectorHeaderRect();
engine::Rect InspectorBodyRect();
// The header (title and the "_" button that queues unselecting), then the body area with a scroll
// view at the view's scroll position. EndInspector closes both and tells whether the pointer lies
// in the body rectangle.
void BeginInspector(REBaseInstance& view, const std::string& title, const engine::Rect& body);
bool EndInspector(const engine::Rect& body);
bool PointerIn(const engine::Rect& r);

// The engine's vector text: "(0.0, 0.5, 0.0)".
std::string VectorText(const engine::Vector3& v);

// A labelled number field that keeps its text between frames and commits it only when the field
// gives up the keyboard (Return, or a click elsewhere); an unparsable text keeps the value.
class FloatField {
public:
    FloatField(std::string name, float value) : m_Name(std::move(name)) { SetValue(value); }
    // Draws "name:" and the field; returns the committed value.
    float OnDraw();
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Name;
    std::string m_Text;
    float m_Value = 0.0f;
};

// Three number fields X, Y and Z on one row; a committed component raises OnPositionChanged.
class VectorField {
public:
    VectorField() : m_X("X", 0), m_Y("Y", 0), m_Z("Z", 0) {}
    void OnDraw();
    void SetPosition(const engine::Vector3& p);
    const engine::Vector3& Position() const { return m_Position; }
    std::function<void(const engine::Vector3&)> OnPositionChanged;

private:
    FloatField m_X, m_Y, m_Z;
    engine::Vector3 m_Position{0.0f};
};

// A drop-down: the chosen item as a button; clicked, a one-column list of every item. Returns the
// chosen index, always within items (0 for none).
class DropDown {
public:
    int List(const std::vector<std::string>& items);
    int Selected() const { return m_Selected; }
    void SetSelected(int i) { m_Selected = i; }

private:
    int m_Selected = 0;
    bool m_Open = false;
};

// Loads and instantiates a model under parent (none: the scene root) and gives it mesh colliders
// (when asked) and the editor's flat material. None, with a log line naming the path, when the
// model cannot be loaded.
engine::Ref<engine::SceneObject> PlaceModel(const std::string& path, engine::Transform* parent, bool colliders,
                                            bool alpha, bool semi);
int TriangleCount(engine::SceneObject* go);
// The bounds of every collider under the object, together with its origin.
void ColliderBounds(engine::SceneObject* go, engine::Vector3& min, engine::Vector3& max);
// Points every collider under the object at the view, so a click on it selects the view.
void ApplySelectors(engine::SceneObject* go, REBaseInstance& view);
void Destroy(engine::Ref<engine::SceneObject>& obj);

// True while keys should reach the editor's tools: no text field is being typed into.
bool KeysActive();

// The key move tool on a position (W/S along z, A/D across, R/F up and down, [ and ] lane snaps).
// Returns the new position; duplicate is set when Ctrl/Cmd+D went down this frame.
engine::Vector3 KeyMoveTool(engine::Vector3 position, float dt, bool& duplicate);

}  // namespace REContent
