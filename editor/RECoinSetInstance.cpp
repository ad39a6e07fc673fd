/*
 * Connects one coin row's record with its coin models and inspector fields. Input from the
 * widgets, the move keys or the inspector goes through a setter, which lets the record decide
 * whether the value is new and then tells every view registered for the same record. Each told
 * view ends in Changed, which moves its coins, refreshes its fields and marks the parent dirty. A
 * change of coin count goes through OnGlobalCoinSettingsChanged instead, because the number of
 * models has to follow. The registry holds plain pointers, so construction and destruction must
 * keep it in step.
 */
#include "editor/RECoinSetInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/RESettings.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"

using engine::GUI;
using engine::Vector3;

namespace {
// Non-owning list of the live views. The constructor adds an entry and the destructor takes it
// out; a pointer left behind would be called by the next change to its record.
std::vector<RECoinSetInstance*>& AllViews() {
    static std::vector<RECoinSetInstance*> views;
    return views;
}
}  // namespace

RECoinSetInstance::RECoinSetInstance(REBaseInstance* parent, RECoinSetData* data)
    : Data(data), Parent(parent) {
    AllViews().push_back(this);
    m_PositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetPosition(p); });
    // The callback captures this, so the destructor has to unsubscribe with the id kept here.
    m_SettingsSubscription =
        RESettings::SubscribeCoinSettingsChanged([this] { OnGlobalCoinSettingsChanged(); });
    _UpdateGUIWidgets();
}

RECoinSetInstance::~RECoinSetInstance() {
    RESettings::UnsubscribeCoinSettingsChanged(m_SettingsSubscription);
    auto& v = AllViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _RemoveFromScene();
}

std::vector<RECoinSetInstance*> RECoinSetInstance::ViewsOf(const RECoinSetData* data) {
    // Matches by the record's address, so two rows with equal values stay separate. The result is
    // a copy, so a view created while the setters loop over it does not disturb the loop.
    std::vector<RECoinSetInstance*> out;
    for (RECoinSetInstance* v : AllViews())
        if (v->Data == data) out.push_back(v);
    return out;
}

// An unchanged value ends here. That also stops a loop if showing the position in the widget fires
// its callback: the second call finds the value already stored.
void RECoinSetInstance::SetPosition(const Vector3& p) {
    if (Data->SetPosition(p))
        for (auto* v : ViewsOf(Data)) v->OnCoinSetDataPositionChanged(Data->Position());
}
void RECoinSetInstance::SetCurved(bool c) {
    if (Data->SetCurved(c))
        for (auto* v : ViewsOf(Data)) v->OnCoinSetDataCurveChanged(c);
}
void RECoinSetInstance::SetXOffset(float x) {
    if (Data->SetXOffset(x))
        for (auto* v : ViewsOf(Data)) v->OnCoinSetDataLaneOffsetChanged(x);
}
void RECoinSetInstance::SetYOffset(float y) {
    if (Data->SetYOffset(y))
        for (auto* v : ViewsOf(Data)) v->OnCoinSetDataYOffsetChanged(y);
}
void RECoinSetInstance::SetZOffset(float z) {
    if (Data->SetZOffset(z))
        for (auto* v : ViewsOf(Data)) v->OnCoinSetDataZOffsetChanged(z);
}
// Calls the rebuilding handler rather than a moving one, since PositionCoins can only move models
// that already exist.
void RECoinSetInstance::SetCoinNumOffset(int n) {
    if (Data->SetCoinNumOffset(n))
        for (auto* v : ViewsOf(Data)) v->OnGlobalCoinSettingsChanged();
}

void RECoinSetInstance::Changed() {
    _SetPosition(Data->Position());
    _UpdateGUIWidgets();
    if (Parent) Parent->_SetDirty();
}
void RECoinSetInstance::OnCoinSetDataPositionChanged(const Vector3&) {
    Changed();
}
void RECoinSetInstance::OnCoinSetDataCurveChanged(bool) {
    Changed();
}
void RECoinSetInstance::OnCoinSetDataLaneOffsetChanged(float) {
    Changed();
}
void RECoinSetInstance::OnCoinSetDataYOffsetChanged(float) {
    Changed();
}
void RECoinSetInstance::OnCoinSetDataZOffsetChanged(float) {
    Changed();
}
void RECoinSetInstance::OnCoinSetDataCoinNumOffsetChanged(int) {
    Changed();
}

