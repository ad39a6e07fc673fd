#pragma once
// Picks the segments the endless track is made of: by area, by run speed and,
// every TimeBetweenTransitions seconds of running, from the area's transition list.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "run/level/LevelEnums.h"
#include "run/level/QVTile.h"

namespace engine {
class Behaviour;
}

class KDSegmentManager {
public:
    // Shared by Segments, SortedSegments and a running lock.
    class KDSegment : public std::enable_shared_from_this<KDSegment> {
    public:
        std::string Name;
        std::vector<std::shared_ptr<QVTile>> Definitions;  // tiles in running order
        bool CanUseSegment = true;                         // false while locked
        float TimeUntilNextAllowed = 0.0f;                 // lock seconds after each pick
        float MinSpawnDistance = 0.0f;                     // lowest run speed
        float MaxSpawnDistance = 10.0f;                    // highest run speed; 0 = no upper bound

        // Locks the segment for t seconds of game time; the routine keeps the segment alive.
        engine::Routine LockSegmentForTime(float t);
    };
    using SegmentList = std::vector<std::shared_ptr<KDSegment>>;
    static constexpr int kBucketCount = 8;

    static constexpr float TimeBetweenTransitions = 30.0f;
    static float timeSinceTransition;
    static bool HasSortedLists;
    static const std::array<float, kBucketCount> spawnSpeeds;
    static std::map<SegmentSpawnLoc, std::array<SegmentList, kBucketCount>> SortedSegments;
    static std::map<SegmentSpawnLoc, SegmentList> Segments;

    // Picks numSegments usable segments and appends their tiles to TempData::TileSpawnList.
    // Lock routines run on lockHost (the menu manager's component); without a host a
    // picked segment is not locked. A list with nothing to draw appends nothing.
    static void AddSegments(int numSegments, engine::Behaviour* lockHost = nullptr);
    // Once per frame: counts running time towards the next transition.
    static void Update();
    static void ResetData();
    // Empties both tables so that level data can be loaded again.
    static void EditorReset();

    // The speed bucket a run speed draws from.
    static int BucketForSpeed(float speed);
    // The lists drawn in an area: the ordinary one, and the transition one (none for the tutorial).
    static SegmentSpawnLoc OrdinaryListFor(enCellSubTheme area);
    static bool TransitionListFor(enCellSubTheme area, SegmentSpawnLoc& out);

    // The nine locations a loaded table holds, in storing order.
    static constexpr std::array<SegmentSpawnLoc, 9> StoredLocations = {
        SegmentSpawnLoc::City,     SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
        SegmentSpawnLoc::Park2,    SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
        SegmentSpawnLoc::FromPark, SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial};

    // Replaces the table with freshly read lists (the segment reader's commit).
    static void StoreSegments(std::map<SegmentSpawnLoc, SegmentList> lists);

private:
    static bool SortSegments();
};
