// Native services: the rating flag, the installed-package test, the time helper and
// the mapping of store links to the store's https page.
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "services/NativeManager.h"
#include "services/StoreLinks.h"
#include "services/VendraAdsManager.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(NativeManagerTest, TheNativeObjectIsTheDeviceVariantAndRatingOpensNothingWithoutTheDeviceSide) {
    // With recording on, the list of opened URLs is the evidence for whether anything was opened.
    engine::Application::setRecordOpenedURLs(true);
    const size_t opened = engine::Application::openedURLs().size();
    // The capture has to start before the instance is first asked for, or the line logged on
    // waking would be missed.
    engine::LogCapture log;
    auto* native = PluginInterface::NativeInstance();
    auto* device = dynamic_cast<PluginInterface::NativeManagerAndroid*>(native);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(log.Contains("QV game services awake"));
    EXPECT_FALSE(native->hasRated);
    native->OpenStoreToRate();
    native->OpenStoreToApp("market://details?id=com.other.game");
    // The flag is set although the number of opened URLs stays the same, so it records that rating
    // was asked for and not that a page was shown.
    EXPECT_TRUE(native->hasRated);
    EXPECT_TRUE(log.Contains("RATED"));
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);
}

TEST(NativeManagerTest, AnInstalledPackageNeedsAnIdTheDeviceAndALauncherEntry) {
    auto& bridge = engine::NativeBridge::StandIn();
    bridge.SetInstalled("com.other.game", true);
    using Check = PluginInterface::OXCheckInstalledPackages;
    EXPECT_TRUE(Check::CheckInstalledPackage("com.other.game"));
    EXPECT_FALSE(Check::CheckInstalledPackage("com.not.there"));
    EXPECT_FALSE(Check::CheckInstalledPackage(""));
    // The package is still marked as installed and only the device side is gone. A false answer
    // can therefore mean either that the package is absent or that it could not be looked up.
    bridge.SetUnavailable(true);
    EXPECT_FALSE(Check::CheckInstalledPackage("com.other.game"));
}

TEST(NativeManagerTest, GetTimeCountsSecondsSinceTheEpochInUtc) {
    using Clock = std::chrono::system_clock;
    EXPECT_DOUBLE_EQ(PluginInterface::NativeManagerAndroid::GetTime(Clock::time_point{}), 0.0);
    // The half second checks that the fraction is kept. It is a power of two, so 1700000000.5 has
    // an exact double value and the comparison is not blurred by rounding.
    const auto when = Clock::time_point{std::chrono::seconds(1700000000) + std::chrono::milliseconds(500)};
    EXPECT_DOUBLE_EQ(PluginInterface::NativeManagerAndroid::GetTime(when), 1700000000.5);
}

