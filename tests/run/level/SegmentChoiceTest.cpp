/*
 * Checks how KDSegmentManager picks segments and queues their tiles in TempData::TileSpawnList.
 * Tests store lists by location, set the area, run speed or transition timer, call AddSegments and
 * read the queue back by tile name. AddSegments sorts the stored lists into speed buckets before
 * it draws, so the sorted tables can be inspected only after such a call. All of this is static
 * state shared between the tests, which is why they set what they need and empty the queue after
 * looking at it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/level/KDSegmentManager.h"
#include "tests/support/TestSupport.h"

using Seg = KDSegmentManager::KDSegment;

namespace {

// A segment of one tile named after the segment, so the queue shows what was picked.
std::shared_ptr<Seg> MakeSegment(const std::string& name, float min = 0, float max = 0, float lock = 0) {
    auto s = std::make_shared<Seg>();
    s->Name = name;
    auto tile = std::make_shared<QVTile>();
    tile->Name = name;
    s->Definitions = {tile};
    // A zero maximum means no upper limit, so the default arguments give a segment that fits every
    // speed bucket and is never locked.
    s->MinSpawnDistance = min;
    s->MaxSpawnDistance = max;
    s->TimeUntilNextAllowed = lock;
    return s;
}

// Replaces the stored lists as a whole; a test can call it again midway to go on with other
// segments.
void Store(std::map<SegmentSpawnLoc, KDSegmentManager::SegmentList> lists) {
    KDSegmentManager::StoreSegments(std::move(lists));
}

// Names of the queued tiles, and the queue emptied.
std::vector<std::string> TakeQueue() {
    std::vector<std::string> names;
    for (const auto& t : TempData::TileSpawnList) names.push_back(t->Name);
    TempData::TileSpawnList.clear();
    return names;
}

// Gives the bucket numbers, in rising order, in which the named segment stands. The lookup with at
// throws if nothing has been sorted yet, so call AddSegments first.
std::vector<int> BucketsOf(SegmentSpawnLoc loc, const std::string& name) {
    std::vector<int> out;
    const auto& buckets = KDSegmentManager::SortedSegments.at(loc);
    for (int i = 0; i < KDSegmentManager::kBucketCount; ++i)
        for (const auto& s : buckets[static_cast<size_t>(i)])
            if (s->Name == name) out.push_back(i);
    return out;
}

// Does nothing itself; it is the component handed to AddSegments as host in the tests where
// segments get locked.
class Host : public engine::Behaviour {};

TEST(SegmentChoiceTest, SpeedBuckets) {
    // The bucket limits rise by 0.05 from 0.45 and belong to the bucket below: 0.45 is still
    // bucket 0, 0.47 and 0.5 are bucket 1, and 0.8 is bucket 7. Speeds past that go back to bucket
    // 0.
    const std::pair<float, int> cases[] = {{0.3f, 0}, {0.45f, 0}, {0.47f, 1}, {0.5f, 1}, {0.55f, 2},
                                           {0.6f, 3}, {0.8f, 7},  {0.85f, 0}, {3.0f, 0}};
    for (auto [speed, bucket] : cases) EXPECT_EQ(KDSegmentManager::BucketForSpeed(speed), bucket) << speed;

    engine::LogCapture log;
    Store({{SegmentSpawnLoc::City,
            {MakeSegment("Mid", 0.6f, 0.7f), MakeSegment("Up", 0.6f, 0), MakeSegment("Never", 0.9f, 0),
             MakeSegment("Low", 0, 0.45f), MakeSegment("TooSlow", 0, 0.4f)}}});
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    // The call is made for its sorting; the segment it may queue is not looked at.
    KDSegmentManager::AddSegments(1);
    // A segment enters a bucket when the bucket's upper limit lies within its own range. For 0.6
    // to 0.7 the limits 0.6, 0.65 and 0.7 fit, giving buckets 3, 4 and 5. TooSlow ends at 0.4,
    // below the first limit of 0.45, and Never starts at 0.9, above the last of 0.8, so neither
    // gets a bucket.
    EXPECT_EQ(BucketsOf(SegmentSpawnLoc::City, "Mid"), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(BucketsOf(SegmentSpawnLoc::City, "Up"), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(BucketsOf(SegmentSpawnLoc::City, "Never").empty());
    EXPECT_EQ(BucketsOf(SegmentSpawnLoc::City, "Low"), (std::vector<int>{0}));
    EXPECT_TRUE(BucketsOf(SegmentSpawnLoc::City, "TooSlow").empty());
    // Only City was stored, yet the sorted table has an entry for each location except Anywhere.
    EXPECT_EQ(KDSegmentManager::SortedSegments.size(), 9u);
    EXPECT_TRUE(log.Contains("Checking key City"));
    EXPECT_TRUE(log.Contains("Checking key Tutorial"));
    EXPECT_FALSE(log.Contains("Checking key Anywhere"));
}

TEST(SegmentChoiceTest, PicksFromTheAreaAndTheBucketElseBucketZero) {
    Store({{SegmentSpawnLoc::City, {MakeSegment("CitySlow", 0, 0.45f), MakeSegment("CityFast", 0.6f, 0)}},
           {SegmentSpawnLoc::Park, {MakeSegment("Park")}},
           {SegmentSpawnLoc::City2, {MakeSegment("City2")}},
           {SegmentSpawnLoc::Park2, {MakeSegment("Park2")}},
           {SegmentSpawnLoc::Tutorial, {MakeSegment("Tut")}}});
    const std::pair<enCellSubTheme, const char*> areas[] = {
        {enCellSubTheme::Default, "CitySlow"}, {enCellSubTheme::City1, "CitySlow"},
        {enCellSubTheme::Park1, "Park"},       {enCellSubTheme::City2, "City2"},
        {enCellSubTheme::Park2, "Park2"},      {enCellSubTheme::Tutorial, "Tut"}};
    // The speed is still the 0.3 of the level reset, which is bucket 0. CityFast is not in that
    // bucket, so each area has a single candidate and the result does not depend on chance.
    for (auto [area, name] : areas) {
        TempData::CurrentSubTheme = area;
        KDSegmentManager::AddSegments(1);
        EXPECT_EQ(TakeQueue(), (std::vector<std::string>{name})) << static_cast<int>(area);
    }

    TempData::CurrentSubTheme = enCellSubTheme::City1;
    // 0.7 falls in bucket 5, which holds CityFast alone, as CitySlow stands only in bucket 0.
    TempData::PlayerRunSpeed = 0.7f;
    KDSegmentManager::AddSegments(1);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"CityFast"}));
    TempData::PlayerRunSpeed = 0.5f;  // bucket 1 is empty: bucket 0
    KDSegmentManager::AddSegments(1);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"CitySlow"}));

    // Two picks may be the same unlocked segment; every tile is queued in order.
    auto two = MakeSegment("Two");
    two->Definitions.push_back(std::make_shared<QVTile>());
    two->Definitions.back()->Name = "Two b";
    Store({{SegmentSpawnLoc::City, {two}}});
    KDSegmentManager::AddSegments(2);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"Two", "Two b", "Two", "Two b"}));
}

TEST(SegmentChoiceTest, TransitionDrawAtThirtySeconds) {
    Store({{SegmentSpawnLoc::City, {MakeSegment("City")}},
           {SegmentSpawnLoc::FromCity, {MakeSegment("FromCitySlow", 0, 0.45f)}},
           {SegmentSpawnLoc::Park, {MakeSegment("Park")}},
           {SegmentSpawnLoc::FromPark, {MakeSegment("FromPark")}},
           {SegmentSpawnLoc::Tutorial, {MakeSegment("Tut")}}});

    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    KDSegmentManager::timeSinceTransition = 29.99f;
    KDSegmentManager::AddSegments(1);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"Park"}));
    // The limit itself counts: 29.99 still draws from the ordinary list, 30 draws a transition.
    KDSegmentManager::timeSinceTransition = 30.0f;
    KDSegmentManager::AddSegments(2);
    // Drawing the transition resets the timer at once, so the second pick of the same call is an
    // ordinary one.
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"FromPark", "Park"}));
    EXPECT_FLOAT_EQ(KDSegmentManager::timeSinceTransition, 0.0f);

    // Default draws from FromCity, falling back to its bucket 0 at speed.
    TempData::CurrentSubTheme = enCellSubTheme::Default;
    // 0.75 is bucket 6, where FromCitySlow with its maximum of 0.45 does not stand.
    TempData::PlayerRunSpeed = 0.75f;
    KDSegmentManager::timeSinceTransition = 31.0f;
    KDSegmentManager::AddSegments(1);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"FromCitySlow"}));

    // The tutorial has no transition list: the timer resets and the ordinary list is used.
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    KDSegmentManager::timeSinceTransition = 30.0f;
    KDSegmentManager::AddSegments(1);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"Tut"}));
    EXPECT_FLOAT_EQ(KDSegmentManager::timeSinceTransition, 0.0f);
}

TEST(SegmentChoiceTest, TimerCountsOnlyRunningAfterTheTutorial) {
    Store(
        {{SegmentSpawnLoc::City, {MakeSegment("City")}}, {SegmentSpawnLoc::FromCity, {MakeSegment("Exit")}}});
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    // Update is called by hand after the world step, so that it runs once for each 0.1 s frame.
    auto frame = [] {
        engine::World::Step(0.1f);
        KDSegmentManager::Update();
    };

    TempData::GameState = GameState::Playing;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(KDSegmentManager::timeSinceTransition, 0.0f);  // tutorial not done
    SaveData::SetCompletedTutorial(true);
    // The pause flag and the Pause state are tried one at a time, each with the other condition
    // met, to show that either one alone stops the timer.
    TempData::IsPaused = true;
    frame();
    TempData::IsPaused = false;
    TempData::GameState = GameState::Pause;
    frame();
    EXPECT_FLOAT_EQ(KDSegmentManager::timeSinceTransition, 0.0f);

    // A long run: one segment a second, a transition every 30 s of running.
    TempData::GameState = GameState::Playing;
    std::vector<int> exits;
    // Picks are made only on whole seconds, and 95 seconds leave room for exactly three
    // transitions, as a fourth would be due at about 120.
    for (int second = 1; second <= 95; ++second) {
        for (int f = 0; f < 10; ++f) frame();
        KDSegmentManager::AddSegments(1);
        if (TakeQueue() == std::vector<std::string>{"Exit"}) exits.push_back(second);
    }
    ASSERT_EQ(exits.size(), 3u);
    // Adding 0.1 many times in float may end just below 30, which moves the transition to the next
    // whole second; hence the tolerance of 1.
    EXPECT_NEAR(exits[0], 30, 1);
    EXPECT_NEAR(exits[1], 60, 1);
    EXPECT_NEAR(exits[2], 90, 1);

    KDSegmentManager::ResetData();
    EXPECT_FLOAT_EQ(KDSegmentManager::timeSinceTransition, 0.0f);
}

TEST(SegmentChoiceTest, LockedSegmentWaitsItsGameTime) {
    auto* host = engine::SceneObject::Create("menus")->AddComponent<Host>();
    auto locked = MakeSegment("Locked", 0, 0, 5.0f);
    Store({{SegmentSpawnLoc::City, {locked, MakeSegment("Free")}}});
    TempData::CurrentSubTheme = enCellSubTheme::City1;

    // Scripted integers stand in for the random draw and are used as positions in the bucket: 0 is
    // Locked and 1 is Free, in the order they were stored.
    engine::Random::ScriptInts({0});
    KDSegmentManager::AddSegments(1, host);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"Locked"}));
    EXPECT_FALSE(locked->CanUseSegment);

    // A locked draw is drawn again.
    engine::Random::ScriptInts({0, 1});
    KDSegmentManager::AddSegments(1, host);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"Free"}));

    test::StepFrames(290, 1.0f / 60.0f);  // 4.83 s
    EXPECT_FALSE(locked->CanUseSegment);
    // 310 frames in all make about 5.17 s, just past the 5 s lock.
    test::StepFrames(20, 1.0f / 60.0f);
    EXPECT_TRUE(locked->CanUseSegment);
    engine::Random::ScriptInts({0});
    KDSegmentManager::AddSegments(1, host);
    EXPECT_EQ(TakeQueue(), (std::vector<std::string>{"Locked"}));
}

TEST(SegmentChoiceTest, NothingToDrawAppendsNothing) {
    engine::LogCapture log;
    // Not loaded at all.
    KDSegmentManager::AddSegments(1);
    // The second call must fail as quietly as it can: both append nothing, but the error is logged
    // once.
    KDSegmentManager::AddSegments(1);
    EXPECT_TRUE(TempData::TileSpawnList.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);

    // An empty list: logged once however often it is asked.
    Store({{SegmentSpawnLoc::City, {MakeSegment("City")}}});
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    // Clears the error from the part above, so the count below covers only the empty Park list.
    log.Clear();
    for (int i = 0; i < 5; ++i) KDSegmentManager::AddSegments(1);
    EXPECT_TRUE(TempData::TileSpawnList.empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("no segment to draw for Park"));

    // Every segment locked: the draws end.
    auto* host = engine::SceneObject::Create("menus")->AddComponent<Host>();
    auto a = MakeSegment("A", 0, 0, 10), b = MakeSegment("B", 0, 0, 10);
    Store({{SegmentSpawnLoc::City, {a, b}}});
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    // Draws A and then B. Each is locked as soon as it is picked, and no frame is stepped
    // afterwards, so both stay locked for the last call.
    engine::Random::ScriptInts({0, 1});
    KDSegmentManager::AddSegments(2, host);
    EXPECT_EQ(TakeQueue().size(), 2u);
    EXPECT_FALSE(a->CanUseSegment || b->CanUseSegment);
    // With no usable segment left, drawing again could go on forever; the call has to return with
    // the queue still empty.
    KDSegmentManager::AddSegments(1, host);
    EXPECT_TRUE(TempData::TileSpawnList.empty());
}

}  // namespace
