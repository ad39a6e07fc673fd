/*
 * Checks how the stats split a frame's time between the parts of the engine, and when they print
 * it. A hand-moved clock stands in for real time: a behaviour and two frame hooks each advance it
 * by a fixed step, so the expected sums are exact to rounding. Each test starts the stats on that
 * clock, then runs frames that set the realtime, step the world and report the frame done.
 */
#include <gtest/gtest.h>

#include "app/Stats.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace {

using Part = engine::World::Subsystem;

// A clock the test moves by hand: each part of a frame "takes" as long as it advances it.
double g_now = 0.0;
double FakeClock() {
    return g_now;
}

class Busy : public engine::Behaviour {
public:
    void Update() override { g_now += 0.004; }
};

class StatsTest : public testing::Test {
protected:
    void SetUp() override {
        g_now = 0.0;
        engine::SceneObject::Create("busy")->AddComponent<Busy>();
        // The render pass draws the UI overlay inside it, as the renderer does.
        engine::World::AddFrameHook(
            engine::World::Phase::Render,
            [] {
                g_now += 0.002;
                // The 1 ms between the two marks goes to UI, so Render keeps 2 ms of the 3 ms its
                // hook takes.
                engine::World::Mark(Part::UI, true);
                g_now += 0.001;
                engine::World::Mark(Part::UI, false);
            },
            Part::Render);
        engine::World::AddFrameHook(
            engine::World::Phase::PostUpdate, [] { g_now += 0.0005; }, Part::Audio);
    }
    void Frame(double realtime) {
        // Realtime decides when the interval ends; the fake clock, 7.5 ms a frame, only measures
        // the parts.
        engine::Time::SetRealtime(realtime);
        engine::World::Step(1.0f / 60.0f);
        app::Stats::FrameDone();
    }
};

TEST_F(StatsTest, EachPartIsChargedItsOwnTimeOnlyWithNestedPartsTakenOut) {
    // Five seconds outlasts both frames, so no printed line clears the sums before they are
    // checked.
    app::Stats::Start(5.0, &FakeClock);
    Frame(0.1);
    Frame(0.2);
    const auto& s = app::Stats::seconds();
    EXPECT_EQ(app::Stats::frames(), 2);
    EXPECT_NEAR(s[static_cast<size_t>(Part::Logic)], 2 * 0.004, 1e-9);
    EXPECT_NEAR(s[static_cast<size_t>(Part::Render)], 2 * 0.002, 1e-9);
    EXPECT_NEAR(s[static_cast<size_t>(Part::UI)], 2 * 0.001, 1e-9);
    EXPECT_NEAR(s[static_cast<size_t>(Part::Audio)], 2 * 0.0005, 1e-9);
    // The line gives means per frame: 8 ms of logic over 2 frames reads 4.000ms.
    EXPECT_EQ(app::Stats::Line(), "stats: frames=2 logic=4.000ms render=2.000ms ui=1.000ms audio=0.500ms");
}

TEST_F(StatsTest, PrintsOnceEveryIntervalThenTheRestWhenStopped) {
    app::Stats::Start(1.0, &FakeClock);
    testing::internal::CaptureStdout();
    for (int f = 1; f <= 5; ++f) Frame(0.3 * f);  // the interval ends at the fourth frame (1.2 s)
    std::string afterInterval = testing::internal::GetCapturedStdout();
    EXPECT_EQ(afterInterval, "stats: frames=4 logic=4.000ms render=2.000ms ui=1.000ms audio=0.500ms\n");
    EXPECT_EQ(app::Stats::frames(), 1) << "a new window starts after each line";

    testing::internal::CaptureStdout();
    // Stopping prints the unfinished window, here the fifth frame alone.
    app::Stats::Stop();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "stats: frames=1 logic=4.000ms render=2.000ms ui=1.000ms audio=0.500ms\n");
    // Stopped: frames no longer reach it.
    double before = app::Stats::seconds()[0];
    Frame(2.0);
    EXPECT_EQ(app::Stats::seconds()[0], before);
    EXPECT_FALSE(app::Stats::running());
}

}  // namespace
