/*
 * Keeps an ordered row of tile views as one segment: it edits the segment's settings, lays the
 * tiles out along z in the scene, and reads and writes the segment as JSON. A tile's place in the
 * list decides both its position and its place in the saved file, so changes to the list refresh
 * the record list and then the positions. Models exist only while the render parent does. The
 * inspector applies simple values at once but queues work that opens dialogs, rebuilds models or
 * removes the segment until after drawing.
 */
#include "editor/RESegmentInstance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/REMain.h"
#include "editor/REUtility.h"
#include "engine/core/Log.h"

using JP = REUtility::JSONParsing;

// The location is stored before the tiles are placed, so code that asks the segment for its area
// while models are built sees the new one. Outside the scene only the value changes, and
// _AddToScene places the tiles later.
void RESegmentInstance::SetSegmentLocation(SegmentSpawnLoc loc) {
    if (loc == m_SegmentLocation) return;
    m_SegmentLocation = loc;
    m_IsDirty = true;
    // The tiles take the models of the new area.
    if (m_RenderParent) PlaceTiles();
}
void RESegmentInstance::SetMinSpawn(float v) {
    // NaN differs even from itself, so without the finite test it would be stored and would mark
    // the segment dirty on each call.
    if (!std::isfinite(v) || v == m_MinSpawn) return;
    m_MinSpawn = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetMaxSpawn(float v) {
    if (!std::isfinite(v) || v == m_MaxSpawn) return;
    m_MaxSpawn = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetMaxPolyCount(int v) {
    if (v == m_MaxPolyCount) return;
    m_MaxPolyCount = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetShouldTest(bool v) {
    if (v == m_ShouldTest) return;
    m_ShouldTest = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetIsEditorDevVersion(bool v) {
    if (v == m_IsEditorDevVersion) return;
    m_IsEditorDevVersion = v;
    m_IsDirty = true;
}

// Finds the first view of the record. If the same record stands in the segment twice, the calls
// that take a record act on the earlier place.
int RESegmentInstance::IndexOf(const RETileData* tile) const {
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        if (m_Tiles[i]->data.get() == tile) return static_cast<int>(i);
    return -1;
}

int RESegmentInstance::IndexOf(const RETileInstance* tile) const {
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        if (m_Tiles[i].get() == tile) return static_cast<int>(i);
    return -1;
}

// Rebuilds the record list so that entry i is the record of view i. It must follow every insert,
// swap or erase in m_Tiles, or the two lists disagree.
void RESegmentInstance::SyncRecords() {
    m_TileRecords.clear();
    for (const auto& t : m_Tiles) m_TileRecords.push_back(t->data);
}

// Appends the view and gives it this segment as parent before any model is made. The segment
// becomes dirty even if the tile isn't placed, which is why CreateFromJSONNode clears the flag at
// its end.
void RESegmentInstance::AddTileToSegment(const std::shared_ptr<RETileInstance>& tile, bool addToScene) {
    if (!tile) return;
    m_Tiles.push_back(tile);
    SyncRecords();
    tile->CurrentParent = this;
    // The tile is already in the list, so its index is the size less one: the third tile lands at
    // twice TileSpacing.
    if (addToScene && m_RenderParent)
        tile->_AddToScene(m_RenderParent.get(),
                          engine::Vector3(0, 0, static_cast<float>(m_Tiles.size() - 1) * TileSpacing));
    _RefreshPositions();
    m_IsDirty = true;
}

// Wraps the record in a new view that shares it, so adding one record twice gives two views of the
// same data.
void RESegmentInstance::AddTileToSegment(std::shared_ptr<RETileData> tile, bool addToScene) {
    if (tile) AddTileToSegment(std::make_shared<RETileInstance>(std::move(tile)), addToScene);
}

void RESegmentInstance::MoveTileUpList(const RETileInstance* tile) {
    int i = IndexOf(tile);
    // Turns away both the first tile, which has nowhere to go, and -1 for a tile that isn't here.
    if (i > 0) {
        std::swap(m_Tiles[i], m_Tiles[i - 1]);
        SyncRecords();
        m_IsDirty = true;
    }
    _RefreshPositions();
}

void RESegmentInstance::MoveTileDownList(const RETileInstance* tile) {
    int i = IndexOf(tile);
    // The first test is needed for an unknown tile: -1 + 1 is 0, which would pass the second test
    // and then index the list at -1.
    if (i >= 0 && i + 1 < static_cast<int>(m_Tiles.size())) {
        std::swap(m_Tiles[i], m_Tiles[i + 1]);
        SyncRecords();
        m_IsDirty = true;
    }
    _RefreshPositions();
}

void RESegmentInstance::RemoveTileFromList(const RETileInstance* tile) {
    int i = IndexOf(tile);
    if (i < 0) return;
    // Holds the view through the steps below. The list may have had the last reference, and
    // erasing it would then destroy the view while it is still to be unselected and taken out of
    // the scene.
    std::shared_ptr<RETileInstance> view = m_Tiles[static_cast<size_t>(i)];
    m_Tiles.erase(m_Tiles.begin() + i);
    SyncRecords();
    // The selection is dropped while the view still has its model and its parent.
    if (REMain::Instance) REMain::Instance->UnselectObjectIfSelected(view.get());
    view->_RemoveFromScene();
    view->CurrentParent = nullptr;
    _RefreshPositions();
    m_IsDirty = true;
}

void RESegmentInstance::MoveTileUpList(const RETileData* tile) {
    int i = IndexOf(tile);
    if (i >= 0) MoveTileUpList(m_Tiles[static_cast<size_t>(i)].get());
}

void RESegmentInstance::MoveTileDownList(const RETileData* tile) {
    int i = IndexOf(tile);
    if (i >= 0) MoveTileDownList(m_Tiles[static_cast<size_t>(i)].get());
}

void RESegmentInstance::RemoveTileFromList(const RETileData* tile) {
    int i = IndexOf(tile);
    if (i < 0) return;
    std::shared_ptr<RETileInstance> view = m_Tiles[static_cast<size_t>(i)];
    // The view stops listening before it is taken out. Removal by view doesn't do this, so this
    // overload is not just a lookup in front of the other.
    view->Unsubscribe();
    RemoveTileFromList(view.get());
}

// An index outside the list counts as zero polygons. GetMaxPolys relies on this when its window
// runs past the last tile.
int RESegmentInstance::GetPolysAtTileIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Tiles.size())) return 0;
    return m_Tiles[static_cast<size_t>(index)]->_GetPolyCountIncludingChildren();
}

// Gives the largest polygon sum of n neighbouring tiles, trying a window from each tile. With
// counts 100, 300 and 200 and n = 2 the sums are 400, 500 and 200, so the result is 500. An empty
// segment gives 0, and one with tiles but no models gives -1, which callers have to handle.
int RESegmentInstance::GetMaxPolys(int n) const {
    // Tiles out of the scene have no model to count: nothing is known until one is placed.
    if (std::none_of(m_Tiles.begin(), m_Tiles.end(), [](const auto& t) { return t->TileMesh() != nullptr; }))
        return m_Tiles.empty() ? 0 : -1;
    int best = 0;
    for (int i = 0; i < static_cast<int>(m_Tiles.size()); ++i) {
        int sum = 0;
        for (int j = 0; j < n; ++j) sum += GetPolysAtTileIndex(i + j);
        best = std::max(best, sum);
    }
    return best;
}

int RESegmentInstance::_GetPolyCountIncludingChildren() const {
    int sum = 0;
    for (const auto& t : m_Tiles) sum += t->_GetPolyCountIncludingChildren();
    return sum;
}

// Tiles are written as names in list order, without their contents, so reading the segment back
// needs a lookup that knows those names. The spawn distances and the waiting time are written from
// text.
std::string RESegmentInstance::ConstructJSONString() const {
    std::string b = "{";
    JP::AppendKeyValueJSONPair("Name", m_Name, b);
    b += ',';
    JP::AppendKeyValueJSONPair("ShouldTest", m_ShouldTest, b);
    b += ',';
    JP::AppendKeyValueJSONPair("EditorDev", m_IsEditorDevVersion, b);
    b += ',';
    JP::AppendKeyValueJSONPair("MaxPolyCount", m_MaxPolyCount, b);
    b += ',';
    JP::AppendKeyValueJSONPair("location", EnumToName(m_SegmentLocation), b);
    b += ",\"Tiles\":[";
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (i) b += ',';
        b += JP::Quoted(m_Tiles[i]->data->Name);
    }
    b += "],";
    JP::AppendKeyValueJSONPair("MinSpawnDistance", JP::FloatText(m_MinSpawn), b);
    b += ',';
    JP::AppendKeyValueJSONPair("MaxSpawnDistance", JP::FloatText(m_MaxSpawn), b);
    b += ',';
    JP::AppendKeyValueJSONPair("TimeUntilNextAllowed", m_TimeUntilNextAllowed, b);
    b += '}';
    return b;
}

