/*
 * Drives banners, interstitials and start-up of the DisplayAds service through its scriptable
 * StandIn object. Requests return at once and their outcomes arrive on a later frame, so the tests
 * step frames between a call and the check on its events. A Journal notes each event with its
 * frame number, which makes both order and timing testable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/DisplayAds.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Records every event of one advert as "<event>@<frame>".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s + "@" + std::to_string(Time::frameCount())); }
    // The handlers keep a pointer to this journal, so it must outlive the advert that calls them.
    // The tests declare it before the advert, which is then destroyed first.
    void Attach(AdEvents& e) {
        e.onLoaded = [this] { Add("Loaded"); };
        e.onFailedToLoad = [this](const std::string& m) { Add("Failed:" + m); };
        e.onOpened = [this] { Add("Opened"); };
        e.onClosed = [this] { Add("Closed"); };
        e.onLeavingApplication = [this] { Add("Leaving"); };
    }
};

AdRequest Npa(const char* value) {
    return AdRequest{{{"npa", value}}, {}};
}

TEST(DisplayAdsTest, InitialisationCompletesOnALaterFrameChosenByTheTest) {
    auto& ads = DisplayAds::StandIn();
    int doneAt = -1;
    // The frame is set before Initialize is called. Five frames are stepped though four are
    // enough, so the recorded number, not the end of the stepping, shows when the callback ran.
    ads.FireAt(Time::frameCount() + 4);
    DisplayAds::Get().Initialize([&] { doneAt = Time::frameCount(); });
    int asked = Time::frameCount();
    EXPECT_EQ(doneAt, -1);
    test::StepFrames(5);
    EXPECT_EQ(doneAt, asked + 4);
    EXPECT_EQ(ads.initializeCalls(), 1);
}

TEST(DisplayAdsTest, BannerShowsOnceLoadedUnlessHidden) {
    auto& ads = DisplayAds::StandIn();
    // Fixes the sizes below: a 640 wide screen gives a banner 100 high, and at the bottom its top
    // edge is at 960 - 100 = 860.
    Screen::SetSize(640, 960);
    Journal j;
    auto banner = DisplayAds::Get().CreateBanner("unit/banner", AdPosition::Bottom);
    j.Attach(banner->events);
    banner->Load(Npa("1"));
    // Hidden while the load is still under way. Loaded must still be reported one frame later, but
    // the banner must not appear by itself.
    banner->Hide();  // straight after the load, as the game does
    int f = Time::frameCount();
    test::StepFrames(1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"Loaded@" + std::to_string(f + 1)}));
    EXPECT_FALSE(ads.bannerVisible());

    banner->SetPosition(AdPosition::Top);
    banner->Show();
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_FLOAT_EQ(banner->heightInPixels(), 100.0f);  // 640 * 50 / 320
    EXPECT_FLOAT_EQ(banner->widthInPixels(), 640.0f);
    Rect r = ads.bannerRect();
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.height, 100.0f);

    auto overlays = ServiceOverlays::Visible();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].kind, ServiceOverlay::Kind::Banner);
    EXPECT_NE(overlays[0].text.find("npa=1"), std::string::npos);

    banner->SetPosition(AdPosition::Bottom);
    EXPECT_FLOAT_EQ(ads.bannerRect().y, 860.0f);
    // Showing and moving the banner must not have asked for a second advert.
    EXPECT_EQ(ads.loadRequests().size(), 1u);
    EXPECT_EQ(ads.loadRequests()[0].extras.at("npa"), "1");
}

TEST(DisplayAdsTest, ScriptedLoadFailureNeverShowsTheBanner) {
    auto& ads = DisplayAds::StandIn();
    // Set before Load so that this load fails. Show is called while the result is still open, and
    // that wish must not bring up a banner afterwards.
    ads.SetNextLoadResult(false, "No fill");
    Journal j;
    auto banner = DisplayAds::Get().CreateBanner("unit/banner", AdPosition::Bottom);
    j.Attach(banner->events);
    banner->Load(Npa("0"));
    banner->Show();
    test::StepFrames(2);
    ASSERT_EQ(j.lines.size(), 1u);
    // Checks just the beginning, as the frame number follows the @ sign.
    EXPECT_EQ(j.lines[0].rfind("Failed:No fill@", 0), 0u);
    EXPECT_FALSE(ads.bannerVisible());
}

TEST(DisplayAdsTest, InterstitialCyclesLoadedOpenedClosed) {
    auto& ads = DisplayAds::StandIn();
    Journal j;
    auto inter = DisplayAds::Get().CreateInterstitial("unit/inter");
    j.Attach(inter->events);
    inter->Load(Npa("1"));
    EXPECT_FALSE(inter->isLoaded());
    test::StepFrames(1);
    ASSERT_TRUE(inter->isLoaded());

    inter->Show();
    // Show uses up the loaded advert at once, although it appears a frame later. The journal's
    // three lines at the end confirm that the second Show opened nothing more.
    EXPECT_FALSE(inter->isLoaded());  // a second show in the same frame does nothing
    inter->Show();
    test::StepFrames(1);
    EXPECT_TRUE(ads.interstitialShowing());
    auto overlays = ServiceOverlays::Visible();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].kind, ServiceOverlay::Kind::Interstitial);

    // The overlay goes away at once; one more frame is stepped before the Closed event is looked
    // for.
    ServiceOverlays::Press(ServiceOverlay::Kind::Interstitial, "Close");
    EXPECT_FALSE(ads.interstitialShowing());
    test::StepFrames(1);
    ASSERT_EQ(j.lines.size(), 3u);
    EXPECT_EQ(j.lines[0].substr(0, 7), "Loaded@");
    EXPECT_EQ(j.lines[1].substr(0, 7), "Opened@");
    EXPECT_EQ(j.lines[2].substr(0, 7), "Closed@");
    // With nothing on screen there is nothing to close, and the call says so.
    EXPECT_FALSE(ads.CloseInterstitial());
}

TEST(DisplayAdsTest, DestroyedAdvertGetsNoFurtherEvents) {
    Journal j;
    auto inter = DisplayAds::Get().CreateInterstitial("unit/inter");
    j.Attach(inter->events);
    inter->Load(Npa("1"));
    test::StepFrames(1);
    inter->Show();  // Opened is on its way
    // Destroy comes between Show and the frame that would deliver Opened, so the waiting event
    // must be dropped along with the advert.
    inter->Destroy();
    test::StepFrames(2);
    EXPECT_EQ(j.lines.size(), 1u);  // only Loaded
    EXPECT_FALSE(DisplayAds::StandIn().interstitialShowing());
}

}  // namespace
