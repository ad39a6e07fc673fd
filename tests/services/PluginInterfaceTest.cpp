#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/VideoAds.h"
#include "engine/resources/Resources.h"
#include "services/AdmoraAds.h"
#include "services/NativeManager.h"
#include "services/PluginInterface.h"
#include "services/QVHouseAdManager.h"
#include "services/VendraAdsManager.h"
#include "services/VideoRewardHelper.h"
#include "tests/support/TestSupport.h"

namespace {

// A resources folder holding only the key file given.
class KeyFile {
public:
    // The unnamed stream is destroyed at the end of its statement, so the file is written and
    // closed before the resources path moves to it. Callers must also call PluginInterface::Reset,
    // because keys parsed earlier would otherwise still be used.
    explicit KeyFile(const std::string& json) {
        std::ofstream(dir.File("Keys.json")) << json;
        engine::Application::setResourcesPath(dir.path());
        engine::Resources::Reset();
    }
    // The shipped folder is put back here, while the temporary one still exists; the dir member is
    // destroyed only after this body has run.
    ~KeyFile() {
        engine::Application::setResourcesPath(GAME_RESOURCES_DIR);
        engine::Resources::Reset();
    }

private:
    test::TempDir dir;
};

TEST(PluginInterfaceTest, KeysAreReadByPathFromTheShippedFileOnce) {
    EXPECT_EQ(PluginInterface::GetPackageName(), "com.catrunner.game");
    EXPECT_TRUE(PluginInterface::GetKey("VendraAds/AndroidKey").has_value());
    // Two lookups with different paths have been made by now, yet the file was loaded once.
    EXPECT_EQ(PluginInterface::KeyLoadCount(), 1);
}

TEST(PluginInterfaceTest, MissingMembersAndBrokenFilesGiveNoValue) {
    struct Case {
        const char* file;
        const char* path;
    };
    // The four rows are an absent top-level member, a text where the path expects an object, JSON
    // cut off in the middle, and an array at the root. Each must give an empty optional rather
    // than throw.
    for (const Case& c :
         {Case{R"({"BaseLibrary":{"AndroidPackage":"x"}})", "HouseAds/AndroidLink"},
          Case{R"({"HouseAds":"flat"})", "HouseAds/AndroidLink"},
          Case{R"({"HouseAds":{)", "HouseAds/AndroidLink"}, Case{R"([1,2])", "BaseLibrary"}}) {
        KeyFile keys(c.file);
        PluginInterface::Reset();
        engine::LogCapture log;
        EXPECT_FALSE(PluginInterface::GetKey(c.path).has_value()) << c.file;
    }
}

TEST(PluginInterfaceTest, ArraysAreReadByPathAndAnythingElseIsNone) {
    KeyFile keys(R"({"HouseAds": {"Links": ["a", "b"], "AndroidLink": "x"}, "Empty": []})");
    PluginInterface::Reset();
    auto links = PluginInterface::GetArray("HouseAds/Links");
    ASSERT_TRUE(links.has_value());
    EXPECT_EQ(*links, nlohmann::json::array({"a", "b"}));
    // The fallback is an object so that a missing result cannot pass for the empty array that is
    // expected: an array that is present but empty still counts as a value.
    EXPECT_EQ(PluginInterface::GetArray("Empty").value_or(nlohmann::json::object()), nlohmann::json::array());
    EXPECT_FALSE(PluginInterface::GetArray("HouseAds/AndroidLink").has_value()) << "a text is no array";
    EXPECT_FALSE(PluginInterface::GetArray("HouseAds/Missing").has_value());
    EXPECT_FALSE(PluginInterface::GetArray("HouseAds").has_value());
    EXPECT_EQ(PluginInterface::KeyLoadCount(), 1) << "one parse for every lookup";
}

TEST(PluginInterfaceTest, EveryServiceLivesOnItsOwnNamedObjectAcrossSceneLoads) {
    engine::World::RegisterScene("other", [](engine::Scene&) {});
    auto* ads = PluginInterface::AdmoraAdsInstance();
    auto* houseAds = PluginInterface::HouseAdInstance();
    auto* videos = PluginInterface::VendraAdsInstance();
    auto* native = PluginInterface::NativeInstance();
    EXPECT_EQ(ads->sceneObject()->name(), "AdmoraAdManager");
    EXPECT_EQ(houseAds->sceneObject()->name(), "QVHouseAdManager");
    EXPECT_EQ(videos->sceneObject()->name(), "QVVendraManager");
    EXPECT_EQ(native->sceneObject()->name(), "QVNativeManager");
    EXPECT_FALSE(native->hasRated);
    // The new scene builds nothing, so equal pointers afterwards mean that the same objects
    // survived, not that new ones were made.
    engine::World::LoadScene("other");
    test::StepFrames(2);
    EXPECT_EQ(PluginInterface::AdmoraAdsInstance(), ads);
    EXPECT_EQ(PluginInterface::HouseAdInstance(), houseAds);
    EXPECT_EQ(PluginInterface::VendraAdsInstance(), videos);
    EXPECT_EQ(PluginInterface::NativeInstance(), native);
    EXPECT_TRUE(ads->sceneObject()->scene()->isPersistent());
}

TEST(VendraAdsManagerTest, TheServiceIsInitialisedOnceHoweverOftenTheManagerIsReached) {
    auto* videos = PluginInterface::VendraAdsInstance();
    PluginInterface::VendraAdsInstance();
    videos->Create();
    const auto& calls = engine::VideoAds::StandIn().initializeCalls();
    // The manager was reached three times, twice through the accessor and once through Create, and
    // the service saw one call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], PluginInterface::GetKey("VendraAds/AndroidKey").value());
}

TEST(VendraAdsManagerTest, TheGameIdSettingReplacesTheKeyFile) {
    // Set before the first access, because that access already initialises the service with
    // whichever id it finds.
    engine::Settings::Set(PluginInterface::VendraAdsManager::GameIdSetting, "5550123");
    PluginInterface::VendraAdsInstance();
    EXPECT_EQ(engine::VideoAds::StandIn().initializeCalls(), std::vector<std::string>{"5550123"});
}

TEST(VendraAdsManagerTest, EachShowResultRaisesWatchedOnceTrueOnlyForAFinishedVideo) {
    auto* videos = PluginInterface::VendraAdsInstance();
    std::vector<bool> results;
    int shown = 0;
    PluginInterface::VendraAdsManager::OnVideoWatched.Add([&](bool played) { results.push_back(played); });
    PluginInterface::VendraAdsManager::OnVideoShown.Add([&] { ++shown; });
    test::StepFrames(2);
    ASSERT_TRUE(videos->VideoAvailable());
    for (auto result :
         {engine::ShowResult::Finished, engine::ShowResult::Skipped, engine::ShowResult::Failed}) {
        // The result has to be chosen before ShowVideo, and the frames after it let the handlers
        // run before the next result is set.
        engine::VideoAds::StandIn().SetNextResult(result);
        videos->ShowVideo(RewardType::Gems);
        test::StepFrames(3);
    }
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::Gems);
    // OnVideoShown is raised for each of the three videos whatever the outcome, unlike the flag
    // passed to OnVideoWatched.
    EXPECT_EQ(shown, 3);
}

