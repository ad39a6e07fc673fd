/*
 * Checks the bot at two levels. The table test calls Decide directly with a hand-made view of the
 * cat and a few box colliders, and compares the single move it returns. The remaining tests attach
 * a RunBot to a scene object, feed it views through its source function and step frames, reading
 * the resulting swipe back from the engine's touch input. Distances are in world units, and the
 * cat's position comes from the view, not from a scene object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "tests/support/TestSupport.h"
#include "tools/bot/RunBot.h"

namespace {

using bot::Move;
using engine::Vector3;

// Describes one collider to place. The defaults give a solid box on layer 0 with an empty tag, so
// the helpers name only what differs.
struct Box {
    Vector3 centre, size;
    bool trigger = false;
    int layer = 0;
    const char* tag = "";
};

// Turns each description into a scene object with a box collider; the bot finds obstacles through
// these and not through the list.
void Place(const std::vector<Box>& boxes) {
    for (const Box& b : boxes) {
        auto* o = engine::SceneObject::Create("obstacle");
        o->transform()->setPosition(b.centre);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->setSize(b.size);
        c->setIsTrigger(b.trigger);
        o->setLayer(b.layer);
        o->setTag(b.tag);
    }
}

// Lanes are 1.5 apart; the cat stands at the origin and runs along +z unless a case turns it.
const Vector3 kLow(1.0f, 0.5f, 0.5f), kBar(1.0f, 0.4f, 0.5f), kWall(1.0f, 2.0f, 0.5f);
// Spans heights 0 to 0.5, so it can be jumped.
Box Low(float x, float z) {
    return {{x, 0.25f, z}, kLow};
}
// Spans heights 1.0 to 1.4, leaving a gap below to slide through.
Box Bar(float x, float z) {
    return {{x, 1.2f, z}, kBar};
}
// Spans heights 0 to 2, too tall to jump and with no gap beneath, so the answer is another lane.
Box Wall(float x, float z) {
    return {{x, 1.0f, z}, kWall};
}

// A sign to slide under: its collider reaches from the ground to 1.6, on the layer the runner passes
// only when sliding.
constexpr int kSlideLayer = 15;
Box SlideSign(float x, float z) {
    return {{x, 0.8f, z}, {1.5f, 1.6f, 0.4f}, false, kSlideLayer};
}
// A pond: flat on the ground, 4 long, under the forward rays.
Box Pond(float x, float z) {
    // Here z is the near edge, not the centre as in the other helpers: Pond(0, 5) covers z 5 to 9.
    // The top is at 0.01, barely above the ground.
    return {{x, -0.1f, z + 2.0f}, {1.5f, 0.22f, 4.0f}, false, 14, "Water"};
}

// The text in what is printed on failure and is the only thing that tells the cases apart there.
struct Case {
    const char* what;
    std::vector<Box> boxes;
    bot::View view;
    Move expected;
};

TEST(RunBotDecide, AnswersWhatIsAheadInItsLaneAndBeside) {
    bot::View north;
    // Lane and position must agree: lane -1 lies at x = -1.5, one lane width left of the middle.
    bot::View leftLane = north;
    leftLane.lane = -1;
    leftLane.position = {-1.5f, 0.0f, 0.0f};
    bot::View fast = north;  // 20 units a second: a jump carries it 16.5 along
    fast.speed = 20.0f;
    bot::View falling = fast;  // coming down from a jump, past what it jumped
    falling.grounded = false;
    falling.position.y = 0.6f;
    falling.verticalSpeed = -3.0f;
    bot::View rising = falling;
    rising.verticalSpeed = 4.0f;
    // Right is -z when running along +x, so left is +z. In the case using this view, Wall(4, 0) is
    // straight ahead and Wall(4, 1.5) closes the left lane, which leaves only Right.
    bot::View east;
    east.forward = {1.0f, 0.0f, 0.0f};
    east.right = {0.0f, 0.0f, -1.0f};
    bot::View late = north;  // its move reaches the cat 2 units later than at 60 frames a second
    late.lead = 2.0f;
    // Many cases come in pairs on both sides of a threshold, so a changed tuning value shows up
    // here. At the default speed a low obstacle is jumped at 2.5 but not at 6. With a lead of 2,
    // one at 4.5 is jumped, since 4.5 - 2 = 2.5, while one at 6 is still left alone.
    const std::vector<Case> cases = {
        {"open track", {}, north, Move::None},
        {"low obstacle, close", {Low(0, 2.5f)}, north, Move::Jump},
        {"low obstacle, still far", {Low(0, 6)}, north, Move::None},
        {"overhead bar, close", {Bar(0, 2.5f)}, north, Move::Slide},
        {"bar nearer than a block behind it", {Bar(0, 2.5f), Low(0, 6)}, north, Move::Slide},
        {"wall, both sides open: left first", {Wall(0, 4)}, north, Move::Left},
        {"wall here and on the left", {Wall(0, 4), Wall(-1.5f, 4)}, north, Move::Right},
        {"wall in the left lane: no lane further left", {Wall(-1.5f, 4)}, leftLane, Move::Right},
        {"every lane walled, still far", {Wall(-1.5f, 4), Wall(0, 4), Wall(1.5f, 4)}, north, Move::None},
        {"every lane walled, close", {Wall(-1.5f, 2), Wall(0, 2), Wall(1.5f, 2)}, north, Move::Jump},
        {"left lane open ahead but blocked beside the cat", {Wall(0, 4), Wall(-1.5f, 0)}, north, Move::Right},
        {"left lane has a low obstacle", {Wall(0, 4), Low(-1.5f, 5)}, north, Move::Right},
        {"wall past the look-ahead", {Wall(0, 12)}, north, Move::None},
        {"wall behind", {Wall(0, -4)}, north, Move::None},
        {"a coin is no obstacle", {{{0, 0.5f, 3}, {0.5f, 0.5f, 0.5f}, true}}, north, Move::None},
        {"heading east, the left lane is +z", {Wall(4, 0), Wall(4, 1.5f)}, east, Move::Right},
        {"full-height sign on the slide-under layer, close", {SlideSign(0, 2.5f)}, north, Move::Slide},
        {"slide-under sign, still far", {SlideSign(0, 6)}, north, Move::None},
        {"the same sign on an ordinary layer is gone round", {Wall(0, 2.5f)}, north, Move::Left},
        {"water just ahead", {Pond(0, 0.8f)}, north, Move::Jump},
        {"water still far", {Pond(0, 5)}, north, Move::None},
        {"water in the next lane", {Pond(1.5f, 0.5f)}, north, Move::None},
        {"fast: a low obstacle is jumped early", {Low(0, 10)}, fast, Move::Jump},
        {"fast: but not from farther than the jump clears", {Low(0, 12)}, fast, Move::None},
        {"something crossing into the lane at its edge", {Low(0.7f, 2.5f)}, north, Move::Jump},
        {"in the air, a jump is not asked for", {Low(0, 2.5f)}, rising, Move::None},
        {"coming down with the next jump due: drop", {Low(0, 8)}, falling, Move::Slide},
        {"coming down onto what it jumped: no drop", {Low(0, 0.5f)}, falling, Move::None},
        {"late: water farther off is jumped now", {Pond(0, 2.5f)}, late, Move::Jump},
        {"late: a low obstacle farther off is jumped now", {Low(0, 4.5f)}, late, Move::Jump},
        {"late: a bar farther off is slid under now", {Bar(0, 4.5f)}, late, Move::Slide},
        {"late: a wall past the look-ahead is gone round now", {Wall(0, 9)}, late, Move::Left},
        {"late: but not from farther still", {Low(0, 6)}, late, Move::None},
    };
    for (const Case& c : cases) {
        // Without the reset, colliders from earlier cases would still stand in the lanes and
        // change the answer.
        engine::World::Reset();
        Place(c.boxes);
        bot::BotSettings settings;
        settings.slideUnderLayer = kSlideLayer;
        EXPECT_EQ(bot::Decide(c.view, settings), c.expected) << c.what;
    }
}

TEST(RunBot, SwipesWithATouchStrokeThenWaitsBeforeTheNextMove) {
    Place({Wall(0, 4)});
    auto* b = engine::SceneObject::Create("bot")->AddComponent<bot::RunBot>();
    // The view never changes, so the wall stays 4 ahead even after the bot has swiped. That is
    // what lets a second move follow later.
    b->source = [] { return std::optional<bot::View>(bot::View{}); };

    // The decision shows at once in lastMove(), but the touch becomes visible one frame later:
    // Began in frame 2, Moved in frame 3 and Ended in frame 4.
    test::StepFrames(1);  // looks and puts the finger down
    EXPECT_EQ(b->lastMove(), Move::Left);
    test::StepFrames(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    engine::Vector2 start = engine::Input::GetTouch(0).position;
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    test::StepFrames(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    engine::Vector2 d = engine::Input::GetTouch(0).position - start;
    // The stroke must be clearly sideways: over 100 to the left with no vertical part, so it
    // cannot pass for a jump or slide.
    EXPECT_LT(d.x, -100.0f) << "a leftward stroke";
    EXPECT_EQ(d.y, 0.0f);
    test::StepFrames(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);

    // The wall is still there, but a lane change takes time: no second move inside the cool-down.
    test::StepFrames(10);
    // Fourteen frames have run by now with one move; after ten more there must be exactly two. The
    // cool-down may therefore end anywhere from frame 15 to frame 24.
    EXPECT_EQ(b->moves(), 1);
    test::StepFrames(10);
    EXPECT_EQ(b->moves(), 2);

    // No run, no moves.
    b->source = [] { return std::optional<bot::View>(); };
    // Sixty frames is far longer than the cool-down seen above, so waiting cannot explain the
    // unchanged count.
    test::StepFrames(60);
    EXPECT_EQ(b->moves(), 2);
}

// In longer frames its stroke reaches the runner later, so it acts that much farther off.
TEST(RunBot, ActsEarlierInLongFramesByTheStrokesExtraDelay) {
    // A 1/20 s frame lasts 1/30 s longer than a 1/60 s one, and at 20 units a second the cat
    // covers about 0.67 units more in it. Summed over the frames a stroke needs, that brings the
    // obstacle at 12 within jumping range.
    for (auto [frame, expected] :
         {std::pair{1.0f / 60.0f, Move::None}, std::pair{1.0f / 20.0f, Move::Jump}}) {
        engine::World::Reset();
        Place({Low(0, 12)});  // just past where it jumps at 20 units a second
        auto* b = engine::SceneObject::Create("bot")->AddComponent<bot::RunBot>();
        b->source = [] {
            bot::View v;
            v.speed = 20.0f;
            return std::optional<bot::View>(v);
        };
        // One frame is enough, because the bot looks and decides in its first frame.
        test::StepFrames(1, frame);
        EXPECT_EQ(b->lastMove(), expected) << frame << " s frames";
    }
}

TEST(RunBot, GivesTheMoveTheTutorialWaitsForBeforeLookingAhead) {
    Place({Wall(0, 4)});
    auto* b = engine::SceneObject::Create("bot")->AddComponent<bot::RunBot>();
    bot::View v;
    // The wall alone would give Left, as in the swipe test, so a Slide can only come from the
    // asked move.
    v.asked = Move::Slide;
    b->source = [v] { return std::optional<bot::View>(v); };
    // The third frame is the one in which the finger moves, so deltaPosition holds the stroke.
    test::StepFrames(3);
    EXPECT_EQ(b->lastMove(), Move::Slide);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_LT(engine::Input::GetTouch(0).deltaPosition.y, -100.0f) << "a downward stroke";
}

}  // namespace
