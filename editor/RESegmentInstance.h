#pragma once
// A segment: a named run of tiles the run may spawn as one piece, with its spawn area,
// speed window and flags. This is its record half: the fields, the tile order and the
// segment object of the segments document, written and read.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/REBaseInstance.h"
#include "editor/REGUIFloatWidget.h"
#include "editor/RETileData.h"
#include "editor/RETileInstance.h"
#include "engine/core/Ref.h"
#include "run/level/LevelEnums.h"

class RESegmentInstance : public REBaseInstance {
public:
    // Finds a tile record by name; none when the master list lacks it.
    using TileLookup = std::function<std::shared_ptr<RETileData>(const std::string&)>;

    const std::string& Name() const { return m_Name; }
    // Renaming does not mark the segment dirty.
    void SetName(const std::string& name) { m_Name = name; }

    SegmentSpawnLoc SegmentLocation() const { return m_SegmentLocation; }
    float MinSpawn() const { return m_MinSpawn; }
    float MaxSpawn() const { return m_MaxSpawn; }
    int MaxPolyCount() const { return m_MaxPolyCount; }
    bool ShouldTest() const { return m_ShouldTest; }
    bool IsEditorDevVersion() const { return m_IsEditorDevVersion; }
    bool IsDirty() const { return m_IsDirty; }
    // Cleared when the segment has been read; nothing sets it yet.
    bool NameChanged() const { return m_NameChanged; }

    // Each stores only a different value and then marks the segment dirty; spawn values
    // that are not finite are refused.
    void SetSegmentLocation(SegmentSpawnLoc loc);
    void SetMinSpawn(float v);
    void SetMaxSpawn(float v);
    void SetMaxPolyCount(int v);
    void SetShouldTest(bool v);
    void SetIsEditorDevVersion(bool v);
    void SetIsDirty(bool v) { m_IsDirty = v; }

    // Tiles stand this far apart along z, as the run's cells do.
    static constexpr float TileSpacing = 39.99f;

    // The tile views in track order, one per place of a tile in the segment.
    const std::vector<std::shared_ptr<RETileInstance>>& TileViews() const { return m_Tiles; }
    // The records those views show, in the same order.
    const std::vector<std::shared_ptr<RETileData>>& Tiles() const { return m_TileRecords; }
    // Appends the view; placed under the segment when asked (and when the segment is placed),
    // then the tiles are laid out and the segment marked dirty.
    void AddTileToSegment(const std::shared_ptr<RETileInstance>& tile, bool addToScene = true);
    // A new view of the record, appended as above.
    void AddTileToSegment(std::shared_ptr<RETileData> tile, bool addToScene = true);
    // Swap with the neighbour; the first tile cannot go up nor the last down. The tiles are laid
    // out again in every case.
    void MoveTileUpList(const RETileInstance* tile);
    void MoveTileDownList(const RETileInstance* tile);
    // Unselects the view, removes its model and lays out the rest.
    void RemoveTileFromList(const RETileInstance* tile);
    // The same on the first view of the record.
    void MoveTileUpList(const RETileData* tile);
    void MoveTileDownList(const RETileData* tile);
    void RemoveTileFromList(const RETileData* tile);

    // The count including children of the tile at the index; 0 outside the list.
    int GetPolysAtTileIndex(int index) const;
    // The largest polygon count of any n tiles in a row, from the tiles' placed models; -1 while
    // no tile model is placed (nothing is known to count).
    virtual int GetMaxPolys(int n) const;

    // --- the view
    engine::SceneObject* RenderParent() const { return m_RenderParent.get(); }
    std::string _GetHeirarchyName() const override;
    void _DrawGUIInHierarchy(int level) override;
    void _DrawExpandedGUI(int level) override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override;
    void _UpdateGUIWidgets() override;
    void _OnGainedFocusInHeirarchy() override;
    void _AddToScene(engine::SceneObject* parent, const engine::Vector3& position) override;
    void _SetPosition(const engine::Vector3& position) override;
    void _RemoveFromScene() override;
    void _RefreshPositions() override;
    engine::Vector3 _GetWorldPosition() const override;
    int _GetPolyCountIncludingChildren() const override;
    void _Refresh() override;
    static const std::vector<std::string>& LocationDropdownContent();

    RESegmentInstance() = default;
    ~RESegmentInstance() override;
    RESegmentInstance(const RESegmentInstance&) = delete;
    RESegmentInstance& operator=(const RESegmentInstance&) = delete;

    // {"Name":"S1","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"City",...}
    std::string ConstructJSONString() const;

    // Reads one segment object. The name is keyName unless that is empty (then the record's
    // "Name"). Tile names the lookup does not know are logged and skipped. The segment returned is clean.
    static std::unique_ptr<RESegmentInstance> CreateFromJSONNode(const nlohmann::json& node,
                                                                 const std::string& keyName,
                                                                 const TileLookup& lookup);

private:
    int IndexOf(const RETileData* tile) const;
    int IndexOf(const RETileInstance* tile) const;
    void SyncRecords();
    // Places every tile again under the render parent (a new location gives other models).
    void PlaceTiles();

    std::string m_Name;
    std::vector<std::shared_ptr<RETileInstance>> m_Tiles;
    std::vector<std::shared_ptr<RETileData>> m_TileRecords;
    engine::Ref<engine::SceneObject> m_RenderParent;
    GUIPopup m_TypeDropDown;
    // Commit on Return or focus loss, so "0.45" can be typed through "0.".
    REGUIFloatWidget m_MinSpawnWidget{"Min Spawn", 0.0f}, m_MaxSpawnWidget{"Max Spawn", 0.0f};
    SegmentSpawnLoc m_SegmentLocation = SegmentSpawnLoc::Anywhere;
    float m_MinSpawn = 0.0f;
    float m_MaxSpawn = 0.0f;
    int m_MaxPolyCount = 0;
    bool m_ShouldTest = false;
    bool m_IsEditorDevVersion = false;
    bool m_IsDirty = true;
    bool m_NameChanged = false;
    // Not used by the editor; kept as read so a round trip gives the run the same value.
    std::string m_TimeUntilNextAllowed = "0";
};