TEST(AdmoraAdsTest, NothingShowsBeforeTheServiceHasStarted) {
    auto* ads = PluginInterface::AdmoraAdsInstance();
    EXPECT_FALSE(PluginInterface::AdmoraAds::AdsCreated);
    // Zero is the height reported while there is no banner to measure, so a layout can read it
    // before start-up.
    EXPECT_EQ(ads->GetBannerHeight(), 0.0f);
    ads->ShowBanner(engine::AdPosition::Top);
    ads->Create();
    test::StepFrames(5);
    EXPECT_TRUE(PluginInterface::AdmoraAds::AdsCreated);
    EXPECT_FALSE(ads->isBannerShowing);  // the early request is not remembered
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());
}

TEST(AdmoraAdsTest, ABannerShowCompletesAtTheEndOfTheFrameAndHideCancelsIt) {
    auto* ads = PluginInterface::AdmoraAdsInstance();
    ads->Create();
    test::StepFrames(5);
    EXPECT_GT(ads->GetBannerHeight(), 0.0f);
    EXPECT_GT(ads->GetBannerWidth(), 0.0f);

    ads->ShowBanner(engine::AdPosition::Top);
    ads->HideBanner();  // before the end of the frame: the show never happens
    test::StepFrames(2);
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());

    ads->ShowBanner(engine::AdPosition::Top);
    // The show is still pending here; the flag turns true only after the next frame. Hiding
    // further down needs no frame and takes effect at once.
    EXPECT_FALSE(ads->isBannerShowing);
    test::StepFrames(1);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(engine::DisplayAds::StandIn().bannerVisible());
    ads->HideBanner();
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(engine::DisplayAds::StandIn().bannerVisible());
}

}  // namespace