// Only a node that is not an object throws; missing or unusable values inside it fall back to
// defaults. The tiles come from the caller's lookup and are listed without being placed in a
// scene.
std::unique_ptr<RESegmentInstance> RESegmentInstance::CreateFromJSONNode(const nlohmann::json& node,
                                                                         const std::string& keyName,
                                                                         const TileLookup& lookup) {
    auto seg = std::make_unique<RESegmentInstance>();
    if (!node.is_object()) throw std::runtime_error("a segment record is not a JSON object");
    // The key the record was stored under wins over a "Name" inside it, which counts only when
    // that key is empty.
    if (!keyName.empty()) {
        seg->m_Name = keyName;
    } else if (auto n = node.find("Name"); n != node.end() && n->is_string()) {
        seg->m_Name = n->get<std::string>();
    }
    seg->m_MaxPolyCount = JP::SafeParse(&node, "MaxPolyCount", 0);
    seg->m_ShouldTest = JP::SafeParse(&node, "ShouldTest", false);
    // The area by its exact name; an unknown one leaves the segment spawning anywhere.
    if (auto loc = node.find("location"); loc != node.end() && loc->is_string()) {
        if (auto l = EnumFromName<SegmentSpawnLoc>(loc->get_ref<const std::string&>()))
            seg->m_SegmentLocation = *l;
        else
            engine::Log::Warning("RESegmentInstance: segment " + JP::Quoted(seg->m_Name) + " names no area " +
                                 JP::Quoted(loc->get_ref<const std::string&>()) + "; it spawns anywhere");
    }
    seg->m_IsEditorDevVersion = JP::SafeParse(&node, "EditorDev", false);
    seg->m_MinSpawn = JP::SafeParse(&node, "MinSpawnDistance", 0.0f);
    seg->m_MaxSpawn = JP::SafeParse(&node, "MaxSpawnDistance", 0.0f);
    // The time is held as text: a string is kept as it stands and a number is turned into text. An
    // empty string or any other type leaves the default.
    if (auto t = node.find("TimeUntilNextAllowed"); t != node.end()) {
        if (t->is_string() && !t->get_ref<const std::string&>().empty())
            seg->m_TimeUntilNextAllowed = t->get<std::string>();
        else if (t->is_number())
            seg->m_TimeUntilNextAllowed = JP::FloatText(JP::SafeParse(&node, "TimeUntilNextAllowed", 0.0f));
    }
    if (auto tiles = node.find("Tiles"); tiles != node.end() && tiles->is_array()) {
        // Order is kept and unknown tiles are left out, not given an empty place. With A, B and C
        // listed and B unknown, C becomes the second tile, and a later save writes just A and C.
        for (const auto& e : *tiles) {
            std::shared_ptr<RETileData> tile;
            if (e.is_string() && lookup) tile = lookup(e.get<std::string>());
            if (tile)
                seg->AddTileToSegment(std::move(tile), false);
            else
                engine::Log::Warning("RESegmentInstance: segment " + JP::Quoted(seg->m_Name) +
                                     " names an unknown tile " +
                                     (e.is_string() ? JP::Quoted(e.get<std::string>())
                                                    : std::string("of type ") + e.type_name()) +
                                     "; skipped");
        }
    }
    // Adding the tiles marked the segment dirty. A segment just read matches its source, so both
    // flags start out clear.
    seg->m_NameChanged = false;
    seg->m_IsDirty = false;
    seg->_UpdateGUIWidgets();
    return seg;
}

