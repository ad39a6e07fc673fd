/*
 * Shows one tile record in the editor: its model in the scene, a grid over it, triangle counts and
 * an inspector panel. The view subscribes to its record when built, and a type change made on the
 * record comes back as a callback that rebuilds the model at the remembered parent and position.
 * Child views are taken out before the model is destroyed and placed again after a new one exists.
 * Inspector buttons change nothing while the panel is drawn; they queue actions on the controller,
 * which skip a view that has gone.
 */
#include "editor/RETileInstance.h"

#include <algorithm>

#include "editor/EditorDialogs.h"
#include "editor/REMain.h"
#include "editor/REMaterialManager.h"
#include "editor/RESegmentInstance.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/LineDrawer.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "foundation/log/QVDebug.h"
#include "run/level/LevelEnums.h"

using engine::GUI;
using engine::Vector3;

namespace {
constexpr float kTileLength = 39.99f;
// Half of kTileLength (39.99 / 2 = 19.995), used to step from the model's position to the grid's
// corner. Change both together.
constexpr float kHalfTile = 19.995f;

// Queues an action on the controller's list; it runs only while the view still exists.
void Queue(const std::shared_ptr<REBaseInstance>& self, std::function<void(RETileInstance&)> act) {
    REMain* main = REMain::Instance;
    if (!main || !self) return;
    // A weak pointer keeps a waiting action from holding the view alive. Once locked, the view
    // lasts until the action returns, even if the action removes it from its owner.
    std::weak_ptr<REBaseInstance> weak = self;
    main->PendingGUIOperations.push_back([weak, act = std::move(act)] {
        if (auto s = std::static_pointer_cast<RETileInstance>(weak.lock())) act(*s);
    });
}

// Whether the pointer lies in a screen rectangle (origin top-left).
bool PointerIn(const engine::Rect& r) {
    engine::Vector2 m = engine::Input::mousePosition();
    // The mouse position counts up from the bottom, the rectangle down from the top: on a screen
    // 720 high, a mouse y of 700 becomes 20. The right and bottom edges count as outside.
    float y = static_cast<float>(engine::Screen::height()) - m.y;
    return m.x >= r.x && y >= r.y && m.x < r.x + r.width && y < r.y + r.height;
}
}  // namespace

RETileInstance::RETileInstance(std::shared_ptr<RETileData> record) : data(std::move(record)) {
    if (data) {
        data->SubscribedTiles.push_back(this);
        m_Subscribed = true;
    }
    TypeDropdownContent();
    Content.Build();  // the tile's content
    // Sets the dropdown to the record's type; otherwise the first inspector draw could take the
    // stale index for a user's choice and queue a type change.
    _UpdateGUIWidgets();
}

// The record holds plain pointers to its views, so this one must leave the list before it is gone.
RETileInstance::~RETileInstance() {
    Unsubscribe();
    _RemoveFromScene();
}

// The flag makes repeated calls harmless: the remove buttons unsubscribe early and the destructor
// calls this again.
void RETileInstance::Unsubscribe() {
    if (!m_Subscribed || !data) return;
    auto& list = data->SubscribedTiles;
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
    m_Subscribed = false;
}

// Built once on the first call, so the returned reference stays good. The position of a name in
// the list is used as the enum value elsewhere, so the two must agree.
const std::vector<std::string>& RETileInstance::TypeDropdownContent() {
    static const std::vector<std::string> content = [] {
        std::vector<std::string> names;
        for (const auto& nv : EnumNames<enCellType>()) names.emplace_back(nv.name);
        return names;
    }();
    return content;
}

// Without a parent the location is Anywhere, which takes the City1 models. Types other than Run
// and CrossRoad use one model wherever the segment lies.
std::string RETileInstance::GetResourcePathFromType(enCellType type, const RESegmentInstance* parent) {
    const SegmentSpawnLoc loc = parent ? parent->SegmentLocation() : SegmentSpawnLoc::Anywhere;
    switch (type) {
        case enCellType::Run:
            switch (loc) {
                case SegmentSpawnLoc::City2:
                    return "Env/FennicCity2/Fennic_City_Var2_Tile_Straight";
                case SegmentSpawnLoc::Park:
                    return "Env/FennicPark1/Fennic_Park_Var1_Tile_Straight";
                case SegmentSpawnLoc::Park2:
                    return "Env/FennicPark2/Fennic_Park_Var2_Tile_Straight";
                default:
                    return "Env/FennicCity1/Fennic_City_Var1_Tile_Straight";
            }
        case enCellType::CrossRoad:
            switch (loc) {
                case SegmentSpawnLoc::City2:
                    return "Env/FennicCity2/Fennic_City_Var2_Tile_Crossroad";
                case SegmentSpawnLoc::Park:
                    return "Env/FennicPark1/Fennic_Park_Var1_Tile_Crossroad";
                case SegmentSpawnLoc::Park2:
                    return "Env/FennicPark2/Fennic_Park_Var2_Tile_Crossroad";
                default:
                    return "Env/FennicCity1/Fennic_City_Var1_Tile_Crossroad";
            }
        default:
            return "Env/FennicPark1/Fennic_Park_Var1_Tile_to_City1";
    }
}

