#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "tests/support/TestSupport.h"
#include "tools/adhost/AdHost.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<WebRequest> Fetch(const std::string& url) {
    auto r = WebRequest::Get(url);
    r->Send();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
        World::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class AdHostTest : public testing::Test {
protected:
    void SetUp() override {
        Settings::Set("net.offline", "false");
        folder = fs::temp_directory_path() / ("adhost-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        Write(folder / "adverts.xml", "<ads><ad slotid=\"s1\" imgurl=\"{{HOST}}/media/a.png\"/></ads>");
        Write(folder / "moreGames.json", "{\"slots\":[{\"slotid\":\"g1\",\"imgurl\":\"{{HOST}}/media/b.png\"}]}");
        Write(folder / "media" / "a.png", "PNGBYTES");
        Write(folder / "secret.txt", "not for serving");
    }
    void TearDown() override {
        fs::remove_all(folder);
        WebRequest::Reset();
        Settings::Set("net.offline", "");
    }
    fs::path folder;
};

TEST_F(AdHostTest, ServesListsWithItsOwnAddressAndTheCountryHeader) {
    adhost::AdHost host({folder.string(), "DE", 0});
    auto list = Fetch(host.Url("/houseads/true"));
    ASSERT_TRUE(list->isDone());
    EXPECT_FALSE(list->isNetworkError() || list->isHttpError()) << list->error();
    EXPECT_EQ(list->text(), "<ads><ad slotid=\"s1\" imgurl=\"" + host.Url("/media/a.png") + "\"/></ads>");
    EXPECT_EQ(list->GetResponseHeader("IP_COUNTRY"), "DE");

    auto games = Fetch(host.Url("/ad/71.json"));
    EXPECT_NE(games->text().find(host.Url("/media/b.png")), std::string::npos);
    EXPECT_EQ(Fetch(host.Url("/media/a.png"))->text(), "PNGBYTES");
    EXPECT_EQ(host.RequestCount(), 3);
}

TEST_F(AdHostTest, RefusesEverythingOutsideMediaAndMissingFiles) {
    adhost::AdHost host({folder.string(), "", 0});
    EXPECT_TRUE(Fetch(host.Url("/houseads/true"))->GetResponseHeader("IP_COUNTRY").empty());
    for (const char* path : {"/media/..%2Fsecret.txt", "/media/.hidden", "/media/missing.png", "/secret.txt",
                             "/media/../secret.txt"}) {
        auto r = Fetch(host.Url(path));
        EXPECT_TRUE(r->isHttpError()) << path;
        EXPECT_EQ(r->text().find("not for serving"), std::string::npos) << path;
    }
    fs::remove(folder / "adverts.xml");
    EXPECT_TRUE(Fetch(host.Url("/x/true"))->isHttpError());
}

TEST(AdHostNames, OnlyPlainFileNames) {
    for (const char* ok : {"a.png", "slot_1-2.mp4", "A9.jpeg"}) EXPECT_TRUE(adhost::IsServableName(ok)) << ok;
    for (const char* bad : {"", ".png", "../x", "a/b", "a b", "a%2f"}) EXPECT_FALSE(adhost::IsServableName(bad)) << bad;
}

}  // namespace
