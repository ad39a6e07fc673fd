#pragma once
// The view of one coin curve under a tile view: its hierarchy row, its inspector, one coin model
// per preview coin and the key move tool while it is selected.
#include <memory>
#include <string>
#include <vector>

#include "editor/REBaseInstance.h"
#include "editor/RECoinCurveData.h"
#include "editor/REContentCommon.h"

namespace engine {
class SceneObject;
}

class RECoinCurveInstance : public REBaseInstance {
public:
    RECoinCurveInstance(REBaseInstance* parent, std::shared_ptr<RECoinCurveData> data);
    ~RECoinCurveInstance() override;
    RECoinCurveInstance(const RECoinCurveInstance&) = delete;
    RECoinCurveInstance& operator=(const RECoinCurveInstance&) = delete;

    std::shared_ptr<RECoinCurveData> Data;
    REBaseInstance* Parent = nullptr;

    // Every change goes through these: a different value is stored, the coin models of every
    // placed view of the curve are rebuilt (the count may change) and every view is told.
    void SetPosition(const engine::Vector3& p);
    void SetCurrentSpeed(float s);
    void SetMinCoins(int n);
    void SetMaxCoins(int n);
    void SetFromCenter(bool f);
    void SetJumpType(RECoinCurveData::JumpTypes t);

    void OnJumpTypeChanged(RECoinCurveData::JumpTypes t);
    void OnFromCenterChanged(bool f);
    void OnCoinSetDataPositionChanged(const engine::Vector3& p);

    const RECoinCurveData* DataPtr() const { return Data.get(); }
    engine::Vector3 PlacePosition() const { return Data->Position(); }
    const std::vector<engine::Ref<engine::SceneObject>>& CoinMeshes() const { return m_CoinMeshes; }
    static std::vector<RECoinCurveInstance*> ViewsOf(const RECoinCurveData* data);

    void _DrawGUIInHierarchy(int level) override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _OnClickedInHeirarchy() override;
    void _AddToScene(engine::SceneObject* parent, const engine::Vector3& position) override;
    void _SetPosition(const engine::Vector3& position) override;
    void _RemoveFromScene() override;
    void _RefreshPositions() override {}
    engine::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    void _Update(float dt) override;

private:
    template <class F>
    void AfterChange(F&& tell);
    void Changed();

    std::vector<engine::Ref<engine::SceneObject>> m_CoinMeshes;
    bool m_HasMeshes = false;
    // The names end in a colon and the field adds its own, so the labels show two.
    REGUIFloatWidget m_CurrentSpeed{"Current Speed:", 0}, m_MinCoin{"Min Coins:", 0},
        m_MaxCoin{"Max Coins:", 0};
    REGUIVector3Widget m_PositionWidget;
    GUIPopup m_JumpTypeDropdown;
    int m_SettingsSubscription = 0;
    static inline engine::Rect m_InspectorWindowRect = REContent::InspectorBodyRect();
};
