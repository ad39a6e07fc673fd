/*
 * Drives simulated touches through frame steps and checks which swipe, tap and double-tap events
 * an InputManager raises. The fixture subscribes to the three events and appends a word for each
 * to one shared list, so a test can check both what fired and in which order. Touch calls
 * alternate with frame steps, and the list is read only after a step has let the manager see the
 * new touch state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "run/input/InputManager.h"
#include "tests/support/TestSupport.h"

using engine::Input;
using engine::Vector2;
using Dir = Swipe::SwipeDirection;

namespace {

class InputManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(640, 960);
        auto* camObj = engine::SceneObject::Create("Main Camera");
        camObj->setTag("MainCamera");
        // The 45 degree view and the 960 pixel screen height are repeated in ThresholdPixels;
        // changing one side alone puts the swipe distances of the tests off.
        camObj->AddComponent<engine::Camera>()->fieldOfView = 45.0f;
        hub = engine::SceneObject::Create("Input")->AddComponent<InputManager>();
        hub->TouchSwipe.Subscribe([this](InputManager* s, Dir d) {
            EXPECT_EQ(s, hub);
            events.push_back(std::string("swipe ") + Name(d));
        });
        hub->TouchTap.Subscribe([this](InputManager*, const engine::Touch&) { events.push_back("tap"); });
        hub->TouchDoubleTap.Subscribe(
            [this](InputManager*, const engine::Touch&) { events.push_back("double"); });
        // Game time well past the first double-tap window.
        test::StepFrames(60);
    }
    static const char* Name(Dir d) {
        switch (d) {
            case Dir::Up:
                return "up";
            case Dir::Down:
                return "down";
            case Dir::Left:
                return "left";
            case Dir::Right:
                return "right";
            default:
                return "none";
        }
    }
    // Threshold in pixels: 0.08 world units at depth 2 with a 45° view.
    static float ThresholdPixels() {
        // At depth 2 the view is 2 * 2 * tan(22.5°), about 1.657 world units high, and fills 960
        // pixels, so 0.08 units come to about 46.4 pixels.
        return 960.0f * 0.08f / (4.0f * std::tan(22.5f * engine::math::kDeg2Rad));
    }

    // Puts the finger down, moves it in equal parts and lifts it, with one frame after each call.
    // With moveFrames 0 the loop is skipped, and the division by moveFrames with it, which is how
    // Tap gets a touch that never moves.
    void Stroke(Vector2 from, Vector2 to, int moveFrames = 2) {
        Input::TouchDown(0, from);
        test::StepFrames(1);
        for (int i = 1; i <= moveFrames; ++i) {
            Input::TouchMove(0,
                             from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
            test::StepFrames(1);
        }
        Input::TouchUp(0, to);
        test::StepFrames(1);
    }
    void Tap() { Stroke({320, 480}, {320, 480}, 0); }

    InputManager* hub = nullptr;
    std::vector<std::string> events;
};

// The larger component decides. On a tie the vertical one wins, so (40, 40) is Up and (-40, -40)
// is Down, and a zero vector has no direction.
TEST_F(InputManagerTest, DirectionOfAStrokeTable) {
    struct Case {
        engine::Vector3 d;
        Dir want;
    } cases[] = {
        {{0, 50, 0}, Dir::Up},      {{0, -50, 0}, Dir::Down}, {{-50, 10, 0}, Dir::Left},
        {{50, -10, 0}, Dir::Right}, {{40, 40, 0}, Dir::Up},   {{-40, -40, 0}, Dir::Down},
        {{0, 0, 0}, Dir::None},
    };
    for (const Case& c : cases) EXPECT_EQ(SwipeController::DirectionOf(c.d), c.want) << c.d.x << "," << c.d.y;
}

TEST_F(InputManagerTest, AStrokePastTheThresholdIsOneSwipeReportedWhileTheFingerMoves) {
    const float t = ThresholdPixels();
    Input::TouchDown(0, {320, 480});
    test::StepFrames(1);
    Input::TouchMove(0, {320, 480 + t * 0.9f});
    test::StepFrames(1);
    EXPECT_TRUE(events.empty()) << "below 0.08 world units";
    Input::TouchMove(0, {320, 480 + t * 1.1f});
    test::StepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"swipe up"});
    // Moving on to three times the threshold, about 139 pixels, must not report again: one touch
    // gives at most one swipe, and a touch that swiped is no tap when lifted.
    Input::TouchMove(0, {320, 480 + t * 3.0f});
    test::StepFrames(1);
    Input::TouchUp(0, {320, 480 + t * 3.0f});
    test::StepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"swipe up"}) << "no second swipe and no tap after lifting";
}

TEST_F(InputManagerTest, TapsAndDoubleTapsByGameTime) {
    Tap();
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
    test::StepFrames(5);
    Tap();
    // The second tap raises the plain tap event first and the double tap after it.
    EXPECT_EQ(events, (std::vector<std::string>{"tap", "tap", "double"}));
    // No frames pass between these taps beyond those of Tap itself. The double tap did not restart
    // the count, so the next quick tap pairs with the one before it.
    Tap();
    EXPECT_EQ(events.back(), "double") << "a third quick tap is a double tap again";
    events.clear();
    test::StepFrames(30);
    Tap();
    EXPECT_EQ(events, std::vector<std::string>{"tap"}) << "0.3 s or more apart";
}

TEST_F(InputManagerTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    Input::TouchDown(0, {320, 480});
    test::StepFrames(1);
    Input::TouchDown(1, {100, 100});
    test::StepFrames(1);
    // A move of 500 pixels would be far past the swipe threshold if this finger counted.
    Input::TouchMove(1, {100, 600});
    test::StepFrames(2);
    EXPECT_TRUE(events.empty()) << "only the first touch counts";
    Input::TouchUp(1, {100, 600});
    Input::TouchUp(0, {320, 480});
    test::StepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
}

TEST_F(InputManagerTest, TheFirstTapOfTheSceneAlreadyCountsAsADoubleTap) {
    engine::World::Reset();
    engine::Screen::SetSize(640, 960);
    auto* camObj = engine::SceneObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->AddComponent<engine::Camera>()->fieldOfView = 45.0f;
    // Game time starts over and the 60 frames of SetUp are not repeated, so this first tap falls
    // inside the window that SetUp steps past.
    engine::Time::Reset();
    auto* fresh = engine::SceneObject::Create("Input")->AddComponent<InputManager>();
    int doubles = 0;
    fresh->TouchDoubleTap.Subscribe([&](InputManager*, const engine::Touch&) { ++doubles; });
    Input::TouchDown(0, {320, 480});
    test::StepFrames(1);
    Input::TouchUp(0, {320, 480});
    test::StepFrames(1);
    EXPECT_EQ(doubles, 1);
}

TEST_F(InputManagerTest, UnsubscribedHandlersAreNotCalledAndTheQueueReportsEmpty) {
    int calls = 0;
    int id = hub->TouchTap.Subscribe([&](InputManager*, const engine::Touch&) { ++calls; });
    hub->TouchTap.Unsubscribe(id);
    Tap();
    // The fixture's own tap handler is still subscribed; only the handler removed by its id must
    // stay silent.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hub->GetSwipeData(), Dir::None);
    EXPECT_EQ(hub->SwipeDataAvailable(), 0);
    EXPECT_FALSE(hub->HasDoubleTapped());
    EXPECT_EQ(InputManager::Instance.get(), hub);
}

}  // namespace