// ------------------------------------------------------------------ the view

#include "editor/EditorDialogs.h"
#include "editor/Explorers.h"
#include "editor/RESettings.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"

using engine::GUI;
using engine::Vector3;

namespace {
// Puts an action off until the editor runs its pending operations, so it can't change the segment
// in the middle of a draw. Only a weak reference is queued: if the segment is gone by then, the
// action is dropped. The cast is unchecked, so self has to be a segment.
void QueueSeg(const std::shared_ptr<REBaseInstance>& self, std::function<void(RESegmentInstance&)> act) {
    REMain* main = REMain::Instance;
    if (!main || !self) return;
    std::weak_ptr<REBaseInstance> weak = self;
    main->PendingGUIOperations.push_back([weak, act = std::move(act)] {
        if (auto s = std::static_pointer_cast<RESegmentInstance>(weak.lock())) act(*s);
    });
}

// The mouse is measured from the bottom of the screen and GUI rectangles from the top, so y is
// flipped first: at height 600 a mouse y of 590 becomes 10. The right and bottom edges are
// outside, so touching rectangles never both claim a point.
bool PointerInRect(const engine::Rect& r) {
    engine::Vector2 m = engine::Input::mousePosition();
    float y = static_cast<float>(engine::Screen::height()) - m.y;
    return m.x >= r.x && y >= r.y && m.x < r.x + r.width && y < r.y + r.height;
}
}  // namespace

