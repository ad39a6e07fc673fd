#pragma once
// The view of one power-up slot under a tile view: its hierarchy row, its inspector, its model in
// the editor scene and the key move tool while it is selected.
#include <memory>
#include <string>
#include <vector>

#include "editor/REBaseInstance.h"
#include "editor/REContentCommon.h"
#include "editor/REPowerupData.h"

namespace engine {
class SceneObject;
}
class RETileInstance;

class REPowerupInstance : public REBaseInstance {
public:
    REPowerupInstance(RETileInstance* parent, std::shared_ptr<REPowerupData> data);
    ~REPowerupInstance() override;
    REPowerupInstance(const REPowerupInstance&) = delete;
    REPowerupInstance& operator=(const REPowerupInstance&) = delete;

    std::shared_ptr<REPowerupData> Data;
    RETileInstance* TileParent = nullptr;

    // The record's setters through which every change goes: a different value is stored and every
    // view of the record is told, in the order the views were made.
    void SetPowType(PowerUpType t);
    void SetSpawnChance(float chance);
    void SetPosition(const engine::Vector3& p);
    void SetUseGlobalChance(bool use);

    // What the record announces.
    void OnTypeChanged(PowerUpType type);
    void OnSpawnChanceChanged(float chance);
    void OnPositionChanged(const engine::Vector3& position);
    void OnUseGlobalSpawnChanged();

    const REPowerupData* DataPtr() const { return Data.get(); }
    engine::Vector3 PlacePosition() const { return Data->Position(); }
    static std::string GetPowerupPrefabStringFromType(PowerUpType type);
    engine::SceneObject* PowerupMesh() const { return m_PowerupMesh.get(); }
    // Every view of a record, in the order they were made.
    static std::vector<REPowerupInstance*> ViewsOf(const REPowerupData* data);

    void _DrawGUIInHierarchy(int level) override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _AddToScene(engine::SceneObject* parent, const engine::Vector3& position) override;
    void _SetPosition(const engine::Vector3& position) override;
    void _RemoveFromScene() override;
    engine::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    void _Update(float dt) override;
    void _OnClickedInHeirarchy() override;

private:
    void SetMeshFromType(PowerUpType type);
    void MarkTileDirty();

    engine::Ref<engine::SceneObject> m_PowerupMesh;
    GUIPopup m_TypeDropDown;
    std::string m_SpawnChanceStr = "0";
    REGUIVector3Widget m_PositionWidget;
    static inline engine::Rect m_InspectorWindowRect = REContent::InspectorBodyRect();
};
