/*
 * Shows one obstacle record in the editor: its mesh in the scene, its row in the hierarchy, its
 * inspector and the views of its coin rows. Several views can share a record, so a change is
 * stored in the record first and then passed to each view found through a common list, which
 * updates its mesh or widgets and marks its tile as changed. Inspector input goes through the same
 * setters, and these stop when the value is not new. Coin rows follow a fixed order: on adding,
 * the record comes before its views; on removing, the views go before the record.
 */
#include "editor/REObstacleInstance.h"

#include <algorithm>

#include "editor/RECoinSetInstance.h"
#include "editor/REMain.h"
#include "editor/RETileInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "run/level/LevelEnums.h"

using engine::GUI;
using engine::Vector3;
using Hit = REObstacleData::Hit;
using Idle = REObstacleData::Idle;
using Animation = REObstacleData::Animation;

namespace {

// Holds every living view without owning it: the constructor adds and the destructor removes.
// Being a static inside a function, the list exists as soon as the first view asks for it.
std::vector<REObstacleInstance*>& AllViews() {
    static std::vector<REObstacleInstance*> views;
    return views;
}

// One entry per value, in value order (an alias keeps the first name of its value).
template <class E>
const std::vector<E>& Values() {
    // Built on first use and then shared for each enum type. A table with the values 2, 0, 2 gives
    // the list 0, 2, so the value 2 sits at index 1: drop-down indices are positions in this list,
    // not enum values.
    static const std::vector<E> values = [] {
        std::vector<E> v;
        for (const auto& nv : EnumNames<E>())
            if (std::find(v.begin(), v.end(), nv.value) == v.end()) v.push_back(nv.value);
        std::sort(v.begin(), v.end(), [](E a, E b) { return static_cast<int>(a) < static_cast<int>(b); });
        return v;
    }();
    return values;
}
// Runs in the same order as Values, so one index fits both lists. DropDownRow relies on this when
// it turns the chosen name back into a value.
template <class E>
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (E v : Values<E>()) n.emplace_back(EnumToName(v));
        return n;
    }();
    return names;
}
// A value that is not in the list gives 0, so the drop-down shows the first entry instead of
// receiving an invalid index.
template <class E>
int IndexOf(E value) {
    const auto& v = Values<E>();
    auto it = std::find(v.begin(), v.end(), value);
    return it == v.end() ? 0 : static_cast<int>(it - v.begin());
}
// The drop-down's row: label and list; a different choice goes to the setter.
template <class E, class Set>
void DropDownRow(const char* label, GUIPopup& dd, E current, Set&& set) {
    GUI::BeginHorizontal();
    GUI::Label(label);
    const int chosen = REContent::List(dd, Names<E>());
    GUI::EndHorizontal();
    // Compares with the stored value rather than with the previous frame, so the setter is called
    // only while the choice and the record differ.
    if (chosen != IndexOf(current)) set(Values<E>()[static_cast<size_t>(chosen)]);
}

}  // namespace

const std::vector<std::string>& REObstacleInstance::ObstacleTypeNames() {
    return Names<KDObstacleType>();
}

// The view shares ownership of the record but only points at its tile. The record must not be
// null, as its rows are read here.
REObstacleInstance::REObstacleInstance(RETileInstance* tile, std::shared_ptr<REObstacleData> data)
    : Data(std::move(data)), TileParent(tile) {
    AllViews().push_back(this);
    // The vector widgets report edits through these callbacks, which is why the inspector can
    // ignore what their OnDraw returns. They capture this view and must not be called after it is
    // gone.
    m_StartPositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetStartPosition(p); });
    m_EndPositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetEndPosition(p); });
    m_StartRotationWidget.OnPositionChanged.push_back([this](const Vector3& r) { SetStartRotation(r); });
    m_EndRotationWidget.OnPositionChanged.push_back([this](const Vector3& r) { SetEndRotation(r); });
    // Called for their effect only: the name lists are built now, and later draws find them ready.
    Names<KDObstacleType>();
    Names<Hit>();
    Names<Idle>();
    Names<Animation>();
    // Each coin view points at a row owned by the record, so it must be dropped before that row is
    // removed.
    for (const auto& row : Data->CoinSetData())
        EditorCoinSets.push_back(std::make_shared<RECoinSetInstance>(this, row.get()));
    _UpdateGUIWidgets();
}