RESegmentInstance::~RESegmentInstance() {
    if (engine::SceneObject* p = m_RenderParent.get()) engine::World::Destroy(p);
    // Tile views are shared and may outlive the segment. Their back pointer is cleared only if it
    // still points here, so a view that has since gone to another segment keeps its new parent.
    for (const auto& t : m_Tiles)
        if (t->CurrentParent == this) t->CurrentParent = nullptr;
}

const std::vector<std::string>& RESegmentInstance::LocationDropdownContent() {
    static const std::vector<std::string> content = [] {
        std::vector<std::string> names;
        for (const auto& nv : EnumNames<SegmentSpawnLoc>()) names.emplace_back(nv.name);
        return names;
    }();
    return content;
}

std::string RESegmentInstance::_GetHeirarchyName() const {
    return m_IsEditorDevVersion ? m_Name + " [DEV]" : m_Name;
}

// Needs a live render parent, which both callers make sure of. The parent pointer is set again for
// each tile before its model is made, since a shared view may have been given another one.
void RESegmentInstance::PlaceTiles() {
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        m_Tiles[i]->CurrentParent = this;
        m_Tiles[i]->_AddToScene(m_RenderParent.get(), Vector3(0, 0, static_cast<float>(i) * TileSpacing));
    }
    _RefreshPositions();
}

void RESegmentInstance::_AddToScene(engine::SceneObject* parent, const Vector3& position) {
    // A segment already in the scene keeps its render parent, so calling this again moves it and
    // places its tiles anew without leaving a second root behind.
    if (!m_RenderParent)
        m_RenderParent = engine::Ref<engine::SceneObject>(engine::SceneObject::Create(m_Name));
    engine::SceneObject* rp = m_RenderParent.get();
    if (parent) rp->transform()->SetParent(parent->transform(), true);
    // Set after the parenting, so the final world position is the one asked for, whatever the
    // parent's own place.
    rp->transform()->setPosition(position);
    PlaceTiles();
}

// Positions follow from the index alone: tile 0 sits at z = 0 and tile 3 at three times
// TileSpacing. After a swap or a removal this closes gaps and puts the models in the new order.
void RESegmentInstance::_RefreshPositions() {
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        m_Tiles[i]->_SetPosition(Vector3(0, 0, static_cast<float>(i) * TileSpacing));
        m_Tiles[i]->_RefreshPositions();
    }
}

void RESegmentInstance::_SetPosition(const Vector3& position) {
    if (engine::SceneObject* rp = m_RenderParent.get()) rp->transform()->setPosition(position);
    _RefreshPositions();
}

void RESegmentInstance::_RemoveFromScene() {
    // The tiles let go of their models before the root above them is destroyed.
    for (const auto& t : m_Tiles) t->_RemoveFromScene();
    if (engine::SceneObject* rp = m_RenderParent.get()) engine::World::Destroy(rp);
    // A null render parent is what marks the segment as out of the scene: a new area then places
    // nothing, and the next _AddToScene creates a new root.
    m_RenderParent = nullptr;
}

Vector3 RESegmentInstance::_GetWorldPosition() const {
    if (engine::SceneObject* rp = m_RenderParent.get()) return rp->transform()->position();
    return Vector3(0.0f);
}

void RESegmentInstance::_Refresh() {
    for (const auto& t : m_Tiles) t->_Refresh();
}

void RESegmentInstance::_UpdateGUIWidgets() {
    // The enum value itself serves as the list index, so the values of SegmentSpawnLoc must run
    // from 0 in the order that LocationDropdownContent lists them. The inspector's cast back from
    // the chosen index depends on the same match.
    m_TypeDropDown.SetSelectedItemIndex(static_cast<int>(m_SegmentLocation));
    m_MinSpawnWidget.SetValue(m_MinSpawn);
    m_MaxSpawnWidget.SetValue(m_MaxSpawn);
}

void RESegmentInstance::_OnGainedFocusInHeirarchy() {
    _UpdateGUIWidgets();
    REBaseInstance::_OnGainedFocusInHeirarchy();
}

void RESegmentInstance::_OnScreenSizeChanged() {}

void RESegmentInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, true);
}

void RESegmentInstance::_DrawExpandedGUI(int level) {
    if (!_Expanded) return;
    // Loops over a copy, so a row that changes the tile list while it is drawn can't invalidate
    // the loop, and the copied pointers keep each view alive until it is done.
    for (const auto& t : std::vector<std::shared_ptr<RETileInstance>>(m_Tiles)) {
        t->CurrentParent = this;
        t->_DrawGUIInHierarchy(level);
    }
}