// ------------------------------------------------------------------ scene

void RETileInstance::SetMeshFromType(enCellType type) {
    // This also takes the child views out of the scene, so the caller has to place them again, as
    // _AddToScene does.
    _RemoveFromScene();
    const std::string path = GetResourcePathFromType(type);
    auto model = engine::Resources::Load<engine::ModelAsset>(path);
    if (!model || !model->templateObject()) {
        engine::Log::Warning("RETileInstance: no tile model at " + path);
        // The old model is already gone here, so its count must not linger.
        _PolyCount = 0;
        return;
    }
    engine::Ref<engine::SceneObject> mesh =
        engine::World::Instantiate(model->templateObject(), m_Parent ? m_Parent->transform() : nullptr);
    m_TileMesh = mesh;
    REMaterialManager::SetAllChildRenderersBasic(mesh.get());
    REUtility::ApplyMeshCollidersToGameObject(mesh.get());
    // Locking the weak pointer gives null when no shared pointer owns the view, where
    // shared_from_this would throw.
    REUtility::ApplyMouseSelectorsToGameObject(mesh.get(), weak_from_this().lock());
    _PolyCount = REUtility::CalculateObjectTriangleCount(mesh.get());
}

// The order matters: the parent is read while the model is made, the position goes onto the new
// model, the children hang under it, and the counts need both.
void RETileInstance::_AddToScene(engine::SceneObject* parent, const Vector3& position) {
    m_Parent = engine::Ref<engine::SceneObject>(parent);
    if (data) SetMeshFromType(data->Type());
    _SetPosition(position);
    Content.PlaceAll();  // the tile's content, under the model
    UpdatePolyCounts();
}

// The position is remembered even with no model, and is relative to the parent.
void RETileInstance::_SetPosition(const Vector3& position) {
    m_Position = position;
    if (engine::SceneObject* mesh = m_TileMesh.get()) mesh->transform()->setLocalPosition(position);
}

void RETileInstance::_RemoveFromScene() {
    Content.RemoveAllFromScene();  // the tile's content goes with the model
    if (engine::SceneObject* mesh = m_TileMesh.get()) engine::World::Destroy(mesh);
    // A null mesh is how the other methods know that the view is not in the scene.
    m_TileMesh = nullptr;
}

// Zero is returned when there is no model, so the result alone cannot tell that from a tile at the
// origin.
Vector3 RETileInstance::_GetWorldPosition() const {
    if (engine::SceneObject* mesh = m_TileMesh.get()) return mesh->transform()->position();
    return Vector3(0.0f);
}

// Callers must be ready for null, which is returned and logged when the tile has no model.
engine::Transform* RETileInstance::GetCurrentTransform() const {
    if (engine::SceneObject* mesh = m_TileMesh.get()) return mesh->transform();
    QVDebug::Log("Bad Transform for RETileInstance[" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                 "]");
    return nullptr;
}

void RETileInstance::OnTileTypeChanged(enCellType) {
    _UpdateGUIWidgets();
    // Only a view that is in the scene shows the new model: one that is not stays out of it (it
    // would otherwise appear at its last place with no parent).
    if (!m_TileMesh) return;
    _AddToScene(m_Parent.get(), m_Position);
    if (CurrentParent) CurrentParent->_RefreshPositions();
}

// Each two points form one line, and each step adds a line along z and one along x. With a step of
// 10, offsets 0, 10, 20 and 30 give 16 points, or 8 lines; 40 is past 39.99 and ends the loop.
std::vector<Vector3> RETileInstance::GridLines() const {
    std::vector<Vector3> points;
    engine::SceneObject* mesh = m_TileMesh.get();
    if (!mesh) return points;
    const Vector3 world = mesh->transform()->position();
    const Vector3 corner(world.x - kHalfTile, m_Position.y + 0.01f, world.z - kHalfTile);
    // The step has a floor (the controller keeps it above zero); guard it here too.
    const float step = std::max(RESettings::Gridstep, 0.1f);
    for (int i = 0;; ++i) {
        float s = static_cast<float>(i) * step;
        if (s >= kTileLength) break;
        points.push_back(Vector3(corner.x + s, corner.y, corner.z));
        points.push_back(Vector3(corner.x + s, corner.y, corner.z + kTileLength));
        points.push_back(Vector3(corner.x, corner.y, corner.z + s));
        points.push_back(Vector3(corner.x + kTileLength, corner.y, corner.z + s));
    }
    return points;
}

