/*
 * Shows a power-up record in the editor and carries edits from the inspector and the keys back to
 * it. An edit goes through a setter here to the record; if the record reports a change, each view
 * registered for it gets the matching On... call, refreshes its model and fields if it has a
 * model, and marks its tile dirty. The registry of views is shared by the whole program and kept
 * up to date by the constructor and destructor, so views of one record under different tiles stay
 * in step.
 */
#include "editor/REPowerupInstance.h"

#include <algorithm>

#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "editor/REUtility.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "foundation/log/QVDebug.h"
#include "run/level/LevelEnums.h"

using engine::GUI;
using engine::Vector3;

namespace {
// Made on first use, so it is ready whenever the first view is built. It holds plain pointers and
// owns nothing; their order is the order of construction.
std::vector<REPowerupInstance*>& AllViews() {
    static std::vector<REPowerupInstance*> views;
    return views;
}

const std::vector<std::string>& TypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& nv : EnumNames<PowerUpType>()) n.emplace_back(nv.name);
        return n;
    }();
    return names;
}

// Looks the type up by name, so the enum's values need not match the positions in the list. A type
// missing from the list gives 0, the first entry.
int IndexOf(PowerUpType t) {
    const auto& names = TypeNames();
    auto it = std::find(names.begin(), names.end(), std::string(EnumToName(t)));
    return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}
}  // namespace

REPowerupInstance::REPowerupInstance(RETileInstance* parent, std::shared_ptr<REPowerupData> data)
    : Data(std::move(data)), TileParent(parent) {
    AllViews().push_back(this);
    TypeNames();
    REContent::Show(m_PositionWidget, Data->Position());
    // The handler captures this. That holds because the widget is a member and the view can't be
    // copied, so the handler stays with the view it points to.
    m_PositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetPosition(p); });
    _UpdateGUIWidgets();
}

REPowerupInstance::~REPowerupInstance() {
    auto& v = AllViews();
    // Without this the registry would keep a dangling pointer, and the next change to any record
    // would read through it in ViewsOf.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _RemoveFromScene();
}

// Matches the record's address, not its contents, so two records with equal values stay separate.
// The result is a list of its own: a view registered during an announcement doesn't disturb the
// loop over it.
std::vector<REPowerupInstance*> REPowerupInstance::ViewsOf(const REPowerupData* data) {
    std::vector<REPowerupInstance*> out;
    for (REPowerupInstance* v : AllViews())
        if (v->Data.get() == data) out.push_back(v);
    return out;
}

// The views hear of a change only if the record took it. The key tool and the inspector call such
// setters on every pass with mostly unchanged values, and without that test each pass would mark
// the tile dirty.
void REPowerupInstance::SetPowType(PowerUpType t) {
    if (Data->SetPowType(t))
        for (auto* v : ViewsOf(Data.get())) v->OnTypeChanged(t);
}
void REPowerupInstance::SetSpawnChance(float chance) {
    if (Data->SetSpawnChance(chance))
        for (auto* v : ViewsOf(Data.get())) v->OnSpawnChanceChanged(chance);
}
void REPowerupInstance::SetPosition(const Vector3& p) {
    if (Data->SetPosition(p))
        for (auto* v : ViewsOf(Data.get())) v->OnPositionChanged(Data->Position());
}
void REPowerupInstance::SetUseGlobalChance(bool use) {
    if (Data->SetUseGlobalChance(use))
        for (auto* v : ViewsOf(Data.get())) v->OnUseGlobalSpawnChanged();
}

void REPowerupInstance::MarkTileDirty() {
    if (TileParent && TileParent->data) TileParent->data->SetIsDirty(true);
}

// A view without a model skips the rebuild, since _AddToScene reads the type from the record when
// it places one. The tile is marked dirty either way, because the record has changed.
void REPowerupInstance::OnTypeChanged(PowerUpType type) {
    if (m_PowerupMesh) {
        SetMeshFromType(type);
        _UpdateGUIWidgets();
    }
    MarkTileDirty();
}
void REPowerupInstance::OnSpawnChanceChanged(float) {
    if (m_PowerupMesh) _UpdateGUIWidgets();
    MarkTileDirty();
}
void REPowerupInstance::OnUseGlobalSpawnChanged() {
    if (m_PowerupMesh) _UpdateGUIWidgets();
    MarkTileDirty();
}
void REPowerupInstance::OnPositionChanged(const Vector3& position) {
    if (m_PowerupMesh) {
        _SetPosition(position);
        _UpdateGUIWidgets();
    }
    MarkTileDirty();
}

// Several types share the gift box, which also stands in for a value the switch doesn't list, so
// the path can't be turned back into a type.
std::string REPowerupInstance::GetPowerupPrefabStringFromType(PowerUpType type) {
    switch (type) {
        case PowerUpType::Invincibility:
            return "Powerups/Lumak/Invincibility";
        case PowerUpType::Sprint:
            return "Editor/Powerups/mesh_pickup_sprint";
        case PowerUpType::CoinMultiplier:
            return "Powerups/Lumak/GiftBox";
        case PowerUpType::Magnet:
            return "Powerups/Lumak/Magnet2";
        case PowerUpType::ScoreMultiplier:
            return "Powerups/Lumak/Double Score";
        case PowerUpType::DailyTaskLetter:
            return "Powerups/Lumak/FennicTag";
        case PowerUpType::Random:
            return "Powerups/Lumak/GiftBox";
        case PowerUpType::MonthlyCollectable:
            return "Editor/Powerups/mesh_pickup_slowtime";
        case PowerUpType::MysteryBox:
            return "Powerups/Lumak/GiftBox";
        case PowerUpType::DoubleJump:
            return "Powerups/Lumak/Sprint";
        default:
            return "Powerups/Lumak/GiftBox";
    }
}