// Leaves the common list first, so that no change is passed to a view that is being taken down.
// The coin views were given a pointer to this view and are released while it still exists.
REObstacleInstance::~REObstacleInstance() {
    auto& v = AllViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    EditorCoinSets.clear();
    _RemoveFromScene();
}

// Matches by address, so two records with equal values stay apart. The result is a copy of the
// list: views may register or leave while a caller loops over it, but a view destroyed during that
// loop would leave a dangling pointer in the copy.
std::vector<REObstacleInstance*> REObstacleInstance::ViewsOf(const REObstacleData* data) {
    std::vector<REObstacleInstance*> out;
    for (REObstacleInstance* v : AllViews())
        if (v->Data.get() == data) out.push_back(v);
    return out;
}

// ------------------------------------------------------------------ record changes

#define RE_OBSTACLE_SETTER(Name, Type, Tell)                              \
    void REObstacleInstance::Set##Name(Type v) {                          \
        if (!Data->Set##Name(v)) return;                                  \
        for (REObstacleInstance * view : ViewsOf(Data.get())) view->Tell; \
    }
// Each setter stores first and then tells every view of the record, this one included. The stop on
// an unchanged value also ends any echo, should a refreshed widget report its value back. The last
// argument is evaluated in the setter, where v is the new value; the loop variable therefore has
// another name. The position and rotation setters pass both ends as read from the record after
// storing.
RE_OBSTACLE_SETTER(ObsType, KDObstacleType, OnTypeChanged(v))
RE_OBSTACLE_SETTER(HitSound, Hit, OnHitSoundChanged(v))
RE_OBSTACLE_SETTER(IdleSound, Idle, OnIdleSoundChanged(v))
RE_OBSTACLE_SETTER(AnimationOverride, Animation, OnAnimationOverrideChanged(v))
RE_OBSTACLE_SETTER(Scale, float, OnScaleChanged(v))
RE_OBSTACLE_SETTER(Speed, float, OnSpeedChanged(v))
RE_OBSTACLE_SETTER(RotationSpeed, float, OnRotationSpeedChanged(v))
RE_OBSTACLE_SETTER(ActivationDistance, float, OnActivationDistanceChanged(v))
RE_OBSTACLE_SETTER(RotationActivationDistance, float, OnRotationActivationDistanceChanged(v))
RE_OBSTACLE_SETTER(StartPosition, const Vector3&,
                   OnPositionsChanged(Data->StartPosition(), Data->EndPosition()))
RE_OBSTACLE_SETTER(EndPosition, const Vector3&,
                   OnPositionsChanged(Data->StartPosition(), Data->EndPosition()))
RE_OBSTACLE_SETTER(StartRotation, const Vector3&,
                   OnRotationsChanged(Data->StartRotation(), Data->EndRotation()))
RE_OBSTACLE_SETTER(EndRotation, const Vector3&,
                   OnRotationsChanged(Data->StartRotation(), Data->EndRotation()))
#undef RE_OBSTACLE_SETTER

void REObstacleInstance::MarkTileDirty() {
    // A view without a tile, or a tile without data, is skipped, and a tile already marked is not
    // marked again.
    if (TileParent && TileParent->data && !TileParent->data->IsDirty()) TileParent->data->SetIsDirty(true);
}

void REObstacleInstance::_SetDirty() {
    MarkTileDirty();
}

