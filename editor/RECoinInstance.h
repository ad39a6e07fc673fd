#pragma once
// The view of one single coin under a tile view. Single coins live only while the editor runs, so
// a change of one marks nothing dirty.
#include <memory>
#include <string>
#include <vector>

#include "editor/REBaseInstance.h"
#include "editor/RECoinData.h"
#include "editor/REContentCommon.h"

namespace engine {
class SceneObject;
}
class RETileInstance;

class RECoinInstance : public REBaseInstance {
public:
    RECoinInstance(RETileInstance* parent, std::shared_ptr<RECoinData> data);
    ~RECoinInstance() override;
    RECoinInstance(const RECoinInstance&) = delete;
    RECoinInstance& operator=(const RECoinInstance&) = delete;

    std::shared_ptr<RECoinData> Data;
    RETileInstance* TileParent = nullptr;

    void SetPosition(const engine::Vector3& p);
    void OnCoinDataPositionChanged(const engine::Vector3& position);

    const RECoinData* DataPtr() const { return Data.get(); }
    engine::Vector3 PlacePosition() const { return Data->Position(); }
    engine::SceneObject* CoinMesh() const { return m_CoinMesh.get(); }
    // Fixed when the view is made: it does not follow later screen-size changes.
    const engine::Rect& InspectorRect() const { return m_InspectorWindowRect; }
    static std::vector<RECoinInstance*> ViewsOf(const RECoinData* data);

    void _DrawGUIInHierarchy(int level) override;
    bool _DrawInspectorWindow() override;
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
    engine::Ref<engine::SceneObject> m_CoinMesh;
    REGUIVector3Widget m_PositionWidget;
    engine::Rect m_InspectorWindowRect;
};