void RECoinSetInstance::OnGlobalCoinSettingsChanged() {
    // Only a placed view is rebuilt; one that is not in the scene must not be put there by a
    // settings change.
    if (m_HasMeshes) {
        _RemoveFromScene();
        _AddToScene(nullptr, Data->Position());
    }
    OnCoinSetDataPositionChanged(Data->Position());
}

// ------------------------------------------------------------------ scene

void RECoinSetInstance::_AddToScene(engine::SceneObject*, const Vector3&) {
    const auto coins = Data->CoinPositions();
    // Set even for a row without coins, so that a later count above zero still rebuilds the
    // models.
    m_HasMeshes = true;
    // Four coins' worth, whatever the row holds.
    _PolyCount = REContent::PlaceCoins(m_CoinMeshes, coins.size(),
                                       Parent ? Parent->GetCurrentTransform() : nullptr, *this);
    // The models were placed without positions of their own, so they are spread along the row
    // here.
    _SetPosition(Data->Position());
}

void RECoinSetInstance::_SetPosition(const Vector3&) {
    REContent::PositionCoins(m_CoinMeshes, Data->CoinPositions());
}

// Has no effect on a view that was never placed, so the destructor can call it unconditionally.
void RECoinSetInstance::_RemoveFromScene() {
    REContent::DestroyCoins(m_CoinMeshes);
    m_HasMeshes = false;
    _PolyCount = 0;
}

Vector3 RECoinSetInstance::_GetWorldPosition() const {
    return REContent::CoinsCentre(m_CoinMeshes, Parent ? Parent->GetCurrentTransform() : nullptr);
}

void RECoinSetInstance::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

void RECoinSetInstance::_Update(float dt) {
    bool duplicate = false;
    // Runs on every update; with no move key held the same position comes back and the setter
    // tells nobody. It comes before Duplicate, so the copy includes this frame's move.
    SetPosition(REContent::KeyMoveTool(Data->Position(), dt, duplicate));
    if (duplicate && Parent) Parent->Duplicate(*Data);
}

// ------------------------------------------------------------------ GUI

std::string RECoinSetInstance::_GetHeirarchyName() const {
    return "Coin Set " + REContent::VectorText(Data->Position());
}

void RECoinSetInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, false);
}

void RECoinSetInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

void RECoinSetInstance::_OnScreenSizeChanged() {
    // The rectangle is static, so one view's update serves all coin set views.
    m_InspectorWindowRect = REContent::InspectorBodyRect();
}

void RECoinSetInstance::_UpdateGUIWidgets() {
    REContent::Show(m_PositionWidget, Data->Position());
    m_XOffsetArea.SetValue(Data->XOffset());
    m_YOffsetArea.SetValue(Data->YOffset());
    m_ZOffsetArea.SetValue(Data->ZOffset());
    m_CoinNumOffset.SetValue(static_cast<float>(Data->CoinNumOffset()));
}

bool RECoinSetInstance::_DrawInspectorWindow() {
    REContent::BeginInspector(*this, "Coin Set Inspector", m_InspectorWindowRect);
    GUI::Label("Position:");
    m_PositionWidget.OnDraw();
    GUI::Space(8);
    // The inspector feeds the shown values back on each draw, and the setters' comparison keeps an
    // idle inspector from marking the tile dirty.
    SetCurved(GUI::Toggle(Data->Curved(), "Curved"));
    GUI::Space(8);
    SetXOffset(m_XOffsetArea.OnDraw());
    SetYOffset(m_YOffsetArea.OnDraw());
    SetZOffset(m_ZOffsetArea.OnDraw());
    const float n = m_CoinNumOffset.OnDraw();
    // The range is tested before the cast because converting a float that does not fit an int is
    // undefined. Fractions are cut towards zero: 2.7 gives 2 and -2.7 gives -2.
    if (std::isfinite(n) && std::fabs(n) < 1e6f) SetCoinNumOffset(static_cast<int>(std::trunc(n)));
    GUI::Space(8);
    // The closing call after this passes only the static rectangle, so it reads no member of this
    // view once the parent has been asked to remove it.
    if (GUI::Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    return REContent::EndInspector(m_InspectorWindowRect);
}
