/*
 * Draws random segments and appends their tiles to TempData::TileSpawnList. StoreSegments fills
 * Segments by location; the next AddSegments has SortSegments spread them over speed buckets, and
 * HasSortedLists keeps that from being repeated. Update advances the clock that AddSegments
 * compares with TimeBetweenTransitions and restarts when it turns to a transition list. The
 * tables, the clock and the log-once marks are static, so callers share them.
 */
#include "run/level/KDSegmentManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/SaveData.h"
#include "run/TempData.h"

float KDSegmentManager::timeSinceTransition = 0.0f;
bool KDSegmentManager::HasSortedLists = false;
const std::array<float, KDSegmentManager::kBucketCount> KDSegmentManager::spawnSpeeds = {
    0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f};
std::map<SegmentSpawnLoc, std::array<KDSegmentManager::SegmentList, KDSegmentManager::kBucketCount>>
    KDSegmentManager::SortedSegments;
std::map<SegmentSpawnLoc, KDSegmentManager::SegmentList> KDSegmentManager::Segments;

namespace {
// Lists already reported as having nothing to draw, so a frame loop that keeps
// asking logs each of them once until the next load.
std::set<SegmentSpawnLoc>& ReportedEmpty() {
    static std::set<SegmentSpawnLoc> s;
    return s;
}
bool& ReportedUnloaded() {
    static bool b = false;
    return b;
}
std::string LocName(SegmentSpawnLoc loc) {
    return std::string(EnumToName(loc));
}
}  // namespace

// StoreSegments can empty the tables during the wait; self lives in the coroutine frame, so the
// write after the wait still has an object to reach. shared_from_this needs the segment to be
// owned by a shared_ptr already.
engine::Routine KDSegmentManager::KDSegment::LockSegmentForTime(float t) {
    std::shared_ptr<KDSegment> self = shared_from_this();
    self->CanUseSegment = false;
    co_await engine::Seconds(t);
    self->CanUseSegment = true;
}

// Takes the first bucket whose speed is not below the given one: 0.62 passes 0.6 and gives 4
// (0.65), while 0.3 and 0.9 both give 0.
int KDSegmentManager::BucketForSpeed(float speed) {
    for (int i = 0; i < kBucketCount; ++i)
        if (speed <= spawnSpeeds[static_cast<size_t>(i)]) return i;
    return 0;  // faster than every bucket (head starts): the slowest bucket
}

SegmentSpawnLoc KDSegmentManager::OrdinaryListFor(enCellSubTheme area) {
    switch (area) {
        case enCellSubTheme::Park1:
            return SegmentSpawnLoc::Park;
        case enCellSubTheme::City2:
            return SegmentSpawnLoc::City2;
        case enCellSubTheme::Park2:
            return SegmentSpawnLoc::Park2;
        case enCellSubTheme::Tutorial:
            return SegmentSpawnLoc::Tutorial;
        case enCellSubTheme::Default:
        case enCellSubTheme::City1:
        default:
            return SegmentSpawnLoc::City;
    }
}

bool KDSegmentManager::TransitionListFor(enCellSubTheme area, SegmentSpawnLoc& out) {
    switch (area) {
        case enCellSubTheme::Default:
        case enCellSubTheme::City1:
            out = SegmentSpawnLoc::FromCity;
            return true;
        case enCellSubTheme::Park1:
            out = SegmentSpawnLoc::FromPark;
            return true;
        case enCellSubTheme::City2:
            out = SegmentSpawnLoc::FromCity2;
            return true;
        case enCellSubTheme::Park2:
            out = SegmentSpawnLoc::FromPark2;
            return true;
        default:
            return false;
    }
}

