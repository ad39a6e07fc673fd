/*
 * Checks when routines run within a frame, how long their waits last and what stops them. MakeHost
 * gives each test a started Host with an empty log, and World::Step or StepFrames then moves time
 * on. StartRoutine runs a routine at once up to its first wait, so counts and logs already hold an
 * entry before any step. Test locals passed by reference have to outlive the steps that resume the
 * routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using test::StepFrames;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    void Update() override { log.push_back("Update"); }
    void LateUpdate() override { log.push_back("LateUpdate"); }
};

// The first step gets Start out of the way. Its Update and LateUpdate entries are then cleared, so
// a test sees only its own frames.
Host* MakeHost() {
    auto* h = SceneObject::Create("host")->AddComponent<Host>();
    World::Step(1.0f / 60.0f);  // started
    h->log.clear();
    return h;
}

TEST(RoutineTest, StartsAtOnceAndResumesBetweenUpdateAndLateUpdate) {
    Host* h = MakeHost();
    // The host is passed as a parameter, not captured. The lambda object is gone after this
    // statement, while parameters are kept in the coroutine's frame until it ends.
    h->StartRoutine([](Host* h) -> Routine {
        h->log.push_back("begin");
        co_await NextFrame();
        h->log.push_back("resumed");
    }(h));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "Update", "resumed", "LateUpdate"}));
}

TEST(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
    Host* h = MakeHost();
    h->StartRoutine([](Host* h) -> Routine {
        co_await EndOfFrame();
        h->log.push_back("eof1");
        // Asked for at the end of a frame, this waits for the end of the next one and does not
        // finish in the same frame.
        co_await EndOfFrame();
        h->log.push_back("eof2");
    }(h));
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"Update", "LateUpdate", "eof1"}));
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(h->log.back(), "eof2");
}

TEST(RoutineTest, TimedWaitsCountGameOrRealSeconds) {
    Host* h = MakeHost();
    int game = 0, real = 0;
    h->StartRoutine([](int& n) -> Routine {
        co_await Seconds(0.5f);
        n = Time::frameCount();
    }(game));
    h->StartRoutine([](int& n) -> Routine {
        co_await RealSeconds(0.5f);
        n = Time::frameCount();
    }(real));
    int start = Time::frameCount();
    Time::setTimeScale(0.5f);
    // Each frame is 0.025 s real but 0.0125 s of game time at half speed. So 0.5 s takes 20 frames
    // in real seconds and 40 in game seconds.
    StepFrames(40, 0.025f);  // 1.0 s real, 0.5 s game
    EXPECT_EQ(real - start, 20);
    EXPECT_EQ(game - start, 40);
    // The scale is global and would slow whatever runs next.
    Time::setTimeScale(1.0f);
}

TEST(RoutineTest, UntilIsCheckedEachFrame) {
    Host* h = MakeHost();
    bool flag = false, done = false;
    h->StartRoutine([](bool& f, bool& d) -> Routine {
        co_await Until([&f] { return f; });
        d = true;
    }(flag, done));
    StepFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    World::Step(1.0f / 60.0f);
    EXPECT_TRUE(done);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-begin");
    co_await NextFrame();
    log.push_back("child-end");
}

TEST(RoutineTest, NestedRoutineRunsToTheEndBeforeTheParentGoesOn) {
    Host* h = MakeHost();
    std::vector<std::string> log;
    auto handle = h->StartRoutine([](std::vector<std::string>& log) -> Routine {
        log.push_back("parent-begin");
        co_await Child(log);
        log.push_back("parent-after");
        co_await Child(log);
        log.push_back("parent-end");
    }(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    World::Step(1.0f / 60.0f);
    // The child's end, the parent's next line and the second child's start all fall in one step:
    // going into or out of a nested routine costs no frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-after",
                                             "child-begin"}));
    EXPECT_TRUE(handle.running());
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(log.back(), "parent-end");
    EXPECT_FALSE(handle.running());
}

// Never ends by itself. It counts once on starting and once per step, so n is the number of steps
// plus one until something stops it.
Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

TEST(RoutineTest, StopsOnDeactivationAndDestroyButNotOnDisable) {
    Host* h = MakeHost();
    int a = 0;
    h->StartRoutine(Counter(a));
    h->setEnabled(false);
    StepFrames(2);
    EXPECT_EQ(a, 3) << "disabling the behaviour leaves its routines running";
    h->sceneObject()->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(a, 3);
    h->sceneObject()->SetActive(true);
    h->setEnabled(true);

    int b = 0;
    auto handle = h->StartRoutine(Counter(b));
    Destroy(h->sceneObject());
    StepFrames(3);
    // One from the start and one from the first step, at whose end the object goes. The other two
    // steps add nothing.
    EXPECT_EQ(b, 2) << "runs through the frame of the destroy, then stops";
    EXPECT_FALSE(handle.running());
}

TEST(RoutineTest, StopByHandleAndStopAll) {
    Host* h = MakeHost();
    int a = 0, b = 0;
    auto ha = h->StartRoutine(Counter(a));
    h->StartRoutine(Counter(b));
    h->StopRoutine(ha);
    StepFrames(2);
    // Stopped before any step, a keeps the one count from its start, while b reaches 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    h->StopAllRoutines();
    StepFrames(2);
    EXPECT_EQ(b, 3);
}

TEST(RoutineTest, RoutineMayStopItselfAndThrowWithoutBreakingTheFrame) {
    Host* h = MakeHost();
    RoutineHandle self;
    int after = 0;
    self = h->StartRoutine([](Host* h, RoutineHandle& self, int& after) -> Routine {
        // This wait is needed before self is used: the routine starts running inside StartRoutine,
        // before the returned handle has been assigned to self.
        co_await NextFrame();
        h->StopRoutine(self);
        co_await NextFrame();
        ++after;
    }(h, self, after));
    h->StartRoutine([]() -> Routine {
        co_await NextFrame();
        // The exception must end only this routine; the frames still reach LateUpdate.
        throw std::runtime_error("boom");
    }());
    StepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(h->log.back(), "LateUpdate");
}

TEST(RoutineTest, InactiveObjectCannotStartARoutine) {
    Host* h = MakeHost();
    h->sceneObject()->SetActive(false);
    int n = 0;
    auto handle = h->StartRoutine(Counter(n));
    EXPECT_FALSE(handle.running());
    // Not even the part before the first wait has run, otherwise n would be 1.
    EXPECT_EQ(n, 0);
}

}  // namespace
