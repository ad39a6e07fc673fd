#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/VideoAds.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

struct Viewer {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s + "@" + std::to_string(Time::frameCount())); }
    // The callback holds a pointer to this Viewer, which must outlive the video.
    std::function<void(ShowResult)> Result() {
        return [this](ShowResult r) { Add(ShowResultName(r)); };
    }
};

void Ready() {
    VideoAds::Get().Initialize("game-1");
    test::StepFrames(1);
}

TEST(VideoAdsTest, InitialiseIsIdempotentAndReadyOnTheNextFrame) {
    auto& v = VideoAds::StandIn();
    v.Initialize("game-1");
    v.Initialize("game-1");
    EXPECT_TRUE(v.isInitialized());
    EXPECT_FALSE(v.IsReady("rewardedVideo"));
    test::StepFrames(1);
    EXPECT_TRUE(v.IsReady("rewardedVideo"));
    // Both calls are recorded, though the second leaves the state as it was.
    EXPECT_EQ(v.initializeCalls(), (std::vector<std::string>{"game-1", "game-1"}));
}

TEST(VideoAdsTest, ScriptedResultArrivesOnceAtTheChosenFrameAfterTheStartNotice) {
    auto& v = VideoAds::StandIn();
    Ready();
    Viewer viewer;
    v.onVideoStarted = [&](const std::string& p) { viewer.Add("Started:" + p); };
    int f = Time::frameCount();
    v.SetNextResult(ShowResult::Skipped);
    v.FireAt(f + 3);
    VideoAds::Get().Show("rewardedVideo", viewer.Result());
    // While one video is on, no other can be started.
    EXPECT_FALSE(v.IsReady("rewardedVideo"));
    test::StepFrames(400);  // well past the countdown: the script wins, one result only
    // With f at 10, the start notice comes on frame 11 and the result on 13.
    EXPECT_EQ(viewer.lines, (std::vector<std::string>{"Started:rewardedVideo@" + std::to_string(f + 1),
                                                      "Skipped@" + std::to_string(f + 3)}));
    EXPECT_TRUE(v.IsReady("rewardedVideo"));
}

TEST(VideoAdsTest, ViewerSkipsOrWatchesTheCountdown) {
    auto& v = VideoAds::StandIn();
    Ready();
    Viewer viewer;
    VideoAds::Get().Show("rewardedVideo", viewer.Result());
    test::StepFrames(1);
    auto overlays = ServiceOverlays::Visible();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].kind, ServiceOverlay::Kind::Video);
    EXPECT_EQ(overlays[0].buttons, (std::vector<std::string>{"Skip"}));
    ServiceOverlays::Press(ServiceOverlay::Kind::Video, "Skip");
    test::StepFrames(1);
    ASSERT_EQ(viewer.lines.size(), 1u);
    // Only the first eight characters are compared, which leaves out the frame number.
    EXPECT_EQ(viewer.lines[0].substr(0, 8), "Skipped@");

    viewer.lines.clear();
    v.SetVideoSeconds(1.0f);
    VideoAds::Get().Show("rewardedVideo", viewer.Result());
    // One second is 60 frames at 60 a second: after 30 the video still runs, and after 40 more it
    // is over.
    test::StepFrames(30);
    EXPECT_TRUE(viewer.lines.empty());
    EXPECT_TRUE(v.showing());
    test::StepFrames(40);
    ASSERT_EQ(viewer.lines.size(), 1u);
    EXPECT_EQ(viewer.lines[0].substr(0, 9), "Finished@");
    EXPECT_TRUE(ServiceOverlays::Visible().empty());
}

// Ready is left out on purpose; even this failure arrives through the callback a frame later, not
// during the call.
TEST(VideoAdsTest, ShowWhileNotReadyFailsOnTheNextFrame) {
    Viewer viewer;
    VideoAds::Get().Show("rewardedVideo", viewer.Result());
    EXPECT_TRUE(viewer.lines.empty());
    test::StepFrames(1);
    ASSERT_EQ(viewer.lines.size(), 1u);
    EXPECT_EQ(viewer.lines[0].substr(0, 7), "Failed@");
}

TEST(VideoAdsTest, RecordsConsentMetaData) {
    auto& v = VideoAds::StandIn();
    VideoAds::Get().SetMetaData("gdpr", "consent", "false");
    VideoAds::Get().SetMetaData("gdpr", "consent", "true");
    // Category and key are joined with a dot, and the later value replaces the earlier.
    EXPECT_EQ(v.metaData().at("gdpr.consent"), "true");
}

}  // namespace