bool KDSegmentManager::SortSegments() {
    // Without this check operator[] below would quietly create empty lists. On failure
    // HasSortedLists stays false, so the next AddSegments tries again.
    for (SegmentSpawnLoc loc : StoredLocations) {
        if (!Segments.count(loc)) {
            if (!ReportedUnloaded()) {
                engine::Log::Error("KDSegmentManager: no segments for " + LocName(loc) +
                                   "; the level data was not loaded");
                ReportedUnloaded() = true;
            }
            return false;
        }
    }
    SortedSegments.clear();
    // Enumeration order, Anywhere excepted.
    for (const auto& nv : EnumNames<SegmentSpawnLoc>()) {
        if (nv.value == SegmentSpawnLoc::Anywhere) continue;
        auto& buckets = SortedSegments[nv.value];
        engine::Log::Info("Checking key " + std::string(nv.name));
        for (size_t i = 0; i < kBucketCount; ++i) {
            for (const auto& s : Segments[nv.value]) {
                // A segment enters each bucket whose speed lies in its range, ends included: 0.52
                // to 0.68 puts it in buckets 2, 3 and 4 (0.55, 0.6 and 0.65).
                if (s->MinSpawnDistance <= spawnSpeeds[i] &&
                    (s->MaxSpawnDistance == 0.0f || s->MaxSpawnDistance >= spawnSpeeds[i]))
                    buckets[i].push_back(s);
            }
        }
    }
    HasSortedLists = true;
    return true;
}

void KDSegmentManager::AddSegments(int numSegments, engine::Behaviour* lockHost) {
    if (numSegments <= 0) return;
    if (!HasSortedLists && !SortSegments()) return;

    // The speed is read once for the whole call, the area anew on each pass.
    const size_t bucket = static_cast<size_t>(BucketForSpeed(TempData::PlayerRunSpeed));
    int counted = 0;
    // Runs over the whole call and is not set back by a successful pick. With three segments, all
    // locked, the third draw ends the call.
    size_t lockedDraws = 0;
    while (counted < numSegments) {
        SegmentSpawnLoc loc = OrdinaryListFor(TempData::CurrentSubTheme);
        if (timeSinceTransition >= TimeBetweenTransitions) {
            // Restarted even where the area has no transition list, as in the tutorial. Later
            // passes of this loop draw from the ordinary list again.
            timeSinceTransition = 0.0f;
            SegmentSpawnLoc transition;
            if (TransitionListFor(TempData::CurrentSubTheme, transition)) loc = transition;
        }

        const auto& buckets = SortedSegments[loc];
        // Bucket 0 stands in when no segment of this location covers the current speed.
        const SegmentList& list = buckets[bucket].empty() ? buckets[0] : buckets[bucket];
        if (list.empty()) {
            if (ReportedEmpty().insert(loc).second)
                engine::Log::Warning("KDSegmentManager: no segment to draw for " + LocName(loc));
            return;
        }

        const auto& segment =
            list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
        if (!segment->CanUseSegment) {
            // Every segment of the list may be locked: give up after as many locked draws
            // as it holds and leave the rest to the caller's next try.
            if (++lockedDraws >= list.size()) return;
            continue;
        }

        for (const auto& tile : segment->Definitions) TempData::TileSpawnList.push_back(tile);
        // Zero leaves the segment free to be drawn again on the next pass.
        if (segment->TimeUntilNextAllowed > 0.0f) {
            if (lockHost)
                lockHost->StartRoutine(segment->LockSegmentForTime(segment->TimeUntilNextAllowed));
            else
                engine::Log::Warning("KDSegmentManager: no host for the lock of " + segment->Name);
        }
        ++counted;
    }
}

void KDSegmentManager::Update() {
    if (TempData::GameState == GameState::Playing && SaveData::CompletedTutorial() && !TempData::IsPaused)
        timeSinceTransition += engine::Time::deltaTime();
}

void KDSegmentManager::ResetData() {
    // The tables and their sorting stay; only the transition clock starts over.
    timeSinceTransition = 0.0f;
}

void KDSegmentManager::EditorReset() {
    SortedSegments.clear();
    Segments.clear();
    HasSortedLists = false;
    // Forgetting what was reported lets the next load log its own problems.
    ReportedEmpty().clear();
    ReportedUnloaded() = false;
}

void KDSegmentManager::StoreSegments(std::map<SegmentSpawnLoc, SegmentList> lists) {
    EditorReset();
    // A location absent from lists gets an empty entry here. SortSegments tests that the key
    // exists, not that it holds segments.
    for (SegmentSpawnLoc loc : StoredLocations) Segments[loc] = std::move(lists[loc]);
    HasSortedLists = false;
}
