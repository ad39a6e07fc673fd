/*
 * Checks the page that offers other games: where its list comes from, how the pictures follow, how
 * entries are laid out and what a tap does. The fixture holds a data folder in which the list is
 * cached as HouseAds/moreGames.json. A cached list or a host setting must be in place before the
 * page is built, because the page looks for them when it starts. Page() then wires up the object,
 * and frames are stepped until the downloads are over. Request counts and the files in the folder
 * show what was fetched and what was kept.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIWidgets.h"
#include "services/OstrelMoreGamesLayout.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/StoreLinks.h"
#include "tests/services/HouseAdSupport.h"
#include "tools/adhost/AdHost.h"
#include "tools/testserver/TestServer.h"

namespace {

namespace fs = std::filesystem;
using houseadtest::Files;
using testserver::Reply;

// Builds one element of the slots array. The texts are pasted in unescaped, so a quote or a
// backslash in an argument would break the JSON. Only the active flag varies besides the three
// texts.
std::string Entry(const std::string& slot, const std::string& package, const std::string& picture,
                  bool active = true) {
    return R"({"hd":false,"active":)" + std::string(active ? "true" : "false") +
           R"(,"defaultad":false,"updatetime":2,"x":0,"y":0,"slotid":")" + slot + R"(","adurl":")" + package +
           R"(","imgurl":")" + picture + R"("})";
}

class MoreGamesTest : public testing::Test {
protected:
    // No frame is stepped here, so the panel and the layout are both in place before the page's
    // first frame. The caller has to step at least one before looking at the entries.
    OstrelMoreGamesManager* Page() {
        auto* obj = engine::SceneObject::Create("OstrelMoreGamesManager");
        auto* panel = engine::SceneObject::Create("OstrelMoreGamesManagerPanel", obj->transform());
        panel->AddComponent<engine::UIPanel>();
        auto* page = obj->AddComponent<OstrelMoreGamesManager>();
        page->Panel = panel;
        services::BuildOstrelMoreGamesLayout(*page);
        return page;
    }
    // Waits until no list or picture is being downloaded and the pictures are reported complete.
    // Without the last condition, a moment with no download running, such as before the first one
    // starts, would end the wait too early.
    void Settle(OstrelMoreGamesManager* page, double seconds = 10.0) {
        houseadtest::Settle(
            [&] { return page->isDownloadingNew || page->isDownloadingImg || !page->gotImages; }, seconds);
    }
    void WriteCache(const std::string& text) {
        // An output stream does not create folders, so this has to come first. The unnamed stream
        // on the next line is closed at the end of its statement, so the text is written before a
        // page can read it.
        fs::create_directories(data.File("HouseAds"));
        std::ofstream(data.File("HouseAds/moreGames.json"), std::ios::binary) << text;
    }
    // Takes only the direct children, in order, so badges and pictures inside an entry are not
    // counted. The tests rely on that order when they match an entry with the advert of the same
    // index.
    static std::vector<engine::SceneObject*> Entries(OstrelMoreGamesManager* page) {
        std::vector<engine::SceneObject*> out;
        auto* t = page->adParent->transform();
        for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->sceneObject());
        return out;
    }

    houseadtest::DataFolder data;
};

TEST_F(MoreGamesTest, EntriesFillTwoColumnsSixApartAndTheGameItselfIsLeftOut) {
    // The game's own package stands third of five, so the two entries after it have to move up and
    // leave no hole in the grid.
    std::string list = R"({"slots":[)" + Entry("g1", "com.x.one", "http://h/1.png") + "," +
                       Entry("g2", "com.x.two", "http://h/2.png") + "," +
                       Entry("self", "com.ostrelgames.velmarigame", "http://h/s.png") + "," +
                       Entry("g3", "com.x.three", "http://h/3.png") + "," +
                       Entry("g4", "com.x.four", "http://h/4.png") + "]}";
    WriteCache(list);
    engine::LogCapture log;
    auto* page = Page();
    test::StepFrames(1);
    EXPECT_TRUE(page->cacheExists);
    // This counts every slot in the list, the game's own included, while adverts holds just the
    // four that are shown.
    EXPECT_EQ(page->numberOfGames, 5);
    ASSERT_EQ(page->adverts.size(), 4u);
    auto entries = Entries(page);
    ASSERT_EQ(entries.size(), 4u);
    // The index runs across and then down. Entry 2 is back in the left column, one row lower: x is
    // -3 and y is 4 - 6 = -2.
    const std::vector<engine::Vector3> expected{{-3, 4, 0}, {3, 4, 0}, {-3, -2, 0}, {3, -2, 0}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->transform()->localPosition(), expected[i]) << i;
        EXPECT_EQ(entries[i]->transform()->Find("NewBadge") != nullptr, i == 0) << "only the first is new";
        auto* renderer = entries[i]->GetComponent<OstrelMoreGamesRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->advert, page->adverts[i]);
        EXPECT_EQ(renderer->slotName, page->adverts[i]->slotId);
    }
    // Fourth in the list but third among the adverts, which shows that the gap was closed.
    EXPECT_EQ(page->adverts[2]->slotId, "g3");
    EXPECT_GT(page->scroll->contentLength, 0.0f);
}

TEST_F(MoreGamesTest, AFirstStartCachesListAndPicturesAndTheNextSendsNothing) {
    adhost::AdHost host({GAME_RESOURCES_DIR "/AdvertSample", "GB", 0});
    engine::Settings::Set(OstrelMoreGamesManager::HostSetting, host.Url());
    auto* page = Page();
    Settle(page);
    ASSERT_EQ(page->adverts.size(), 4u);
    EXPECT_TRUE(page->gotImages);
    // Kept for comparison: the second start must leave exactly the same set of files.
    auto files = Files(data.path());
    EXPECT_EQ(files.count("HouseAds/moreGames.json"), 1u);
    for (const char* name :
         {"HouseAds/game11.png", "HouseAds/game21.png", "HouseAds/game31.png", "HouseAds/game41.png"})
        EXPECT_EQ(files.count(name), 1u) << name;
    // One request for the list and one for each of the four pictures.
    EXPECT_EQ(host.RequestCount(), 5);

    // A fresh page with the host stopped: the cached list and pictures, no request.
    host.Stop();
    engine::Destroy(page->sceneObject());
    test::StepFrames(1);
    auto* again = Page();
    // Looked at after every frame, because a request that started and failed inside the loop would
    // no longer be active at its end.
    for (int i = 0; i < 150; ++i) {
        test::StepFrames(1);
        EXPECT_EQ(engine::WebRequest::ActiveCount(), 0u);
    }
    ASSERT_EQ(again->adverts.size(), 4u);
    for (const auto& ad : again->adverts) EXPECT_NE(ad->image, nullptr) << ad->slotId;
    EXPECT_EQ(Files(data.path()), files);

    // Showing the page puts each picture on its entry.
    again->Panel->SetActive(false);
    again->Show();
    test::StepFrames(1);
    auto* picture = Entries(again)[0]->GetComponentInChildren<engine::UIRawImage>(true);
    EXPECT_EQ(picture->texture(), again->adverts[0]->image);
    const auto& events = engine::Analytics::StandIn().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Page_View");
    EXPECT_EQ(events.back().parameter, "More_Games");
    EXPECT_EQ(events.back().value, "0");
}

TEST_F(MoreGamesTest, ACachedListIsNeverFetchedAgainAndInactiveEntriesGetNoPicture) {
    testserver::TestServer server;
    server.On("/1.png", Reply::Bytes(houseadtest::Png(30, 30), "image/png"));
    server.On("/2.png", Reply::Bytes(houseadtest::Png(30, 30), "image/png"));
    // The second entry is inactive, yet its picture is available on the server. A count of zero
    // below therefore means that it was not asked for, not that the request failed.
    WriteCache(R"({"slots":[)" + Entry("a", "com.x.a", server.Url("/1.png")) + "," +
               Entry("b", "com.x.b", server.Url("/2.png"), false) + "]}");
    engine::Settings::Set(OstrelMoreGamesManager::HostSetting, server.Url(""));
    auto* page = Page();
    Settle(page);
    // The extra frames give a late request the chance to show up before the counts are read.
    test::StepFrames(200);
    EXPECT_EQ(server.Count(OstrelMoreGamesManager::kListPath), 0);
    EXPECT_EQ(server.Count("/1.png"), 1);
    EXPECT_EQ(server.Count("/2.png"), 0);
    EXPECT_TRUE(page->gotImages) << "only active entries are waited for";
}

TEST_F(MoreGamesTest, ABadListIsNotCachedAndNotAskedForAgain) {
    struct Case {
        const char* name;
        Reply reply;
        const char* logFragment;
    };
    // Each reply fails at a different point: the status, the parsing, the missing slots key and
    // the size, where 2u << 20 is 2,097,152 bytes. All four must end the same way, with one
    // request, an error in the log and no file.
    const Case cases[] = {
        {"500", Reply::Status(500), "Json download error"},
        {"not JSON", Reply::Text("<html>"), "not a more-games list"},
        {"no slots", Reply::Text(R"({"games":[]})"), "not a more-games list"},
        {"2 MB", Reply::Stream(2u << 20, true), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test, so each starts from a reset and gets its own folder and
        // server. Otherwise a page, a file or a request count from one case could carry over into
        // the next.
        test::ResetAll();
        houseadtest::DataFolder folder;
        testserver::TestServer server;
        server.On(OstrelMoreGamesManager::kListPath, c.reply);
        engine::Settings::Set(OstrelMoreGamesManager::HostSetting, server.Url(""));
        engine::LogCapture log;
        auto* page = Page();
        // Waits for the list alone. The fixture's own Settle also waits for pictures, and none are
        // expected after a refused list.
        houseadtest::Settle([&] { return page->isDownloadingNew; });
        // Five seconds at 60 frames a second, in which a second attempt would raise the count
        // above one.
        test::StepFrames(300);
        EXPECT_EQ(server.Count(OstrelMoreGamesManager::kListPath), 1);
        EXPECT_TRUE(log.Contains(c.logFragment)) << c.logFragment;
        EXPECT_TRUE(log.Contains("OXMGManager: JSON Source was empty! From link: ", engine::LogType::Error));
        EXPECT_TRUE(page->adverts.empty());
        EXPECT_TRUE(Files(folder.path()).empty());
    }
}

TEST_F(MoreGamesTest, WithoutAHostOneErrorIsLoggedAndNothingIsAsked) {
    engine::LogCapture log;
    auto* page = Page();
    test::StepFrames(600);
    EXPECT_TRUE(page->adverts.empty());
    int lines = 0;
    // The matching lines are counted, since a plain search would also pass if the message were
    // repeated on each of the 600 frames. Each comparison adds 0 or 1.
    for (const auto& l : log.lines())
        lines += l.message.find("Json download string was empty") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(MoreGamesTest, TheArrowsMoveTheEntriesTwoUnitsOnlyWithinTheirLimits) {
    auto* page = Page();
    auto* content = page->adParent->transform();
    struct Case {
        float y;
        bool up;
        float moved;  // world units, up positive
    };
    // Both limits include their end value: at 17.0 the up arrow still moves and at 16.9 it does
    // not, while at 2.0 the down arrow moves and at 2.1 it does not. The up arrow lowers the
    // content, hence the negative distance.
    for (const Case& c : {Case{17.0f, true, -2.0f}, Case{16.9f, true, 0.0f}, Case{2.0f, false, 2.0f},
                          Case{2.1f, false, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.y) + (c.up ? " up" : " down"));
        // The start is set in local units but the move is measured in world units; the two differ
        // when a parent is scaled.
        content->setLocalPosition(engine::Vector3(0.0f, c.y, 0.0f));
        const float before = content->position().y;
        engine::UIButton* arrow = c.up ? page->UpArrow : page->DownArrow;
        test::StepFrames(1);
        arrow->Press();
        arrow->Release(true);
        EXPECT_NEAR(content->position().y - before, c.moved, 1e-4f);
    }
}

TEST_F(MoreGamesTest, ATapOnAnEntryOpensItsStorePageAndCountsOnlyWhenItOpened) {
    engine::Settings::Set(StoreLinks::StoreHostSetting, "store.test");
    // The second id contains an ampersand, so it is not a well-formed package name and no store
    // link is made from it.
    WriteCache(R"({"slots":[)" + Entry("game7", "com.x.seven", "http://h/7.png") + "," +
               Entry("game8", "com.x.eight&id=evil", "http://h/8.png") + "]}");
    auto* page = Page();
    test::StepFrames(2);
    ASSERT_EQ(Entries(page).size(), 2u);
    auto tap = [&](size_t i) {
        auto* button = Entries(page)[i]->GetComponent<engine::UIButton>();
        button->Press();
        button->Release(true);
    };
    // This is a reference to the live list, so it grows as taps are logged. The starting size is
    // saved because building the page may already have logged events.
    const auto& events = engine::Analytics::StandIn().events();
    const size_t logged = events.size();
    tap(0);
    EXPECT_EQ(engine::Application::openedURLs().back(),
              "https://store.test/store/apps/details?id=com.x.seven");
    ASSERT_EQ(events.size(), logged + 1);
    EXPECT_EQ(events.back().name, "More_Games");
    EXPECT_EQ(events.back().parameter, "Clicked");
    EXPECT_EQ(events.back().value, "game7");

    const size_t opened = engine::Application::openedURLs().size();
    tap(1);
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);
    EXPECT_EQ(events.size(), logged + 1) << "a link that opened nothing is no click";
}

}  // namespace
