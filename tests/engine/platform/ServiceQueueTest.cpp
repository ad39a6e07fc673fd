#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/Services.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST_RESET_HOOK(ResetServices) {
    ResetServiceStandIns();
}

TEST(ServiceQueueTest, RunsCallbacksAtTheirFrameInPostOrder) {
    std::vector<std::string> seen;
    int now = Time::frameCount();
    ServiceQueue::PostAt(now + 2, [&] { seen.push_back("b@" + std::to_string(Time::frameCount())); });
    ServiceQueue::PostAt(now + 1, [&] {
        seen.push_back("a@" + std::to_string(Time::frameCount()));
        // Posted while draining for this very frame: runs in the next pass, first as the most overdue.
        ServiceQueue::PostAt(Time::frameCount(),
                             [&] { seen.push_back("c@" + std::to_string(Time::frameCount())); });
    });
    ServiceQueue::PostAt(now + 2, [&] { seen.push_back("d@" + std::to_string(Time::frameCount())); });
    EXPECT_TRUE(seen.empty());

    test::StepFrames(3);
    auto at = [&](int offset) { return std::to_string(now + offset); };
    EXPECT_EQ(seen, (std::vector<std::string>{"a@" + at(1), "c@" + at(2), "b@" + at(2), "d@" + at(2)}));
}

TEST(ServiceQueueTest, DropsCallbacksWhoseOwnerIsGone) {
    int runs = 0;
    auto owner = std::make_shared<int>(0);
    ServiceQueue::PostAt(
        Time::frameCount() + 1, [&] { ++runs; }, owner);
    owner.reset();
    ServiceQueue::PostAt(Time::frameCount() + 1, [&] { runs += 10; });
    test::StepFrames(2);
    EXPECT_EQ(runs, 10);
    EXPECT_EQ(ServiceQueue::Pending(), 0u);
}

TEST(ServiceQueueTest, PresenterSeesVisibleOverlaysEveryFrame) {
    int calls = 0;
    ServiceOverlays::SetPresenter([&](const std::vector<ServiceOverlay>&) { ++calls; });
    test::StepFrames(3);
    EXPECT_EQ(calls, 3);
}

}  // namespace
