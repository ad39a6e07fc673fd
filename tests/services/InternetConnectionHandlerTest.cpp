/*
 * Drives the connectivity watch by changing the application's reachability value and stepping
 * frames, then checks which changes reach a registered listener. The fixture sets reachability to
 * the local network before and after each test, because the value is set through a static call and
 * is not held by the fixture. Listeners append to heard, so both the number and the order of
 * reports can be compared. One test covers the timing of reports, the other the settings that
 * decide reachability and the removal of a listener.
 */
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/InternetConnectionHandler.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::NetworkReachability;

class ConnectivityTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        engine::Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 4.1 gives 246. Without the
    // added half, a product just under a whole number would lose a frame.
    void StepSeconds(float s) { test::StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    std::vector<NetworkReachability> heard;
};

TEST_F(ConnectivityTest, AChangeIsReportedOnceAtTheNextPoll) {
    engine::LogCapture log;
    InternetConnectionHandler::AddListener([this](NetworkReachability r) { heard.push_back(r); });
    ASSERT_TRUE(InternetConnectionHandler::InstanceExists()) << "registering creates the watch";
    test::StepFrames(1);
    EXPECT_TRUE(heard.empty()) << "the first comparison finds no change";

    engine::Application::setInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // A poll has to fall within these 246 frames for the report to arrive.
    StepSeconds(4.1f);
    ASSERT_EQ(heard, std::vector<NetworkReachability>{NetworkReachability::ReachableViaCarrierDataNetwork});
    EXPECT_TRUE(log.Contains("Internet changed to: ReachableViaCarrierDataNetwork"));
    StepSeconds(8.0f);
    EXPECT_EQ(heard.size(), 1u) << "reported once";

    // Off and on again between two polls is not seen.
    engine::Application::setInternetReachability(NetworkReachability::NotReachable);
    // By here 1 + 246 + 480 = 727 frames have run. A poll inside the next 60 would report the
    // outage, so changing the waits above can break this part.
    StepSeconds(1.0f);
    engine::Application::setInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    StepSeconds(4.0f);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(InternetConnectionHandler::HasInternet());
}

TEST_F(ConnectivityTest, OfflineAndTheScriptedSettingDecideReachability) {
    engine::Settings::Set("net.reachability", "carrier");
    EXPECT_EQ(engine::Application::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    engine::Settings::Set("net.reachability", "none");
    EXPECT_FALSE(InternetConnectionHandler::HasInternet());
    engine::Settings::Set("net.reachability", "lan");
    engine::Settings::Set("net.offline", "true");
    EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::NotReachable);
    engine::Settings::Set("net.offline", "false");
    EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Settings::Set("net.reachability", "bogus");
    engine::Application::setInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine::Application::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork)
        << "an unknown value is ignored";

    // A removed listener hears nothing.
    engine::Settings::Clear();
    int id = InternetConnectionHandler::AddListener([this](NetworkReachability r) { heard.push_back(r); });
    InternetConnectionHandler::RemoveListener(id);
    engine::Application::setInternetReachability(NetworkReachability::NotReachable);
    // The same wait is long enough for a report in the test above.
    StepSeconds(4.1f);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
