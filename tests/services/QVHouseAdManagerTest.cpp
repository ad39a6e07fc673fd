/*
 * Checks how the house advert manager fills its list from a cached XML file and from a download,
 * and how the two work together. The cache is read at once, while a download waits first, then
 * merges its list, records the country and rewrites the cache file. A failure at either step
 * leaves the earlier list and file in place. The fixture points the persistent data path at a
 * temporary folder before it reaches the manager, so the cache file is its own.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/TestSupport.h"
#include "tools/testserver/TestServer.h"

namespace {

using Manager = PluginInterface::QVHouseAdManager;

// The second advert sits inside a group and has no hd, x or y, so reading this list needs a search
// below the top level and defaults for absent attributes.
const char* kList = R"(<ads>
  <ad slotid="title" updatetime="3" adurl="com.other.one" imgurl="http://x/a.png" active="1" hd="true" x="1.5" y="2"/>
  <group><ad slotid="death" updatetime="1" adurl="com.other.two" imgurl="http://x/b.mp4" active="0"/></group>
</ads>)";

class HouseAdTest : public testing::Test {
protected:
    void SetUp() override {
        // The path is process-wide, so the old value is kept for TearDown to put back; later tests
        // would otherwise point into a removed folder.
        previousData = engine::Application::persistentDataPath();
        engine::Application::setPersistentDataPath(data.path());
        manager = PluginInterface::HouseAdInstance();
    }
    void TearDown() override { engine::Application::setPersistentDataPath(previousData); }

    void WriteCache(const std::string& text) {
        std::filesystem::create_directories(data.File("HouseAds"));
        std::ofstream(data.File("HouseAds/advertCache.xml")) << text;
    }
    std::string Cache() const { return test::ReadFile(data.File("HouseAds/advertCache.xml")); }
    // Steps frames until the list download has ended (it waits 2 s of game time first).
    void FinishDownload() {
        test::StepFrames(1);
        // The loop is bounded, so a download that hangs fails the check below instead of blocking.
        // The sleep gives the server time to answer, since stepped frames pass much faster than
        // real ones.
        for (int i = 0; i < 2000 && manager->isDownloadingList(); ++i) {
            test::StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(manager->isDownloadingList());
    }

    test::TempDir data;
    std::string previousData;
    Manager* manager = nullptr;
};

TEST_F(HouseAdTest, TheCachedListIsReadAtOnceWithoutCountingAsDownloaded) {
    WriteCache(kList);
    manager->GetXMLFromServer(false);
    ASSERT_EQ(manager->m_AdvertList.size(), 2u);
    // No frame has been stepped since the call, so the entries must have been read during it.
    const QVHouseAd& first = *manager->m_AdvertList[0];
    EXPECT_EQ(first.slotId, "title");
    EXPECT_EQ(first.updateTime, 3);
    EXPECT_EQ(first.adURL, "com.other.one");
    // Both spellings count as true: active is written as "1" in the list and hd as "true".
    EXPECT_TRUE(first.active);
    EXPECT_TRUE(first.HD);
    EXPECT_FLOAT_EQ(first.x, 1.5f);
    EXPECT_EQ(manager->m_AdvertList[1]->slotId, "death");
    EXPECT_FALSE(manager->m_AdvertList[1]->active);
    EXPECT_FALSE(manager->downloaded);
}

TEST_F(HouseAdTest, MergingKeepsOneAdvertPerSlotAndReplacesItOnANewVersion) {
    struct Case {
        const char* what;
        const char* list;
        int updateTime;
        const char* url;
    };
    // Both adverts name the slot "s", so one entry remains. With equal update times the first one
    // read stays and its address is "a"; when the second has time 2 against 1, it takes over and
    // the address is "b".
    const Case cases[] = {
        {"same version",
         R"(<ads><ad slotid="s" updatetime="1" adurl="a"/><ad slotid="s" updatetime="1" adurl="b"/></ads>)",
         1, "a"},
        {"new version",
         R"(<ads><ad slotid="s" updatetime="1" adurl="a"/><ad slotid="s" updatetime="2" adurl="b"/></ads>)",
         2, "b"},
    };
    for (const Case& c : cases) {
        manager->m_AdvertList.clear();
        WriteCache(c.list);
        manager->LoadXmlFromCache();
        ASSERT_EQ(manager->m_AdvertList.size(), 1u) << c.what;
        EXPECT_EQ(manager->m_AdvertList[0]->updateTime, c.updateTime) << c.what;
        EXPECT_EQ(manager->m_AdvertList[0]->adURL, c.url) << c.what;
    }
}

TEST_F(HouseAdTest, ABrokenCacheIsLoggedAndLeavesTheListAsItWas) {
    WriteCache(kList);
    manager->LoadXmlFromCache();
    WriteCache("<ads><ad slotid=");
    engine::LogCapture log;
    manager->LoadXmlFromCache();
    // The two adverts from the first read are still there, so text that fails to parse must not
    // clear or partly change the list.
    EXPECT_EQ(manager->m_AdvertList.size(), 2u);
    EXPECT_TRUE(log.Contains("QVHouseAdManager: advert list is not valid XML", engine::LogType::Error));
}

TEST_F(HouseAdTest, ADownloadSetsTheFlagTheCountryAndRewritesTheCache) {
    testserver::TestServer server;
    auto reply = testserver::Reply::Text(kList);
    reply.headers.push_back({"IP_COUNTRY", "DE"});
    // The manager adds "/true" to the configured link, so "/ads" is requested as "/ads/true".
    server.On("/ads/true", reply);
    engine::Settings::Set(Manager::LinkSetting, server.Url("/ads"));
    manager->GetXMLFromServer(true);
    EXPECT_TRUE(manager->isDownloadingList());
    FinishDownload();
    EXPECT_EQ(server.Count("/ads/true"), 1);
    EXPECT_TRUE(manager->downloaded);
    EXPECT_EQ(manager->m_Country_Code, "DE");
    EXPECT_EQ(manager->m_AdvertList.size(), 2u);
    // The file holds the reply's text unchanged rather than a list written out again from the
    // parsed adverts.
    EXPECT_EQ(Cache(), kList);
    EXPECT_FALSE(engine::Prefs::GetString("TimeOfLastAdvertUpdate").empty());
    // The stored time of this download makes the list count as fresh, so no new one is due
    // straight away.
    EXPECT_FALSE(manager->RequiresXmlUpdate());
}

TEST_F(HouseAdTest, ASecondRequestWhileOneIsInFlightDoesNotDownloadAgain) {
    testserver::TestServer server;
    server.On("/ads/true", testserver::Reply::Text(kList));
    engine::Settings::Set(Manager::LinkSetting, server.Url("/ads"));
    manager->GetXMLFromServer(true);
    // Ten frames are far less than the 2 s wait, so the second request arrives while the first is
    // still pending.
    test::StepFrames(10);
    manager->GetXMLFromServer(true);
    FinishDownload();
    // 200 frames are over 3 s at 60 frames a second, enough for a wrongly queued second download
    // to pass its wait and reach the server.
    test::StepFrames(200);
    EXPECT_EQ(server.Count("/ads/true"), 1);
}

TEST_F(HouseAdTest, AFailedDownloadIsLoggedAndKeepsTheCachedList) {
    testserver::TestServer server;
    server.On("/ads/true", testserver::Reply::Status(500));
    engine::Settings::Set(Manager::LinkSetting, server.Url("/ads"));
    WriteCache(kList);
    engine::LogCapture log;
    manager->GetXMLFromServer(true);
    FinishDownload();
    EXPECT_FALSE(manager->downloaded);
    // No reply supplied a country, so the code keeps the value that the consent form treats as
    // unknown.
    EXPECT_EQ(manager->m_Country_Code, "XX");
    EXPECT_EQ(manager->m_AdvertList.size(), 2u);
    EXPECT_EQ(Cache(), kList);
    EXPECT_TRUE(
        log.Contains("Xml Download Error(" + server.Url("/ads/true") + "): ", engine::LogType::Error));
}

TEST_F(HouseAdTest, WithoutALinkNothingIsRequested) {
    engine::LogCapture log;
    manager->GetXMLFromServer(true);
    // The missing link ends the download with an error instead of leaving it in flight, so the
    // wait still finishes.
    FinishDownload();
    EXPECT_FALSE(manager->downloaded);
    EXPECT_TRUE(log.Contains("QVHouseAdManager: Xml download string was empty", engine::LogType::Error));
}

}  // namespace