void REObstacleInstance::OnTypeChanged(KDObstacleType type) {
    engine::Log::Info("REObstacleInstance.OnTypeChanged");
    // Only a view that has a mesh exchanges it; the others just mark their tile.
    if (m_ObstacleMesh) SetMeshFromType(type);
    MarkTileDirty();
}
// The new value is not needed as an argument, because the widgets are filled from the record,
// which already holds it. The sound, speed and distance handlers work the same way, as none of
// these values alters the mesh.
void REObstacleInstance::OnAnimationOverrideChanged(Animation) {
    engine::Log::Info("REObstacleInstance.Onanimationchanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnHitSoundChanged(Hit) {
    engine::Log::Info("REObstacleInstance.onhitsoundchanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnIdleSoundChanged(Idle) {
    engine::Log::Info("REObstacleInstance.onidlesoundchanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnScaleChanged(float scale) {
    engine::Log::Info("REObstacleInstance.OnScaleChanged");
    // One factor serves all three axes. A view without a mesh still refreshes its widgets and
    // marks its tile.
    if (engine::SceneObject* m = m_ObstacleMesh.get()) m->transform()->setLocalScale(Vector3(scale));
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnSpeedChanged(float) {
    engine::Log::Info("REObstacleInstance.OnSpeedChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnRotationSpeedChanged(float) {
    engine::Log::Info("REObstacleInstance.OnRotationSpeedChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnActivationDistanceChanged(float) {
    engine::Log::Info("REObstacleInstance.OnActivationDistanceChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnRotationActivationDistanceChanged(float) {
    engine::Log::Info("REObstacleInstance.OnRotationActivationDistanceChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnPositionsChanged(const Vector3& start, const Vector3&) {
    // The mesh stands at the start node. A change of the end node arrives here too and merely sets
    // the same start again.
    if (engine::SceneObject* m = m_ObstacleMesh.get()) m->transform()->setLocalPosition(start);
    _UpdateGUIWidgets();
    MarkTileDirty();
}
void REObstacleInstance::OnRotationsChanged(const Vector3& start, const Vector3&) {
    // As with positions, the mesh shows only the start rotation; the end rotation appears just in
    // the widgets.
    if (engine::SceneObject* m = m_ObstacleMesh.get()) m->transform()->setLocalEulerAngles(start);
    _UpdateGUIWidgets();
    MarkTileDirty();
}

// ------------------------------------------------------------------ coin rows

void REObstacleInstance::AddCoinSet() {
    Data->CreateNewCoinSet();
    // The new row is the last one in the list, and it has to exist before the views are told,
    // since each of them keeps a pointer to it.
    RECoinSetData* row = Data->CoinSetData().back().get();
    for (REObstacleInstance* v : ViewsOf(Data.get())) v->OnCoinSetCreated(row);
}

void REObstacleInstance::OnCoinSetCreated(RECoinSetData* row) {
    auto view = std::make_shared<RECoinSetInstance>(this, row);
    EditorCoinSets.push_back(view);
    // The coins join the scene only when the obstacle itself is shown there; otherwise just the
    // view is created.
    if (m_ObstacleMesh) view->_AddToScene(nullptr, row->Position());
    MarkTileDirty();
}

// Needs the row only as an address to compare. The view leaves the scene before it leaves the
// list, and a view that does not hold the row returns without marking its tile.
void REObstacleInstance::OnCoinSetRemoved(const RECoinSetData* row) {
    auto it = std::find_if(EditorCoinSets.begin(), EditorCoinSets.end(),
                           [&](const auto& v) { return v->Data == row; });
    if (it == EditorCoinSets.end()) return;
    (*it)->_RemoveFromScene();
    EditorCoinSets.erase(it);
    MarkTileDirty();
}

void REObstacleInstance::RemoveChild(REBaseInstance* child) {
    // A child of another type, or null, fails the cast and is ignored.
    if (auto* row = dynamic_cast<RECoinSetInstance*>(child)) RemoveFromTile(row);
}

void REObstacleInstance::RemoveFromTile(RECoinSetInstance* coin) {
    if (!coin) return;
    // The callback may run after this method has returned, so it holds the row weakly instead of
    // keeping a bare pointer. If the row is gone by then, for example through an earlier request
    // for the same row, the callback does nothing.
    std::weak_ptr<REBaseInstance> weakRow = coin->weak_from_this();
    REContent::Queue(*this, [weakRow](REBaseInstance& self) {
        // This strong pointer keeps the coin view alive to the end of the callback, even after the
        // obstacle views have dropped theirs; the deselection below still needs its address.
        auto row = std::static_pointer_cast<RECoinSetInstance>(weakRow.lock());
        if (!row) return;
        auto& obstacle = static_cast<REObstacleInstance&>(self);
        // Fetched up front, because the same address is needed for each view and then for the
        // record.
        const RECoinSetData* rec = row->Data;
        // Views first: removing the record frees the row.
        for (REObstacleInstance* v : ViewsOf(obstacle.Data.get())) v->OnCoinSetRemoved(rec);
        obstacle.Data->RemoveCoinSet(rec);
        if (REMain::Instance) REMain::Instance->UnselectObjectIfSelected(row.get());
    });
}

void REObstacleInstance::Duplicate(const RECoinSetData& data) {
    // A row of the obstacle is copied into the obstacle's own rows, as a tile copies its rows.
    Data->DuplicateCoinSet(data);
    // Picks up the copy just appended. From here on it is announced like a new row, so every view
    // of the obstacle gets its own coin view for it.
    RECoinSetData* row = Data->CoinSetData().back().get();
    for (REObstacleInstance* v : ViewsOf(Data.get())) v->OnCoinSetCreated(row);
}

// ------------------------------------------------------------------ GUI

std::string REObstacleInstance::_GetHeirarchyName() const {
    // Formed from the record at each call, so a change of type shows up without any refresh.
    return "Obstacle: " + std::string(EnumToName(Data->ObsType()));
}

void REObstacleInstance::_DrawGUIInHierarchy(int level) {
    // The second argument is true only when there are coin rows to show beneath this one.
    DrawHierarchyRow(level, !EditorCoinSets.empty());
}

void REObstacleInstance::_DrawExpandedGUI(int level) {
    if (!_Expanded) return;
    for (const auto& row : EditorCoinSets) row->_DrawGUIInHierarchy(level);
}

void REObstacleInstance::_OnScreenSizeChanged() {
    m_InspectorWindowRect = REContent::InspectorBodyRect();
}

// Copies in one direction, from the record to the widgets, and has to run after the record has
// changed; run earlier, it would put the old values back on display. Drop-downs take a list
// position, hence IndexOf.
void REObstacleInstance::_UpdateGUIWidgets() {
    REContent::Show(m_StartPositionWidget, Data->StartPosition());
    REContent::Show(m_EndPositionWidget, Data->EndPosition());
    REContent::Show(m_StartRotationWidget, Data->StartRotation());
    REContent::Show(m_EndRotationWidget, Data->EndRotation());
    m_ActivationDistanceWidget.SetValue(Data->ActivationDistance());
    m_RotationActivationDistanceWidget.SetValue(Data->RotationActivationDistance());
    m_SpeedWidget.SetValue(Data->Speed());
    m_RotationSpeedWidget.SetValue(Data->RotationSpeed());
    m_TypeDropDown.SetSelectedItemIndex(IndexOf(Data->ObsType()));
    m_HitSoundDropDown.SetSelectedItemIndex(IndexOf(Data->HitSound()));
    m_IdleSoundDropDown.SetSelectedItemIndex(IndexOf(Data->IdleSound()));
    m_AnimationOverrideDropDown.SetSelectedItemIndex(IndexOf(Data->AnimationOverride()));
}

bool REObstacleInstance::_DrawInspectorWindow() {
    REContent::BeginInspector(*this, "Obstacle Inspector", m_InspectorWindowRect);
    DropDownRow("Type:", m_TypeDropDown, Data->ObsType(), [this](KDObstacleType t) { SetObsType(t); });
    DropDownRow("Hit Sound:", m_HitSoundDropDown, Data->HitSound(), [this](Hit s) { SetHitSound(s); });
    DropDownRow("Idle Sound:", m_IdleSoundDropDown, Data->IdleSound(), [this](Idle s) { SetIdleSound(s); });
    DropDownRow("Animation Override:", m_AnimationOverrideDropDown, Data->AnimationOverride(),
                [this](Animation a) { SetAnimationOverride(a); });
    // Runs at every draw, edited or not. The setter refuses an equal value, so an untouched field
    // neither tells the views nor marks the tile; without that check, merely opening the inspector
    // would count as a change.
    SetActivationDistance(m_ActivationDistanceWidget.OnDraw());
    SetRotationActivationDistance(m_RotationActivationDistanceWidget.OnDraw());
    SetSpeed(m_SpeedWidget.OnDraw());
    SetRotationSpeed(m_RotationSpeedWidget.OnDraw());
    GUI::Label("Start/End Position:");
    m_StartPositionWidget.OnDraw();
    m_EndPositionWidget.OnDraw();
    GUI::Label("Start/End Rotation:");
    m_StartRotationWidget.OnDraw();
    m_EndRotationWidget.OnDraw();
    GUI::Space(8);
    // Control comes back here and the window rectangle is still used below, so this view has to
    // outlive the call.
    if (GUI::Button("Remove Obstacle from Tile") && TileParent) TileParent->Content.RemoveFromTile(this);
    // Adding is handed over as a callback that receives the view as its argument and captures
    // nothing, so no pointer to this view is stored in the lambda.
    if (GUI::Button("Add Coin Set"))
        REContent::Queue(*this, [](REBaseInstance& v) { static_cast<REObstacleInstance&>(v).AddCoinSet(); });
    return REContent::EndInspector(m_InspectorWindowRect);
}
