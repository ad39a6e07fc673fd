#include "editor/RECoinSetInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/RESettings.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"

using engine::GUI;
using engine::Vector3;

namespace {
std::vector<RECoinSetInstance*>& AllViews() {
    static std::vector<RECoinSetInstance*> views;
    return views;
}
constexpr const char* kCoinModel = "Powerups/Lumak/Coin";
}  // namespace

RECoinSetInstance::RECoinSetInstance(REBaseInstance* parent, RECoinSetData* data) : Data(data), Parent(parent) {
    AllViews().push_back(this);
    m_PositionWidget.OnPositionChanged.push_back([this](const Vector3& p) { SetPosition(p); });
    m_SettingsSubscription = RESettings::SubscribeCoinSettingsChanged([this] { OnGlobalCoinSettingsChanged(); });
    _UpdateGUIWidgets();
}

RECoinSetInstance::~RECoinSetInstance() {
    RESettings::UnsubscribeCoinSettingsChanged(m_SettingsSubscription);
    auto& v = AllViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    _RemoveFromScene();
}

std::vector<RECoinSetInstance*> RECoinSetInstance::ViewsOf(const RECoinSetData* data) {
    std::vector<RECoinSetInstance*> out;
    for (RECoinSetInstance* v : AllViews())
        if (v->Data == data) out.push_back(v);
    return out;
}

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
    if (m_HasMeshes) {
        _RemoveFromScene();
        _AddToScene(nullptr, Data->Position());
    }
    OnCoinSetDataPositionChanged(Data->Position());
}

// ------------------------------------------------------------------ scene

void RECoinSetInstance::_AddToScene(engine::SceneObject*, const Vector3&) {
    const auto coins = Data->CoinPositions();
    m_CoinMeshes.assign(coins.size(), {});
    m_HasMeshes = true;
    engine::Transform* parent = Parent ? Parent->GetCurrentTransform() : nullptr;
    for (auto& mesh : m_CoinMeshes) {
        mesh = REContent::PlaceModel(kCoinModel, parent, true, false, false);
        if (mesh) REContent::ApplySelectors(mesh.get(), *this);
    }
    // Four coins' worth, whatever the row holds.
    _PolyCount = m_CoinMeshes.empty() ? 0 : 4 * REContent::TriangleCount(m_CoinMeshes.front().get());
    _SetPosition(Data->Position());
}

void RECoinSetInstance::_SetPosition(const Vector3&) {
    const auto coins = Data->CoinPositions();
    for (size_t i = 0; i < m_CoinMeshes.size() && i < coins.size(); ++i)
        if (engine::SceneObject* m = m_CoinMeshes[i].get()) m->transform()->setLocalPosition(coins[i]);
}

void RECoinSetInstance::_RemoveFromScene() {
    for (auto& m : m_CoinMeshes) REContent::Destroy(m);
    m_CoinMeshes.clear();
    m_HasMeshes = false;
    _PolyCount = 0;
}

Vector3 RECoinSetInstance::_GetWorldPosition() const {
    Vector3 sum(0.0f);
    int n = 0;
    for (const auto& m : m_CoinMeshes)
        if (engine::SceneObject* o = m.get()) {
            sum += o->transform()->position();
            ++n;
        }
    if (n > 0) return sum / static_cast<float>(n);
    if (Parent)
        if (engine::Transform* t = Parent->GetCurrentTransform()) return t->position();
    return Vector3(0.0f);
}

void RECoinSetInstance::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

void RECoinSetInstance::_Update(float dt) {
    bool duplicate = false;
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
    SetCurved(GUI::Toggle(Data->Curved(), "Curved"));
    GUI::Space(8);
    SetXOffset(m_XOffsetArea.OnDraw());
    SetYOffset(m_YOffsetArea.OnDraw());
    SetZOffset(m_ZOffsetArea.OnDraw());
    const float n = m_CoinNumOffset.OnDraw();
    if (std::isfinite(n) && std::fabs(n) < 1e6f) SetCoinNumOffset(static_cast<int>(std::trunc(n)));
    GUI::Space(8);
    if (GUI::Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    return REContent::EndInspector(m_InspectorWindowRect);
}