// Draws the fields, applies or queues what was changed, and returns whether the pointer is over
// the inspector. If no shared pointer owns the segment, self is null and the queued buttons do
// nothing.
bool RESegmentInstance::_DrawInspectorWindow() {
    std::shared_ptr<REBaseInstance> self = weak_from_this().lock();
    _DrawInspectorHeader("Segment Inspector");
    const engine::GUIStyle box = engine::GUIStyle::Box();
    engine::Rect body = InspectorBodyRect();
    GUI::BeginArea(body, &box);

    GUI::BeginHorizontal();
    GUI::Label(m_Name);
    // GetMaxPolys answers -1 while no tile has a model; the label shows that as 0.
    const int polys = std::max(0, GetMaxPolys(RESettings::NumTilesToCheckForLimits));
    GUI::Label("Polys: " + std::to_string(polys));
    if (GUI::Button("Rename"))
        QueueSeg(self, [](RESegmentInstance& s) {
            auto* dialog = RunEdit::BaseWindow::GetWindow<RunEdit::RenameDialog>();
            dialog->IsTile = false;
            dialog->OriginalName = s.Name();
            dialog->Open();
        });
    GUI::EndHorizontal();

    GUI::Space(16);
    for (int i = 0; i < static_cast<int>(m_Tiles.size()); ++i)
        GUI::Label("Poly Count (" + std::to_string(i) + "): " + std::to_string(GetPolysAtTileIndex(i)));

    GUI::Space(16);
    GUI::BeginHorizontal();
    GUI::Label("Type:");
    const int chosen =
        m_TypeDropDown.List(engine::Rect(0, 0, 100, 16), LocationDropdownContent(), &box, nullptr);
    GUI::EndHorizontal();
    // Queued because a new area can rebuild the models of all the tiles. Until the action runs the
    // stored area is still the old one.
    if (chosen != static_cast<int>(m_SegmentLocation))
        QueueSeg(self, [chosen](RESegmentInstance& s) {
            s.SetSegmentLocation(static_cast<SegmentSpawnLoc>(chosen));
        });

    GUI::Space(16);
    // One under the other: side by side the second field ran out of the inspector, out of reach.
    float minSpawn = m_MinSpawnWidget.OnDraw();
    float maxSpawn = m_MaxSpawnWidget.OnDraw();
    // Negative windows are refused; the field shows the stored value again.
    if (minSpawn != m_MinSpawn) {
        if (minSpawn >= 0) SetMinSpawn(minSpawn);
        m_MinSpawnWidget.SetValue(m_MinSpawn);
    }
    if (maxSpawn != m_MaxSpawn) {
        if (maxSpawn >= 0) SetMaxSpawn(maxSpawn);
        m_MaxSpawnWidget.SetValue(m_MaxSpawn);
    }

    GUI::Space(16);
    GUI::BeginHorizontal();
    if (GUI::Button("Create New Tile"))
        QueueSeg(self, [](RESegmentInstance& s) {
            auto* dialog = RunEdit::BaseWindow::GetWindow<RunEdit::CreateTileDialog>();
            // The dialog gets a shared pointer, so it can hold on to the segment after this action
            // has ended.
            dialog->SegmentToAddTo = std::static_pointer_cast<RESegmentInstance>(s.shared_from_this());
            dialog->Open();
        });
    if (GUI::Button("Add Existing Tile"))
        RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>()->Open();
    GUI::EndHorizontal();

    GUI::Space(32);
    // Queued because leaving the workspace could release the last reference to the segment while
    // this method is still using it.
    if (GUI::Button("Remove Segment From Workspace"))
        QueueSeg(self, [](RESegmentInstance& s) {
            if (REMain::Instance)
                REMain::Instance->RemoveFromWorkspace(
                    std::static_pointer_cast<RESegmentInstance>(s.shared_from_this()));
        });

    GUI::BeginHorizontal();
    GUI::Label("Editor Use Only:");
    bool dev = GUI::Toggle(m_IsEditorDevVersion, "");
    GUI::EndHorizontal();
    // Applied at once, unlike the area: it only sets a flag and marks the segment dirty, so
    // nothing being drawn is disturbed.
    if (dev != m_IsEditorDevVersion) SetIsEditorDevVersion(dev);

    GUI::EndArea();
    // The header is a rectangle of its own above the body area, so both are tested.
    return PointerInRect(InspectorHeaderRect()) || PointerInRect(body);
}
