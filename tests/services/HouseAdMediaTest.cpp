/*
 * Runs the house-ad manager against local HTTP servers and a data folder, and checks what it
 * caches, what it refuses and when it asks again. A typical test sets up the replies and the link
 * setting, calls GetXMLFromServer, lets the downloads settle, and then compares files, request
 * counts and log text. The manager, its timeouts, the settings, the preferences and the clock are
 * shared state, so a test that needs several clean starts resets them and fetches the manager
 * pointer again.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UITexture.h"
#include "services/QVHouseAdManager.h"
#include "tests/services/HouseAdSupport.h"
#include "tools/adhost/AdHost.h"
#include "tools/testserver/TestServer.h"

namespace {

namespace fs = std::filesystem;
using Manager = PluginInterface::QVHouseAdManager;
using houseadtest::Files;
using houseadtest::Png;
using testserver::Reply;

class HouseAdMediaTest : public testing::Test {
protected:
    void SetUp() override { manager = PluginInterface::HouseAdInstance(); }
    // The timeouts are static members, so a short value set by one test would carry over into the
    // next.
    void TearDown() override {
        Manager::ListTimeoutSeconds = 30.0;
        Manager::MediaTimeoutSeconds = 60.0;
    }
    // Waits for both marks, since the pictures and videos are known only once the list has
    // arrived.
    void Settle() {
        houseadtest::Settle([&] { return manager->isDownloadingList() || manager->isDownloadingMedia(); });
    }
    // Gives the first advert with this slot id, or null if the list holds none.
    std::shared_ptr<QVHouseAd> Find(const std::string& slot) const {
        for (auto& ad : manager->m_AdvertList)
            if (ad->slotId == slot) return ad;
        return nullptr;
    }

    // As a member it exists before SetUp fetches the manager and is removed only after TearDown,
    // so the folder is in place for the whole test.
    houseadtest::DataFolder data;
    Manager* manager = nullptr;
};

TEST_F(HouseAdMediaTest, AFirstStartCachesListPicturesAndVideoAndTheNextUsesOnlyTheCache) {
    adhost::AdHost host({GAME_RESOURCES_DIR "/AdvertSample", "GB", 0});
    engine::Settings::Set(Manager::LinkSetting, host.Url("/ads"));
    manager->GetXMLFromServer(true);
    Settle();
    ASSERT_TRUE(manager->downloaded);
    EXPECT_EQ(manager->m_Country_Code, "GB");
    auto files = Files(data.path());
    for (const char* name : {"HouseAds/advertCache.xml", "HouseAds/ENDOFLEVEL1.png",
                             "HouseAds/INTERSTITIAL1.png", "HouseAds/VIDEOHOUSEAD.mp4"})
        EXPECT_EQ(files.count(name), 1u) << name;
    // Compared byte for byte with the source. The video is stored under the slot id alone, while a
    // picture's name also carries its update time.
    EXPECT_EQ(files["HouseAds/VIDEOHOUSEAD.mp4"],
              test::ReadFile(GAME_RESOURCES_DIR "/AdvertSample/media/promo.mp4"));
    ASSERT_NE(Find("ENDOFLEVEL"), nullptr);
    ASSERT_NE(Find("ENDOFLEVEL")->image, nullptr);
    const int requests = host.RequestCount();
    EXPECT_EQ(requests, 4);  // the list, two pictures, the video

    // The next launch within the hour: the host is gone and nothing is asked of it.
    host.Stop();
    // The reset drops the old manager, so the pointer has to be fetched again. The new one starts
    // with an empty list and can fill it only from the files.
    PluginInterface::Reset();
    manager = PluginInterface::HouseAdInstance();
    engine::LogCapture log;
    manager->GetXMLFromServer(false);
    ASSERT_EQ(manager->m_AdvertList.size(), 3u);
    EXPECT_NE(Find("ENDOFLEVEL")->image, nullptr) << "cached pictures are there at once";
    // Checked after each of the thirty frames, so that even a request which starts and ends
    // quickly is likely to be seen.
    for (int i = 0; i < 30; ++i) {
        test::StepFrames(1);
        EXPECT_EQ(engine::WebRequest::ActiveCount(), 0u);
    }
    EXPECT_EQ(Find("VIDEOHOUSEAD")->videoClipPath, data.File("HouseAds/VIDEOHOUSEAD.mp4"));
    EXPECT_TRUE(Find("VIDEOHOUSEAD")->isVideo);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // The whole map is compared, so a file added, removed or changed by the second start would
    // show.
    EXPECT_EQ(Files(data.path()), files);
}

// Each fault leaves what was cached before exactly as it was.
TEST_F(HouseAdMediaTest, BadRepliesAndBadListsNeverChangeTheCachedFiles) {
    struct Case {
        const char* name;
        // Runs after the normal replies are set, so it only has to replace the one that should go
        // wrong.
        std::function<void(testserver::TestServer&)> script;
        const char* extraAd;      // an advert added to the served list, "" for list faults
        const char* logFragment;  // expected in the log
        bool downloaded;
    };
    // 32 pixels is above the limit of 20 under which a cached picture is rejected, so this one
    // counts as a good cache entry.
    const std::string keepPicture = Png(32, 32);
    // Left without its closing tag on purpose: listWith adds the extra advert and then closes the
    // list.
    const std::string goodList =
        R"(<ads><ad slotid="keep" updatetime="1" adurl="com.a.keep" imgurl="IMG/keep.png" active="1"/>)";
    auto listWith = [&](const std::string& extra, const std::string& base) {
        std::string text = goodList + extra + "</ads>";
        // Replaces each IMG with the server's base address, which is known only once a server
        // runs. The loop ends because the inserted text holds no IMG itself.
        for (size_t p; (p = text.find("IMG")) != std::string::npos;) text.replace(p, 3, base);
        return text;
    };
    const Case cases[] = {
        {"refused", [](testserver::TestServer& s) { s.Stop(); }, "", "Xml Download Error(", false},
        {"timeout", [](testserver::TestServer& s) { s.On("/ads/true", Reply::Delayed(3000)); }, "",
         "imed out", false},
        {"500", [](testserver::TestServer& s) { s.On("/ads/true", Reply::Status(500)); }, "", "500", false},
        {"empty body", [](testserver::TestServer& s) { s.On("/ads/true", Reply::Text("")); }, "", "empty",
         false},
        {"not XML", [](testserver::TestServer& s) { s.On("/ads/true", Reply::Text("hello, no list")); }, "",
         "not an advert list", false},
        {"20 MB body", [](testserver::TestServer& s) { s.On("/ads/true", Reply::Stream(20u << 20, true)); },
         "", "larger than", false},
        {"8000 x 8000 picture",
         [](testserver::TestServer& s) {
             s.On("/big.png", Reply::Bytes(houseadtest::ClaimedPng(8000, 8000), "image/png"));
         },
         R"(<ad slotid="big" updatetime="1" adurl="com.a.big" imgurl="IMG/big.png" active="1"/>)",
         "QVHouseAdManager: Image Download error: ", true},
        {"3 MB picture", [](testserver::TestServer& s) { s.On("/huge.png", Reply::Stream(3u << 20, true)); },
         R"(<ad slotid="huge" updatetime="1" adurl="com.a.huge" imgurl="IMG/huge.png" active="1"/>)",
         "larger than", true},
        {"21 MB video", [](testserver::TestServer& s) { s.On("/clip.mp4", Reply::Stream(21u << 20, false)); },
         R"(<ad slotid="clip" updatetime="1" adurl="com.a.clip" imgurl="IMG/clip.mp4" active="1"/>)",
         "larger than", true},
        {"slot id ../x",
         [&](testserver::TestServer& s) { s.On("/x.png", Reply::Bytes(Png(24, 24), "image/png")); },
         R"(<ad slotid="../x" updatetime="1" adurl="com.a.x" imgurl="IMG/x.png" active="1"/>)",
         "XML = ", true},
        {"file:// picture", [](testserver::TestServer&) {},
         R"(<ad slotid="local" updatetime="1" adurl="com.a.local" imgurl="file:///etc/hostname" active="1"/>)",
         "non-web address", true},
        {"non-integer update time", [](testserver::TestServer&) {},
         R"(<ad slotid="odd" updatetime="../../1" adurl="com.a.odd" imgurl="IMG/keep.png" active="1"/>)",
         "updatetime is not an integer", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes first, then the folder, then the manager, so each row starts with fresh
        // state and its own folder.
        test::ResetAll();
        houseadtest::DataFolder folder;
        manager = PluginInterface::HouseAdInstance();
        // Far below the 3000 ms of the delayed reply, so the timeout row ends quickly.
        Manager::ListTimeoutSeconds = 0.3;
        testserver::TestServer server;
        const std::string cached = listWith("", server.Url(""));
        fs::create_directories(folder.File("HouseAds"));
        std::ofstream(folder.File("HouseAds/advertCache.xml"), std::ios::binary) << cached;
        std::ofstream(folder.File("HouseAds/keep1.png"), std::ios::binary) << keepPicture;
        auto served = listWith(c.extraAd, server.Url(""));
        server.On("/ads/true", Reply::Text(served));
        // The good picture is cached already. If the manager asked for it all the same, the
        // request would fail and be counted below.
        server.On("/keep.png", Reply::Status(500));
        // Taken before the script runs, because the first row stops the server and the link must
        // still point at it.
        const std::string link = server.Url("/ads");
        c.script(server);
        engine::Settings::Set(Manager::LinkSetting, link);
        // The picture of the folder is taken after the cache files are planted and before the
        // manager does anything.
        const auto before = Files(folder.path());

        engine::LogCapture log;
        manager->GetXMLFromServer(true);
        Settle();
        EXPECT_EQ(manager->downloaded, c.downloaded);
        EXPECT_TRUE(log.Contains(c.logFragment)) << c.logFragment;
        EXPECT_EQ(server.Count("/keep.png"), 0) << "the cached picture is used";
        auto after = Files(folder.path());
        for (const auto& [name, bytes] : before) {
            // A fault in one advert's media does not make the list bad, so there the cached list
            // is replaced by the served one. With a list fault it has to stay as it was.
            if (name == "HouseAds/advertCache.xml" && c.downloaded) continue;
            EXPECT_EQ(after[name], bytes) << name;
        }
        if (c.downloaded) {
            EXPECT_EQ(after["HouseAds/advertCache.xml"], served);
        }
        for (const auto& [name, bytes] : after) {
            EXPECT_EQ(name.rfind("HouseAds/", 0), 0u) << name << " lies outside the house-ad folder";
            // A download that broke off must not leave its temporary file behind.
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            // The one new file allowed is the picture of the slot "../x", which is stored under
            // its replaced name and not dropped.
            EXPECT_TRUE(before.count(name) || name == "HouseAds/" + houseads::SafeName("../x") + "1.png")
                << name;
        }
        // These servers send no country header, which leaves the code at "XX".
        EXPECT_EQ(manager->m_Country_Code, "XX");
    }
}

TEST_F(HouseAdMediaTest, ACachedPictureOfTwentyPixelsOrLessIsRejectedAndFetchedAgain) {
    testserver::TestServer server;
    const std::string fresh = Png(40, 30);
    server.On("/p.png", Reply::Bytes(fresh, "image/png"));
    fs::create_directories(data.File("HouseAds"));
    std::ofstream(data.File("HouseAds/advertCache.xml")) << R"(<ads><ad slotid="p" updatetime="4" imgurl=")" +
                                                                server.Url("/p.png") +
                                                                R"(" active="1"/></ads>)";
    // A width of exactly 20 is already too small, even though the height of 64 is well above the
    // limit.
    std::ofstream(data.File("HouseAds/p4.png"), std::ios::binary) << Png(20, 64);
    engine::LogCapture log;
    manager->GetXMLFromServer(false);
    EXPECT_TRUE(log.Contains(
        "QVHouseAdManager.GetLocalImage() - Error loading image: " + data.File("HouseAds/p4.png"),
        engine::LogType::Error));
    Settle();
    // One request is enough: the cached list names the address, so the picture is fetched without
    // a new list.
    EXPECT_EQ(server.Count("/p.png"), 1);
    ASSERT_NE(Find("p")->image, nullptr);
    EXPECT_EQ(Find("p")->image->width(), 40);
    // Read back from disk under the same name, as the check above sees only the picture in memory.
    // The height of 30 belongs to the fetched 40 x 30 picture, not to the old 20 x 64 one.
    auto again = houseads::GetLocalImage(data.File("HouseAds/p4.png"), "");
    ASSERT_NE(again, nullptr) << "the fetched picture replaced the small one";
    EXPECT_EQ(again->height(), 30);
}

TEST_F(HouseAdMediaTest, TheCountryHeaderIsMatchedInAnyCaseAndTakenOnlyAsTwoLetters) {
    struct Case {
        const char* header;
        const char* value;
        const char* code;
        int isGermany;  // -1: not written
    };
    const Case cases[] = {
        {"IP_COUNTRY", "DE", "DE", 1},       {"ip_country", "de", "DE", 1},  {"Ip_Country", "FR", "FR", 0},
        {"IP_COUNTRY", "Germany", "XX", -1}, {"IP_COUNTRY", "D1", "XX", -1}, {"X-Other", "DE", "XX", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + ": " + c.value);
        // Also clears the stored isGermany value, so a row that expects -1 does not see the result
        // of the row before.
        test::ResetAll();
        houseadtest::DataFolder folder;
        manager = PluginInterface::HouseAdInstance();
        testserver::TestServer server;
        // A list without adverts is still a valid list, so downloaded becomes true and only the
        // header differs between the rows.
        auto reply = Reply::Text("<ads/>");
        reply.headers.push_back({c.header, c.value});
        server.On("/ads/true", reply);
        engine::Settings::Set(Manager::LinkSetting, server.Url("/ads"));
        manager->GetXMLFromServer(true);
        Settle();
        ASSERT_TRUE(manager->downloaded);
        EXPECT_EQ(manager->m_Country_Code, c.code);
        manager->RefreshGermanyFlag();
        // Three outcomes are kept apart: DE writes 1, another valid code such as FR writes 0, and
        // the unknown code "XX" writes nothing.
        EXPECT_EQ(engine::Prefs::HasKey("isGermany") ? engine::Prefs::GetInt("isGermany") : -1, c.isGermany);
    }
}

TEST_F(HouseAdMediaTest, AFailingPictureWaitsLongerEachTimeWithoutHoldingUpTheOthers) {
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    // Captures now by reference, so adding seconds to the variable below moves the manager's
    // clock. Retry waits pass only when the test lets them.
    engine::Time::SetClock([&] { return now; });
    testserver::TestServer server;
    server.On("/bad.png", Reply::Status(500));
    server.On("/good.png", Reply::Bytes(Png(30, 30), "image/png"));
    server.On("/ads/true",
              Reply::Text("<ads><ad slotid=\"bad\" updatetime=\"1\" imgurl=\"" + server.Url("/bad.png") +
                          "\" active=\"1\"/><ad slotid=\"good\" updatetime=\"1\" imgurl=\"" +
                          server.Url("/good.png") + "\" active=\"1\"/></ads>"));
    engine::Settings::Set(Manager::LinkSetting, server.Url("/ads"));
    manager->GetXMLFromServer(true);
    Settle();
    ASSERT_EQ(server.Count("/bad.png"), 1);
    EXPECT_NE(Find("good")->image, nullptr) << "the next advert is fetched while the first waits";
    EXPECT_EQ(server.Count("/good.png"), 1);

    std::vector<int> delays;
    for (int attempt = 0; attempt < 10; ++attempt) {
        int waited = 0;
        const int count = server.Count("/bad.png");
        // Moves the clock one second at a time until the server sees another request. The cap of
        // 400 lies above the longest expected wait of 300, so a missing retry fails the comparison
        // and does not hang the test.
        while (server.Count("/bad.png") == count && waited < 400) {
            now += std::chrono::seconds(1);
            ++waited;
            Settle();
        }
        delays.push_back(waited);
    }
    // The wait doubles from 2 up to 256 seconds; the next step would be 512 and is held at 300.
    EXPECT_EQ(delays, (std::vector<int>{2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
    // The picture that worked is not asked for again during all the retries of the other one.
    EXPECT_EQ(server.Count("/good.png"), 1);
}

TEST_F(HouseAdMediaTest, WithoutALinkOneLineIsLoggedAndNothingIsRetried) {
    engine::LogCapture log;
    // Each ask is followed by 60 frames, so a repeated log line or a retry started in the
    // background would have time to appear.
    for (int i = 0; i < 5; ++i) {
        manager->GetXMLFromServer(true);
        test::StepFrames(60);
    }
    int lines = 0;
    for (const auto& l : log.lines())
        lines += l.message.find("Xml download string was empty") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(manager->isDownloadingList());
    // The one line about the empty link is also the only error of any kind.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(HouseAdMediaTest, AStoppedDownloadClearsItsInFlightMarkAndTheCacheIsReadOnce) {
    fs::create_directories(data.File("HouseAds"));
    std::ofstream(data.File("HouseAds/advertCache.xml")) << R"(<ads><ad slotid="a" updatetime="1"/></ads>)";
    engine::Settings::Set(Manager::LinkSetting, "http://127.0.0.1:9/ads");
    engine::LogCapture log;
    manager->GetXMLFromServer(true);
    ASSERT_TRUE(manager->isDownloadingList());
    // No frame is stepped after the start, so the download is still under way when it is stopped
    // and cannot clear the mark by finishing.
    manager->StopAllRoutines();
    EXPECT_FALSE(manager->isDownloadingList());
    // A second ask starts a download again and does not read the file again.
    std::ofstream(data.File("HouseAds/advertCache.xml")) << R"(<ads><ad slotid="b" updatetime="1"/></ads>)";
    manager->GetXMLFromServer(true);
    EXPECT_TRUE(manager->isDownloadingList());
    ASSERT_EQ(manager->m_AdvertList.size(), 1u);
    // The file now names slot "b", so finding "a" proves that the list from the first read was
    // kept.
    EXPECT_EQ(manager->m_AdvertList[0]->slotId, "a");
}

TEST(HouseAdFilesTest, FileNamesFromSlotIdsStayInsideTheFolder) {
    houseadtest::DataFolder data;
    for (const char* plain : {"ENDOFLEVEL", "slot_1-b"}) EXPECT_EQ(houseads::SafeName(plain), plain);
    // These ids hold a dot, a slash, a space or a non-ASCII letter, or nothing at all. Each is
    // replaced by a name of 17 characters whatever its own length.
    for (const char* odd : {"../x", "a/b", "", "..", "a b", "sl\xc3\xb6t", "x.png"}) {
        std::string name = houseads::SafeName(odd);
        EXPECT_EQ(name.size(), 17u) << odd;
        EXPECT_EQ(name, houseads::SafeName(odd)) << "stable";
        ASSERT_TRUE(houseads::PathInFolder(name + "1.png").has_value());
    }
    // Two odd ids must not end up with one name, or their adverts would overwrite each other's
    // files.
    EXPECT_NE(houseads::SafeName("../x"), houseads::SafeName("../y"));
    engine::LogCapture log;
    // "a/../../x" goes down one level and up two, so checking only the start of a path would miss
    // it.
    for (const char* escape : {"../x.png", "a/../../x", "..", ""})
        EXPECT_FALSE(houseads::PathInFolder(escape)) << escape;
}

}  // namespace
