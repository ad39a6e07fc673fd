#pragma once
// A segment: a named run of tiles the run may spawn as one piece, with its spawn area,
// speed window and flags. This is its record half: the fields, the tile order and the
// segment object of the segments document, written and read.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/REBaseInstance.h"
#include "editor/RETileData.h"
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

    // The tiles in track order (each a shared tile record).
    const std::vector<std::shared_ptr<RETileData>>& Tiles() const { return m_Tiles; }
    void AddTileToSegment(std::shared_ptr<RETileData> tile);
    // Swap with the neighbour; the first tile cannot go up nor the last down.
    void MoveTileUpList(const RETileData* tile);
    void MoveTileDownList(const RETileData* tile);
    void RemoveTileFromList(const RETileData* tile);

    // The largest polygon count of any n tiles in a row, from the tiles' placed models; -1 while
    // no tile model is placed (nothing is known to count).
    virtual int GetMaxPolys(int /*n*/) const { return -1; }

    // {"Name":"S1","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"City",...}
    std::string ConstructJSONString() const;

    // Reads one segment object. The name is keyName unless that is empty (then the record's
    // "Name"). Tile names the lookup does not know are logged and skipped. The segment returned is clean.
    static std::unique_ptr<RESegmentInstance> CreateFromJSONNode(const nlohmann::json& node,
                                                                 const std::string& keyName,
                                                                 const TileLookup& lookup);

private:
    int IndexOf(const RETileData* tile) const;

    std::string m_Name;
    std::vector<std::shared_ptr<RETileData>> m_Tiles;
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
