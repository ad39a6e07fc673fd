#pragma once
// A view of one tile record: a loose tile in the workspace, or a tile of a segment. It places the
// tile's model in the editor scene, draws its hierarchy row, its inspector and its grid.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/REBaseInstance.h"
#include "editor/RETileContent.h"
#include "editor/RETileData.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}
class RESegmentInstance;

class RETileInstance : public REBaseInstance {
public:
    // Subscribes to the record.
    explicit RETileInstance(std::shared_ptr<RETileData> record);
    ~RETileInstance() override;
    RETileInstance(const RETileInstance&) = delete;
    RETileInstance& operator=(const RETileInstance&) = delete;

    // The record shown; shared with every other view of it.
    std::shared_ptr<RETileData> data;
    // The segment whose row shows this view; none for a loose tile.
    RESegmentInstance* CurrentParent = nullptr;

    // The record's announcements.
    void OnTileTypeChanged(enCellType type);

    // Leaves the record's subscriber list (the remove buttons do, before the view is dropped).
    void Unsubscribe();

    static std::string GetResourcePathFromType(enCellType type, const RESegmentInstance* parent);
    std::string GetResourcePathFromType(enCellType type) const {
        return GetResourcePathFromType(type, CurrentParent);
    }
    void UpdatePolyCounts();
    const std::vector<std::pair<std::string, int>>& PolyCounts() const { return m_PolyCounts; }

    engine::SceneObject* TileMesh() const { return m_TileMesh.get(); }
    const engine::Vector3& LocalPosition() const { return m_Position; }
    // The grid's lines (pairs of points) as the after-render step draws them; empty without a model.
    std::vector<engine::Vector3> GridLines() const;

    void _DrawGUIInHierarchy(int level) override;
    void _DrawExpandedGUI(int level) override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _AddToScene(engine::SceneObject* parent, const engine::Vector3& position) override;
    void _SetPosition(const engine::Vector3& position) override;
    void _RemoveFromScene() override;
    engine::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    engine::Transform* GetCurrentTransform() const override;
    int _GetPolyCountIncludingChildren() const override;
    void _SetDirty() override;

    static const std::vector<std::string>& TypeDropdownContent();

    // ---- the tile's content: child views, their buttons and the record's child callbacks
    RETileContent Content{*this};
    void RemoveChild(REBaseInstance* obj) override { Content.RemoveChild(obj); }
    void Duplicate(const RECoinSetData& d) override { Content.Duplicate(d); }
    void Duplicate(const RECoinCurveData& d) override { Content.Duplicate(d); }
    // ---- end of the tile's content

private:
    void SetMeshFromType(enCellType type);

    engine::Ref<engine::SceneObject> m_TileMesh;
    engine::Ref<engine::SceneObject> m_Parent;
    engine::Vector3 m_Position{0.0f};
    GUIPopup m_TypeDropDown;
    std::vector<std::pair<std::string, int>> m_PolyCounts;
    bool m_Subscribed = false;
    static inline engine::Rect m_InspectorWindowRect{0.0f, 0.0f, 0.0f, 0.0f};
};