// ------------------------------------------------------------------ scene

void REPowerupInstance::SetMeshFromType(PowerUpType type) {
    QVDebug::Log("SetMeshFromType [" + std::string(EnumToName(type)) + "]");
    // The old model goes first, so a view has at most one. If the new one fails to load, the view
    // is left without a model and with a polygon count of zero.
    _RemoveFromScene();
    engine::Transform* parent = TileParent ? TileParent->GetCurrentTransform() : nullptr;
    m_PowerupMesh = REContent::PlaceModel(GetPowerupPrefabStringFromType(type), parent, true, true, false);
    if (!m_PowerupMesh) return;
    REContent::ApplySelectors(m_PowerupMesh.get(), *this);
    _PolyCount = REContent::TriangleCount(m_PowerupMesh.get());
    QVDebug::Log("Parenting PowerupMesh to " +
                 (TileParent && TileParent->data ? TileParent->data->Name : ""));
    // The record's position is local to the tile, hence the local setter.
    m_PowerupMesh->transform()->setLocalPosition(Data->Position());
}

void REPowerupInstance::_AddToScene(engine::SceneObject*, const Vector3&) {
    SetMeshFromType(Data->PowType());
}

void REPowerupInstance::_SetPosition(const Vector3& position) {
    if (engine::SceneObject* m = m_PowerupMesh.get()) m->transform()->setLocalPosition(position);
}

void REPowerupInstance::_RemoveFromScene() {
    if (m_PowerupMesh) {
        QVDebug::Log("Destroying PowerupMesh");
        REContent::Destroy(m_PowerupMesh);
    }
    _PolyCount = 0;
}

Vector3 REPowerupInstance::_GetWorldPosition() const {
    if (engine::SceneObject* m = m_PowerupMesh.get()) return m->transform()->position();
    return Vector3(0.0f);
}

void REPowerupInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
}

// The tool returns the moved position and reports a duplicate request through its last argument.
// The move is stored before Duplicate is handed the record, so a move and a duplicate in one frame
// duplicate the moved slot.
void REPowerupInstance::_Update(float dt) {
    bool duplicate = false;
    SetPosition(REContent::KeyMoveTool(Data->Position(), dt, duplicate));
    if (duplicate && TileParent) TileParent->Content.Duplicate(*Data);
}

// ------------------------------------------------------------------ GUI

std::string REPowerupInstance::_GetHeirarchyName() const {
    return "Powerup: " + std::string(EnumToName(Data->PowType()));
}

void REPowerupInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, false);
}

void REPowerupInstance::_OnClickedInHeirarchy() {
    // Views outside the scene skip the refresh when the record changes, so their fields may be
    // stale until this call brings them up to date.
    _UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

void REPowerupInstance::_OnScreenSizeChanged() {
    m_InspectorWindowRect = REContent::InspectorBodyRect();
}

void REPowerupInstance::_UpdateGUIWidgets() {
    m_TypeDropDown.SetSelectedItemIndex(IndexOf(Data->PowType()));
    REContent::Show(m_PositionWidget, Data->Position());
    m_SpawnChanceStr = REUtility::JSONParsing::FloatText(Data->SpawnChance());
}

bool REPowerupInstance::_DrawInspectorWindow() {
    REContent::BeginInspector(*this, "Powerup Inspector", m_InspectorWindowRect);
    GUI::BeginHorizontal();
    GUI::Label("Type:");
    const int chosen = REContent::List(m_TypeDropDown, TypeNames());
    GUI::EndHorizontal();
    // The list reports a choice on every draw; only one that differs from the record is an edit.
    // The index is turned back into a type through its name, mirroring IndexOf.
    if (chosen != IndexOf(Data->PowType()))
        if (auto t = EnumFromName<PowerUpType>(TypeNames()[static_cast<size_t>(chosen)])) SetPowType(*t);
    GUI::Space(8);
    GUI::BeginHorizontal();
    GUI::Label("Spawn Chance (%):");
    m_SpawnChanceStr = GUI::TextField(m_SpawnChanceStr, {engine::GUIOption::Width(46)});
    GUI::EndHorizontal();
    try {
        size_t used = 0;
        float v = std::stof(m_SpawnChanceStr, &used);
        // The whole text has to be a number: "50" is stored, while "50%" parses as 50 but uses two
        // of its three characters and is ignored. An empty text or one out of range, such as
        // "1e99", throws instead, and "nan" parses but is refused by the record.
        if (used == m_SpawnChanceStr.size()) SetSpawnChance(v);
    } catch (const std::exception&) {
        // A text that is no number stays in the field as typed and changes nothing.
    }
    GUI::Space(8);
    SetUseGlobalChance(GUI::Toggle(Data->UseGlobalChance(), "Use Global Spawn Chance"));
    GUI::Space(8);
    m_PositionWidget.OnDraw();
    GUI::Space(8);
    if (GUI::Button("Remove Powerup from Tile") && TileParent) TileParent->Content.RemoveFromTile(this);
    return REContent::EndInspector(m_InspectorWindowRect);
}