void RETileInstance::_OnPostRender() {
    std::vector<Vector3> lines = GridLines();
    if (!lines.empty()) engine::LineDrawer::DrawLines(lines, RESettings::GridColor);
}

int RETileInstance::_GetPolyCountIncludingChildren() const {
    return _PolyCount + Content.PolyCount();
}

// The table is a snapshot that the inspector shows until the next call, whereas the total in its
// "Polys" label is summed at each draw.
void RETileInstance::UpdatePolyCounts() {
    m_PolyCounts.clear();
    m_PolyCounts.emplace_back("Scenery", _PolyCount);
    Content.AddPolyCounts(m_PolyCounts);
}

void RETileInstance::_SetDirty() {
    if (data) data->SetIsDirty(true);
}

// ------------------------------------------------------------------ hierarchy and inspector

std::string RETileInstance::_GetHeirarchyName() const {
    return data ? data->Name : std::string();
}

void RETileInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, true);
}

void RETileInstance::_DrawExpandedGUI(int level) {
    Content.DrawExpanded(level);
}

void RETileInstance::_UpdateGUIWidgets() {
    if (data) m_TypeDropDown.SetSelectedItemIndex(static_cast<int>(data->Type()));
}

// The window spans header and body: heights of 20 and 300 give 320.
void RETileInstance::_OnScreenSizeChanged() {
    engine::Rect h = InspectorHeaderRect(), b = InspectorBodyRect();
    m_InspectorWindowRect = engine::Rect(h.x, h.y, h.width, h.height + b.height);
}

// Returns whether the pointer is over the header or body.
bool RETileInstance::_DrawInspectorWindow() {
    if (!data) return false;
    std::shared_ptr<REBaseInstance> self = weak_from_this().lock();
    _DrawInspectorHeader("Tile Inspector");
    const engine::GUIStyle box = engine::GUIStyle::Box();
    engine::Rect body = InspectorBodyRect();
    GUI::BeginArea(body, &box);
    _InspectorScrollVector =
        GUI::BeginScrollView(_InspectorScrollVector, {engine::GUIOption::Height(body.height - 8)});

    GUI::BeginHorizontal();
    GUI::Label(data->Name);
    GUI::Label("Polys: " + std::to_string(_GetPolyCountIncludingChildren()));
    if (GUI::Button("Rename"))
        Queue(self, [](RETileInstance& t) {
            auto* dialog = RunEdit::BaseWindow::GetWindow<RunEdit::RenameDialog>();
            dialog->IsTile = true;
            dialog->OriginalName = t.data->Name;
            dialog->Open();
        });
    GUI::EndHorizontal();

    GUI::Space(16);
    for (const auto& [key, count] : m_PolyCounts) GUI::Label(key + ": " + std::to_string(count));

    GUI::Space(16);
    GUI::BeginHorizontal();
    GUI::Label("Type:");
    const int chosen = m_TypeDropDown.List(engine::Rect(0, 0, 100, 16), TypeDropdownContent(), &box, nullptr);
    GUI::EndHorizontal();
    // The index is compared with the record at each draw, so a choice is queued only while they
    // differ. It is captured by value because the action runs after this method has returned.
    if (chosen != static_cast<int>(data->Type()))
        Queue(self, [chosen](RETileInstance& t) { t.data->SetType(static_cast<enCellType>(chosen)); });

    GUI::Space(16);
    Content.DrawButtons();  // the tile's content

    GUI::Space(16);
    GUI::BeginHorizontal();
    // The parent is tested inside the action, not here, because it may have changed by the time
    // the action runs.
    if (GUI::Button("Move Up List"))
        Queue(self, [](RETileInstance& t) {
            if (t.CurrentParent) t.CurrentParent->MoveTileUpList(&t);
        });
    if (GUI::Button("Move Down List"))
        Queue(self, [](RETileInstance& t) {
            if (t.CurrentParent) t.CurrentParent->MoveTileDownList(&t);
        });
    GUI::EndHorizontal();

    GUI::Space(32);
    if (CurrentParent) {
        if (GUI::Button("Remove Tile From Segment"))
            Queue(self, [](RETileInstance& t) {
                if (!t.CurrentParent) return;
                // Unsubscribing first stops the record's callbacks at once, even if something else
                // still holds the view after its removal.
                t.Unsubscribe();
                t.CurrentParent->RemoveTileFromList(&t);
            });
    } else if (GUI::Button("Remove Tile From Workspace")) {
        Queue(self, [](RETileInstance& t) {
            t.Unsubscribe();
            if (REMain::Instance)
                REMain::Instance->RemoveFromWorkspace(
                    std::static_pointer_cast<RETileInstance>(t.shared_from_this()));
        });
    }

    // Closes the scroll view before the area, the reverse of how they were opened; a return
    // between them would leave the layout calls unpaired.
    GUI::EndScrollView();
    GUI::EndArea();
    return PointerIn(InspectorHeaderRect()) || PointerIn(body);
}
