/*
 * Shows one coin as a model in the scene, a hierarchy row and an inspector with a position field.
 * Moves from the field and from the keys meet in SetPosition, which stores the value and then has
 * every live view of the same data move its model and refill its field. Duplicating and removing
 * are passed on to the tile's content. The parent tile may be null, so each use of it is tested
 * first.
 */
#include "editor/RECoinInstance.h"

#include <algorithm>

#include "editor/RETileInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"

using engine::GUI;
using engine::Vector3;

namespace {
// Raw pointers, valid because each view enters itself when made and leaves in its destructor.
std::vector<RECoinInstance*>& AllViews() {
    static std::vector<RECoinInstance*> views;
    return views;
}
}  // namespace

RECoinInstance::RECoinInstance(RETileInstance* parent, std::shared_ptr<RECoinData> data)
    : Data(std::move(data)), TileParent(parent), m_InspectorWindowRect(REContent::InspectorBodyRect()) {
    AllViews().push_back(this);
    // The field is filled before the callback is attached, so this first fill cannot come back
    // through SetPosition.
    REContent::Show(m_PositionWidget, Data->Position());
    m_PositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetPosition(p); });
}

RECoinInstance::~RECoinInstance() {
    auto& v = AllViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _RemoveFromScene();
}

std::vector<RECoinInstance*> RECoinInstance::ViewsOf(const RECoinData* data) {
    std::vector<RECoinInstance*> out;
    for (RECoinInstance* v : AllViews())
        if (v->Data.get() == data) out.push_back(v);
    return out;
}

void RECoinInstance::SetPosition(const Vector3& p) {
    // Views are told only when the data accepted the position, so _Update can pass one in on each
    // call at little cost.
    if (Data->SetPosition(p))
        for (auto* v : ViewsOf(Data.get())) v->OnCoinDataPositionChanged(Data->Position());
}

void RECoinInstance::OnCoinDataPositionChanged(const Vector3& position) {
    _SetPosition(position);
    _UpdateGUIWidgets();
}

void RECoinInstance::_AddToScene(engine::SceneObject*, const Vector3& position) {
    engine::Log::Info("RECoinInstance._AddToScene");
    // Clearing first makes a repeated call replace the model rather than leave a second one
    // behind.
    _RemoveFromScene();
    engine::Transform* parent = TileParent ? TileParent->GetCurrentTransform() : nullptr;
    m_CoinMesh = REContent::PlaceModel("Editor/mesh_pickup_coin", parent, true, false, false);
    if (m_CoinMesh) REContent::ApplySelectors(m_CoinMesh.get(), *this);
    _PolyCount = REContent::TriangleCount(m_CoinMesh.get());
    _SetPosition(position);
}

void RECoinInstance::_SetPosition(const Vector3& position) {
    // The position is local to the parent transform given at placement; without a model this does
    // nothing, and the data still holds the place for a later _AddToScene.
    if (engine::SceneObject* m = m_CoinMesh.get()) m->transform()->setLocalPosition(position);
}

void RECoinInstance::_RemoveFromScene() {
    REContent::Destroy(m_CoinMesh);
    _PolyCount = 0;
}

// Tries the model, then the tile, then the origin, so there is an answer even before the coin is
// placed.
Vector3 RECoinInstance::_GetWorldPosition() const {
    if (engine::SceneObject* m = m_CoinMesh.get()) return m->transform()->position();
    if (TileParent)
        if (engine::Transform* t = TileParent->GetCurrentTransform()) return t->position();
    return Vector3(0.0f);
}

void RECoinInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
}

void RECoinInstance::_Update(float dt) {
    bool duplicate = false;
    SetPosition(REContent::KeyMoveTool(Data->Position(), dt, duplicate));
    // Runs after the move is stored, so the duplicate is made from the new position.
    if (duplicate && TileParent) TileParent->Content.Duplicate(*Data);
}

std::string RECoinInstance::_GetHeirarchyName() const {
    return "Coin " + REContent::VectorText(Data->Position());
}

void RECoinInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, false);
}

void RECoinInstance::_OnClickedInHeirarchy() {
    // Refilled before the selection is queued, so the inspector opens on the stored position.
    _UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

void RECoinInstance::_UpdateGUIWidgets() {
    REContent::Show(m_PositionWidget, Data->Position());
}

bool RECoinInstance::_DrawInspectorWindow() {
    REContent::BeginInspector(*this, "Coin Inspector", m_InspectorWindowRect);
    GUI::Label("Position:");
    m_PositionWidget.OnDraw();
    GUI::Space(8);
    if (GUI::Button("Remove Coin from Tile") && TileParent) TileParent->Content.RemoveFromTile(this);
    return REContent::EndInspector(m_InspectorWindowRect);
}
