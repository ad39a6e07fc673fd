#pragma once
// The view of one obstacle on a tile view: its hierarchy row (with its coin rows), the obstacle
// inspector, the preview mesh at its start node with a translucent copy at its end node, the lines
// drawn over the scene while it is selected, and the keyboard tool that moves, turns, snaps and
// duplicates it.
#include <memory>
#include <string>
#include <vector>

#include "editor/REBaseInstance.h"
#include "editor/REContentCommon.h"
#include "editor/REObstacleData.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class RETileInstance;
class RECoinSetInstance;

class REObstacleInstance : public REBaseInstance {
public:
    REObstacleInstance(RETileInstance* tile, std::shared_ptr<REObstacleData> data);
    ~REObstacleInstance() override;
    REObstacleInstance(const REObstacleInstance&) = delete;
    REObstacleInstance& operator=(const REObstacleInstance&) = delete;

    std::shared_ptr<REObstacleData> Data;
    RETileInstance* TileParent = nullptr;
    // One view per coin row of the record, in the same order.
    std::vector<std::shared_ptr<RECoinSetInstance>> EditorCoinSets;

    // Every change goes through these: a different value is stored and every view of the record told.
    void SetObsType(KDObstacleType t);
    void SetHitSound(REObstacleData::Hit s);
    void SetIdleSound(REObstacleData::Idle s);
    void SetAnimationOverride(REObstacleData::Animation a);
    void SetScale(float v);
    void SetSpeed(float v);
    void SetRotationSpeed(float v);
    void SetActivationDistance(float v);
    void SetRotationActivationDistance(float v);
    void SetStartPosition(const engine::Vector3& p);
    void SetEndPosition(const engine::Vector3& p);
    void SetStartRotation(const engine::Vector3& r);
    void SetEndRotation(const engine::Vector3& r);

    // What the record announces; each marks the tile changed.
    void OnTypeChanged(KDObstacleType type);
    void OnAnimationOverrideChanged(REObstacleData::Animation a);
    void OnHitSoundChanged(REObstacleData::Hit s);
    void OnIdleSoundChanged(REObstacleData::Idle s);
    void OnScaleChanged(float scale);
    void OnSpeedChanged(float speed);
    void OnRotationSpeedChanged(float speed);
    void OnActivationDistanceChanged(float d);
    void OnRotationActivationDistanceChanged(float d);
    void OnPositionsChanged(const engine::Vector3& start, const engine::Vector3& end);
    void OnRotationsChanged(const engine::Vector3& start, const engine::Vector3& end);

    // Coin rows of the obstacle: the record's own rows, each with a view on every view of the obstacle.
    void AddCoinSet();
    void OnCoinSetCreated(RECoinSetData* row);
    void OnCoinSetRemoved(const RECoinSetData* row);
    // Queues removing the row from the record and unselecting its view.
    void RemoveFromTile(RECoinSetInstance* coin);

    // --- preview (scene side)
    static std::string GetMeshResourcePathFromType(int type);
    void SetMeshFromType(KDObstacleType type);
    // Hangs an object under the tile view's model; on failure one "ParentObjectToTile: " line.
    static void ParentObjectToTile(engine::SceneObject* object, RETileInstance* tile);
    engine::SceneObject* ObstacleMesh() const { return m_ObstacleMesh.get(); }
    engine::SceneObject* ObstacleEndMesh() const { return m_ObstacleEndMesh.get(); }
    const engine::Vector3& BoundsMin() const { return m_BoundsMin; }
    const engine::Vector3& BoundsMax() const { return m_BoundsMax; }
    // The lines the after-render step draws: the path (start to end, when they differ) and the
    // twelve edges of the bounds box, as pairs of points.
    std::vector<engine::Vector3> PathLine() const;
    std::vector<engine::Vector3> BoundsBoxLines() const;

    const REObstacleData* DataPtr() const { return Data.get(); }
    engine::Vector3 PlacePosition() const { return Data->StartPosition(); }
    static std::vector<REObstacleInstance*> ViewsOf(const REObstacleData* data);
    static const std::vector<std::string>& ObstacleTypeNames();

    void _DrawGUIInHierarchy(int level) override;
    void _DrawExpandedGUI(int level) override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _OnLostFocusInHeirarchy() override;
    void _AddToScene(engine::SceneObject* parent, const engine::Vector3& position) override;
    void _SetPosition(const engine::Vector3&) override {}
    void _RemoveFromScene() override;
    void _RefreshPositions() override {}
    engine::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    engine::Transform* GetCurrentTransform() const override;
    void RemoveChild(REBaseInstance* child) override;
    void Duplicate(const RECoinSetData& data) override;
    void _Update(float dt) override;
    void _SetDirty() override;

private:
    void MarkTileDirty();
    void UpdateEndPreview();

    REGUIVector3Widget m_StartPositionWidget, m_EndPositionWidget, m_StartRotationWidget, m_EndRotationWidget;
    REGUIFloatWidget m_ActivationDistanceWidget{"Activation Distance", 0},
        m_RotationActivationDistanceWidget{"Rotation Activation Distance", 0}, m_SpeedWidget{"Speed", 0},
        m_RotationSpeedWidget{"Rotation Speed", 0};
    GUIPopup m_TypeDropDown, m_HitSoundDropDown, m_IdleSoundDropDown, m_AnimationOverrideDropDown;
    engine::Ref<engine::SceneObject> m_ObstacleMesh;
    engine::Ref<engine::SceneObject> m_ObstacleEndMesh;
    engine::Vector3 m_BoundsMin{0.0f}, m_BoundsMax{0.0f};
    static inline engine::Rect m_InspectorWindowRect = REContent::InspectorBodyRect();
};
