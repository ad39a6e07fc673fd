#pragma once
// The view of one coin row under a tile view or an obstacle view: its hierarchy row, its
// inspector, one coin model per coin and the key move tool while it is selected.
#include <memory>
#include <string>
#include <vector>

#include "editor/REBaseInstance.h"
#include "editor/RECoinSetData.h"
#include "editor/REContentCommon.h"

namespace engine {
class SceneObject;
}

class RECoinSetInstance : public REBaseInstance {
public:
    // parent: the tile view or obstacle view holding the row; the record stays its holder's.
    RECoinSetInstance(REBaseInstance* parent, RECoinSetData* data);
    ~RECoinSetInstance() override;
    RECoinSetInstance(const RECoinSetInstance&) = delete;
    RECoinSetInstance& operator=(const RECoinSetInstance&) = delete;

    RECoinSetData* Data = nullptr;
    REBaseInstance* Parent = nullptr;

    // Every change goes through these: a different value is stored and every view of the row told.
    void SetPosition(const engine::Vector3& p);
    void SetCurved(bool curved);
    void SetXOffset(float v);
    void SetYOffset(float v);
    void SetZOffset(float v);
    // A different coin count rebuilds the coin models of every placed view of the row.
    void SetCoinNumOffset(int v);

    // What the record announces; each moves the coins, refreshes the fields and marks the tile changed.
    void OnCoinSetDataPositionChanged(const engine::Vector3& position);
    void OnCoinSetDataCurveChanged(bool curved);
    void OnCoinSetDataLaneOffsetChanged(float x);
    void OnCoinSetDataYOffsetChanged(float y);
    void OnCoinSetDataZOffsetChanged(float z);
    void OnCoinSetDataCoinNumOffsetChanged(int n);
    // The global coin settings changed (or the row's coin count): rebuild the coins, then move them.
    void OnGlobalCoinSettingsChanged();

    const RECoinSetData* DataPtr() const { return Data; }
    engine::Vector3 PlacePosition() const { return Data->Position(); }
    const std::vector<engine::Ref<engine::SceneObject>>& CoinMeshes() const { return m_CoinMeshes; }
    static std::vector<RECoinSetInstance*> ViewsOf(const RECoinSetData* data);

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
    void Changed();

    std::vector<engine::Ref<engine::SceneObject>> m_CoinMeshes;
    bool m_HasMeshes = false;
    REGUIVector3Widget m_PositionWidget;
    REGUIFloatWidget m_XOffsetArea{"X Offset", 0}, m_YOffsetArea{"Y Offset", 0}, m_ZOffsetArea{"Z Offset", 0},
        m_CoinNumOffset{"Coin Num Offset", 0};
    int m_SettingsSubscription = 0;
    static inline engine::Rect m_InspectorWindowRect = REContent::InspectorBodyRect();
};
