#pragma once
// Pieces shared by the views of a tile's content (power-ups, coin rows, single coins, coin curves
// and obstacles): the queued selection, the hierarchy row and inspector frame, the retained
// number and vector fields, the drop-down, mesh placing and the key move tool.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/REGUIFloatWidget.h"
#include "editor/REGUIVector3Widget.h"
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

// The inspector's body place: bottom right, left of the hierarchy panel.
engine::Rect InspectorBodyRect();
// The header (title and the "_" button that queues unselecting), then the body area with a scroll
// view at the view's scroll position. EndInspector closes both and tells whether the pointer lies
// in the body rectangle.
void BeginInspector(REBaseInstance& view, const std::string& title, const engine::Rect& body);
bool EndInspector(const engine::Rect& body);
bool PointerIn(const engine::Rect& r);

// The engine's vector text: "(0.0, 0.5, 0.0)".
std::string VectorText(const engine::Vector3& v);

// The drop-down of an inspector row (a 100 x 16 box in the skin's box style).
int List(GUIPopup& popup, const std::vector<std::string>& items);
// A vector widget shows the position (and its texts) whatever it showed before.
void Show(REGUIVector3Widget& widget, const engine::Vector3& p);

// Loads and instantiates a model under parent (none: the scene root) and gives it mesh colliders
// (when asked) and the editor's flat material. None, with a log line naming the path, when the
// model cannot be loaded.
engine::Ref<engine::SceneObject> PlaceModel(const std::string& path, engine::Transform* parent,
                                            bool colliders, bool alpha, bool semi);
int TriangleCount(engine::SceneObject* go);
// The bounds of every collider under the object, together with its origin.
void ColliderBounds(engine::SceneObject* go, engine::Vector3& min, engine::Vector3& max);
// Points every collider under the object at the view, so a click on it selects the view.
void ApplySelectors(engine::SceneObject* go, REBaseInstance& view);
void Destroy(engine::Ref<engine::SceneObject>& obj);

// The coin models of a coin row or curve view, one per coin, placed under the parent's transform.
using CoinModels = std::vector<engine::Ref<engine::SceneObject>>;
// Places count coin models that select the view; returns the view's poly count (four coins' worth).
int PlaceCoins(CoinModels& coins, size_t count, engine::Transform* parent, REBaseInstance& view);
void PositionCoins(const CoinModels& coins, const std::vector<engine::Vector3>& positions);
void DestroyCoins(CoinModels& coins);
// The centre of the placed coins, else the parent's position, else the origin.
engine::Vector3 CoinsCentre(const CoinModels& coins, engine::Transform* parent);

// True while keys should reach the editor's tools: no text field is being typed into.
bool KeysActive();

// The key move tool on a position (W/S along z, A/D across, R/F up and down, [ and ] lane snaps).
// Returns the new position; duplicate is set when Ctrl/Cmd+D went down this frame.
engine::Vector3 KeyMoveTool(engine::Vector3 position, float dt, bool& duplicate);

}  // namespace REContent
