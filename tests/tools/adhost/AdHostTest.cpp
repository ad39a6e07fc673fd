/*
 * Runs real advert hosts on loopback ports and checks what comes back over HTTP. The fixture
 * builds a fresh folder per test with two lists, one media file and a text file outside the media
 * folder; each host gets that folder, a country code and port 0, which lets the system pick a free
 * port. Requests go through the engine's own client while the world is stepped by hand. One test
 * also starts the separate executable to check its exit codes and messages.
 */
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

// Steps the world between polls and gives up after 10 seconds. On a timeout the request comes back
// unfinished, not null, so a caller that cares has to check isDone().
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
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a host reads it.
    std::ofstream(path, std::ios::binary) << text;
}

class AdHostTest : public testing::Test {
protected:
    void SetUp() override {
        Settings::Set("net.offline", "false");
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("adhost-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        Write(folder / "adverts.xml", "<ads><ad slotid=\"s1\" imgurl=\"{{HOST}}/media/a.png\"/></ads>");
        Write(folder / "moreGames.json",
              "{\"slots\":[{\"slotid\":\"g1\",\"imgurl\":\"{{HOST}}/media/b.png\"}]}");
        Write(folder / "media" / "a.png", "PNGBYTES");
        // Lies inside the host's folder but beside media, so no route may hand it out; tests
        // search responses for its text.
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
    // One list, one JSON file and one media file make three requests.
    EXPECT_EQ(host.RequestCount(), 3);
}

TEST_F(AdHostTest, RefusesEverythingOutsideMediaAndMissingFiles) {
    adhost::AdHost host({folder.string(), "", 0});
    EXPECT_TRUE(Fetch(host.Url("/houseads/true"))->GetResponseHeader("IP_COUNTRY").empty());
    // The paths fail for different reasons: .hidden starts with a dot, missing.png is a valid name
    // without a file, and /secret.txt matches no route.
    for (const char* path : {"/media/..%2Fsecret.txt", "/media/.hidden", "/media/missing.png", "/secret.txt",
                             "/media/../secret.txt"}) {
        auto r = Fetch(host.Url(path));
        EXPECT_TRUE(r->isHttpError()) << path;
        EXPECT_EQ(r->text().find("not for serving"), std::string::npos) << path;
    }
    // The host reads its list anew for each request, so deleting it while the host runs must turn
    // the next answer into an error.
    fs::remove(folder / "adverts.xml");
    EXPECT_TRUE(Fetch(host.Url("/x/true"))->isHttpError());
}

TEST_F(AdHostTest, ALinkOutOfMediaIsRefused) {
    // out.png is an acceptable file name, so only resolving the link can reveal that it ends at
    // secret.txt.
    fs::create_symlink(folder / "secret.txt", folder / "media" / "out.png");
    fs::create_symlink(folder / "media" / "a.png", folder / "media" / "same.png");
    adhost::AdHost host({folder.string(), "GB", 0});
    auto out = Fetch(host.Url("/media/out.png"));
    EXPECT_TRUE(out->isHttpError());
    EXPECT_EQ(out->text().find("not for serving"), std::string::npos);
    EXPECT_EQ(Fetch(host.Url("/media/same.png"))->text(), "PNGBYTES") << "a link inside the folder is fine";
}

TEST_F(AdHostTest, TheRegionLookupFollowsTheCountry) {
    // The empty code stands for an unknown country and must answer true, like a member country.
    const std::pair<const char*, bool> cases[] = {
        {"DE", true}, {"NO", true}, {"GB", false}, {"US", false}, {"", true}};
    for (const auto& [country, inArea] : cases) {
        SCOPED_TRACE(country);
        adhost::AdHost host({folder.string(), country, 0});
        auto r = Fetch(host.Url("/getconfig/pubvendors"));
        ASSERT_FALSE(r->isHttpError() || r->isNetworkError());
        EXPECT_EQ(r->text(),
                  std::string(R"({"is_request_in_eea_or_unknown":)") + (inArea ? "true" : "false") + "}");
    }
}

// What a designer starting the executable sees: a held port and a port that is no number are
// refused with a message, never served elsewhere.
TEST_F(AdHostTest, TheExecutableRefusesAHeldPortAndAPortThatIsNoNumber) {
    adhost::AdHost first({folder.string(), "GB", 0});
    // Standard error is merged into the returned text. If the program wrongly starts serving,
    // timeout ends it after 10 seconds with status 124, which fails the checks instead of hanging
    // the test.
    auto run = [&](const std::string& args, int& status) {
        std::string out;
        FILE* p = ::popen(
            ("timeout 10 " + std::string(ADHOST_PATH) + " --dir " + folder.string() + " " + args + " 2>&1")
                .c_str(),
            "r");
        char buf[1024];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        int raw = ::pclose(p);
        // A process ended by a signal has no exit code, so it is reported as -1.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    };
    int status = 0;
    std::string out = run("--port " + std::to_string(first.port()), status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("cannot listen on 127.0.0.1 port " + std::to_string(first.port())), std::string::npos)
        << out;
    EXPECT_EQ(Fetch(first.Url("/houseads/true"))->GetResponseHeader("IP_COUNTRY"), "GB")
        << "the first host keeps its port";
    // The single quotes let the empty case arrive as an empty argument rather than vanish. 70000
    // is numeric but above the highest port, 65535.
    for (const char* bad : {"abc", "80x", "-1", "70000", ""}) {
        out = run(std::string("--port '") + bad + "'", status);
        EXPECT_EQ(status, 2) << bad << ": " << out;
        EXPECT_NE(out.find("--port needs a number"), std::string::npos) << out;
    }
    out = run("--country Germany", status);
    EXPECT_EQ(status, 2) << out;
}

TEST(AdHostNames, OnlyPlainFileNames) {
    for (const char* ok : {"a.png", "slot_1-2.mp4", "A9.jpeg"}) EXPECT_TRUE(adhost::IsServableName(ok)) << ok;
    for (const char* bad : {"", ".png", "../x", "a/b", "a b", "a%2f"})
        EXPECT_FALSE(adhost::IsServableName(bad)) << bad;
}

}  // namespace
