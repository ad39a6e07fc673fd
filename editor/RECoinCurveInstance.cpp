/*
 * Ties a coin curve's data to what the editor shows of it: hierarchy row, inspector fields and
 * placed coin models. Several views can share one data object, so a registry of live views lets a
 * change made through one reach the others. A setter stores the value, AfterChange rebuilds the
 * models of placed views, and each view then repositions its coins, refills its fields and marks
 * its parent dirty. The inspector and the key tool call setters without checking for a change,
 * relying on the data to refuse equal values.
 */
#include "editor/RECoinCurveInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/RESettings.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "run/level/LevelEnums.h"

using engine::GUI;
using engine::Vector3;
using JumpTypes = RECoinCurveData::JumpTypes;

namespace {
// Raw pointers to the live views: the constructor adds each one and the destructor must take it
// out again.
std::vector<RECoinCurveInstance*>& AllViews() {
    static std::vector<RECoinCurveInstance*> views;
    return views;
}
// The order is shared with JumpIndex and JumpAt; a new type has to be added to all three at the
// same index.
const std::vector<std::string>& JumpNames() {
    static const std::vector<std::string> names = {"STANDARD", "SPRING", "RAMP"};
    return names;
}
int JumpIndex(JumpTypes t) {
    switch (t) {
        case JumpTypes::SPRING:
            return 1;
        case JumpTypes::RAMP:
            return 2;
        default:
            return 0;
    }
}
JumpTypes JumpAt(int i) {
    return i == 1 ? JumpTypes::SPRING : i == 2 ? JumpTypes::RAMP : JumpTypes::STANDARD;
}
// Drops the fraction, so 7.9 becomes 7 and -2.5 becomes -2. The clamp comes before the cast
// because converting a float outside the range of int is undefined.
int Truncated(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1.0e6f, 1.0e6f));
}
}  // namespace

// Both callbacks registered here capture this. The widget is a member and goes with the view, but
// the settings subscription has to be cancelled by the destructor.
RECoinCurveInstance::RECoinCurveInstance(REBaseInstance* parent, std::shared_ptr<RECoinCurveData> data)
    : Data(std::move(data)), Parent(parent) {
    AllViews().push_back(this);
    m_PositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetPosition(p); });
    // The curve does not depend on the global coin settings, but its views answer them as the rows do.
    m_SettingsSubscription = RESettings::SubscribeCoinSettingsChanged([this] {
        if (m_HasMeshes) {
            _RemoveFromScene();
            _AddToScene(nullptr, Data->Position());
        }
        OnCoinSetDataPositionChanged(Data->Position());
    });
    _UpdateGUIWidgets();
}

RECoinCurveInstance::~RECoinCurveInstance() {
    // Without this, the next settings change would call into a destroyed view.
    RESettings::UnsubscribeCoinSettingsChanged(m_SettingsSubscription);
    auto& v = AllViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _RemoveFromScene();
}

// Matches by the address of the data, not its content, so two curves with equal values stay
// separate.
std::vector<RECoinCurveInstance*> RECoinCurveInstance::ViewsOf(const RECoinCurveData* data) {
    std::vector<RECoinCurveInstance*> out;
    for (RECoinCurveInstance* v : AllViews())
        if (v->Data.get() == data) out.push_back(v);
    return out;
}

template <class F>
void RECoinCurveInstance::AfterChange(F&& tell) {
    // Every placed view is rebuilt before any view is told, because the notification only
    // repositions existing models and a new coin count needs new ones.
    const auto views = ViewsOf(Data.get());
    for (auto* v : views)
        if (v->m_HasMeshes) {
            v->_RemoveFromScene();
            v->_AddToScene(nullptr, Data->Position());
        }
    for (auto* v : views) tell(*v);
}

void RECoinCurveInstance::SetPosition(const Vector3& p) {
    if (Data->SetPosition(p))
        AfterChange([&](RECoinCurveInstance& v) { v.OnCoinSetDataPositionChanged(Data->Position()); });
}
// Speed and the two counts reuse the position notification, since all the notifications end in
// Changed.
void RECoinCurveInstance::SetCurrentSpeed(float s) {
    if (Data->SetCurrentSpeed(s))
        AfterChange([&](RECoinCurveInstance& v) { v.OnCoinSetDataPositionChanged(Data->Position()); });
}
void RECoinCurveInstance::SetMinCoins(int n) {
    if (Data->SetMinCoins(n))
        AfterChange([&](RECoinCurveInstance& v) { v.OnCoinSetDataPositionChanged(Data->Position()); });
}
void RECoinCurveInstance::SetMaxCoins(int n) {
    if (Data->SetMaxCoins(n))
        AfterChange([&](RECoinCurveInstance& v) { v.OnCoinSetDataPositionChanged(Data->Position()); });
}
void RECoinCurveInstance::SetFromCenter(bool f) {
    if (Data->SetFromCenter(f)) AfterChange([&](RECoinCurveInstance& v) { v.OnFromCenterChanged(f); });
}
void RECoinCurveInstance::SetJumpType(JumpTypes t) {
    if (Data->SetJumpType(t)) AfterChange([&](RECoinCurveInstance& v) { v.OnJumpTypeChanged(t); });
}