TEST(StoreLinksTest, StoreLinksBecomeTheHttpsPageOfAWellFormedPackageOnAPlainHost) {
    engine::Settings::Set(StoreLinks::StoreHostSetting, "store.test");
    struct Case {
        const char* link;
        const char* url;  // "" when nothing may open
    };
    // Both a market link and a bare package name are accepted. Among the refused names, game has
    // no dot, com..game has an empty part and com.1game has a part that begins with a digit. A
    // link with an added referrer is refused whole; the extra part is not cut off.
    for (const Case& c : {
             Case{"market://details?id=com.other.game",
                  "https://store.test/store/apps/details?id=com.other.game"},
             Case{"com.Other_Studio.game2",
                  "https://store.test/store/apps/details?id=com.Other_Studio.game2"},
             Case{"market://details?id=com.other.game&referrer=x", ""},
             Case{"market://details?id=com.other game", ""},
             Case{"market://details?id=../../etc", ""},
             Case{"market://details?id=game", ""},
             Case{"market://details?id=com..game", ""},
             Case{"market://details?id=com.1game", ""},
             Case{"javascript:alert(1)", ""},
             Case{"", ""},
         }) {
        // No result becomes an empty string here, which is how the table marks a link that must
        // not open.
        auto url = StoreLinks::StorePageUrl(c.link);
        EXPECT_EQ(url.value_or(""), c.url) << c.link;
    }
    // The host is a setting, but it ends up in a link: nothing but a host (and a port) is taken.
    for (const char* host : {"store.test/evil?x=", "store.test@other", "", "-x", "store.test:80a"}) {
        // The package is of the accepted form, so a refusal can only come from the host. In the
        // last case the port contains a letter.
        engine::Settings::Set(StoreLinks::StoreHostSetting, host);
        EXPECT_FALSE(StoreLinks::StorePageUrl("com.other.game").has_value()) << host;
    }
    // A host with a purely numeric port is accepted and kept in the link. The space in the
    // developer's name is written as a plus sign.
    engine::Settings::Set(StoreLinks::StoreHostSetting, "127.0.0.1:8443");
    EXPECT_EQ(StoreLinks::DeveloperPageUrl("Ostrel Games").value_or(""),
              "https://127.0.0.1:8443/store/apps/developer?id=Ostrel+Games");

    // What opens is what a window opens: the https page, never the store app's own scheme.
    engine::Application::setRecordOpenedURLs(true);
    engine::LogCapture log;
    EXPECT_TRUE(StoreLinks::Open("market://details?id=com.other.game"));
    EXPECT_EQ(engine::Application::openedURLs().back(),
              "https://127.0.0.1:8443/store/apps/details?id=com.other.game");
    const size_t opened = engine::Application::openedURLs().size();
    // The two refusals happen in different places. The bad package name is stopped by StoreLinks,
    // while the well-formed market link goes straight to the application, which turns it down for
    // its scheme. Each leaves its own line in the log, checked below.
    EXPECT_FALSE(StoreLinks::Open("market://details?id=bad id"));
    EXPECT_FALSE(engine::Application::OpenURL("market://details?id=com.other.game"));
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);
    EXPECT_TRUE(log.Contains("StoreLinks: "));
    EXPECT_TRUE(log.Contains("Application: not opening a URL of an unknown scheme"));
}

TEST(VendraAdsConsentTest, TheServiceGetsTheStoredConsentAtItsOneInitialisation) {
    auto& videos = engine::VideoAds::StandIn();
    PluginInterface::VendraAdsInstance();
    EXPECT_EQ(videos.metaData().at("gdpr.consent"), "false");  // never answered
    // Storing the answer and asking for the instance again must not initialise the service a
    // second time. The new answer is handed over by PassConsent, which needs the instance to exist
    // already.
    engine::Prefs::SetInt("personalisedAdsAllowed", 1);
    PluginInterface::VendraAdsInstance();
    EXPECT_EQ(videos.initializeCalls().size(), 1u);
    PluginInterface::ExistingVendraAds()->PassConsent();
    EXPECT_EQ(videos.metaData().at("gdpr.consent"), "true");
}

TEST(VendraAdsConsentTest, AMissingGameIdIsReportedOnceAndAShowWithoutVideoSaysSo) {
    // Set before the instance is first asked for, so that it starts without a game id.
    engine::Settings::Set(PluginInterface::VendraAdsManager::GameIdSetting, "");
    engine::LogCapture log;
    auto* videos = PluginInterface::VendraAdsInstance();
    videos->SetVideoKey("");
    videos->SetVideoKey("");
    int errors = 0;
    // The whole message is compared and counted. Creating the instance and setting the key twice
    // must together give one error, not one for each attempt.
    for (const auto& line : log.lines())
        errors += line.message == "VendraAdsManager: no video-ads game id configured";
    EXPECT_EQ(errors, 1);

    std::vector<std::string> zones;
    PluginInterface::VendraAdsManager::NoVideoAvailable.Add(
        [&](const std::string& zone) { zones.push_back(zone); });
    videos->ShowVideo(RewardType::Coins);  // nothing is ready yet
    // No frame is stepped after ShowVideo, so the listener must have been called from within it.
    // The zone it receives is the key set above.
    EXPECT_EQ(zones, std::vector<std::string>{""});
    EXPECT_FALSE(engine::VideoAds::StandIn().showing());
}

}  // namespace