// Runs once for each view of the data, so every parent showing the curve is marked dirty, not just
// the one edited.
void RECoinCurveInstance::Changed() {
    _SetPosition(Data->Position());
    _UpdateGUIWidgets();
    if (Parent) Parent->_SetDirty();
}
void RECoinCurveInstance::OnJumpTypeChanged(JumpTypes) {
    Changed();
}
void RECoinCurveInstance::OnFromCenterChanged(bool) {
    Changed();
}
void RECoinCurveInstance::OnCoinSetDataPositionChanged(const Vector3&) {
    Changed();
}

// ------------------------------------------------------------------ scene

void RECoinCurveInstance::_AddToScene(engine::SceneObject*, const Vector3&) {
    const auto coins = Data->CoinPositions();
    // Set even when the curve yields no coins, so a later change that brings some still rebuilds
    // this view.
    m_HasMeshes = true;
    // Four coins' worth, whatever the row holds.
    _PolyCount = REContent::PlaceCoins(m_CoinMeshes, coins.size(),
                                       Parent ? Parent->GetCurrentTransform() : nullptr, *this);
    _SetPosition(Data->Position());
}

// The argument is ignored: the places are worked out again from Data, which must already hold the
// new position.
void RECoinCurveInstance::_SetPosition(const Vector3&) {
    REContent::PositionCoins(m_CoinMeshes, Data->CoinPositions());
}

void RECoinCurveInstance::_RemoveFromScene() {
    REContent::DestroyCoins(m_CoinMeshes);
    m_HasMeshes = false;
    _PolyCount = 0;
}

Vector3 RECoinCurveInstance::_GetWorldPosition() const {
    return REContent::CoinsCentre(m_CoinMeshes, Parent ? Parent->GetCurrentTransform() : nullptr);
}

void RECoinCurveInstance::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

void RECoinCurveInstance::_Update(float dt) {
    bool duplicate = false;
    // The position is stored before the duplicate flag is acted on, so a copy made in the same
    // frame starts from the moved place.
    SetPosition(REContent::KeyMoveTool(Data->Position(), dt, duplicate));
    if (duplicate && Parent) Parent->Duplicate(*Data);
}

// ------------------------------------------------------------------ GUI

std::string RECoinCurveInstance::_GetHeirarchyName() const {
    return "Coin Curve " + REContent::VectorText(Data->Position());
}

void RECoinCurveInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, false);
}

void RECoinCurveInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

void RECoinCurveInstance::_OnScreenSizeChanged() {
    // The rectangle is static, so updating it through one view serves all curve views.
    m_InspectorWindowRect = REContent::InspectorBodyRect();
}

// The inspector writes the field values back into Data whenever it is drawn. After a change from
// elsewhere the fields must be refilled here, or their old values would overwrite the new ones.
void RECoinCurveInstance::_UpdateGUIWidgets() {
    REContent::Show(m_PositionWidget, Data->Position());
    m_CurrentSpeed.SetValue(Data->CurrentSpeed());
    m_MinCoin.SetValue(static_cast<float>(Data->MinCoins()));
    m_MaxCoin.SetValue(static_cast<float>(Data->MaxCoins()));
    m_JumpTypeDropdown.SetSelectedItemIndex(JumpIndex(Data->JumpType()));
}

bool RECoinCurveInstance::_DrawInspectorWindow() {
    // The curve's inspector shares the coin row's title.
    REContent::BeginInspector(*this, "Coin Set Inspector", m_InspectorWindowRect);
    GUI::Label("Position:");
    m_PositionWidget.OnDraw();
    GUI::Space(8);
    GUI::BeginHorizontal();
    GUI::EndHorizontal();
    GUI::Space(8);
    // Each field is drawn and its value passed straight to the setter; an unchanged value ends
    // there without a rebuild.
    SetCurrentSpeed(m_CurrentSpeed.OnDraw());
    SetMinCoins(Truncated(m_MinCoin.OnDraw()));
    SetMaxCoins(Truncated(m_MaxCoin.OnDraw()));
    GUI::Space(8);
    GUI::BeginHorizontal();
    GUI::Label("Type Of Jump:");
    const int chosen = REContent::List(m_JumpTypeDropdown, JumpNames());
    GUI::EndHorizontal();
    // Comparing indices rather than types means a type without an entry of its own, shown as
    // STANDARD, is kept until another item is picked.
    if (chosen != JumpIndex(Data->JumpType())) SetJumpType(JumpAt(chosen));
    GUI::Space(8);
    SetFromCenter(GUI::Toggle(Data->FromCenter(), "From Center"));
    GUI::Space(8);
    if (GUI::Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    // Pairs with BeginInspector, so nothing above may return early.
    return REContent::EndInspector(m_InspectorWindowRect);
}
