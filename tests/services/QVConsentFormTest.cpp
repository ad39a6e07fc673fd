/*
 * Runs the consent form in the real menu scene against a loopback server and checks when it asks
 * for the player's region, when it shows, and what an answer stores. A lookup starts after 2 s of
 * game time, its reply sets the static downloadedEEALocation, and a later frame outside a run
 * shows the form if it is needed. Answers go to Prefs and from there into the advert requests.
 * Game time advances with stepped frames while the server answers in wall time, so the helpers
 * handle the two separately.
 */
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/VideoAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "menus/MenuScene.h"
#include "menus/NMenuManager.h"
#include "run/TempData.h"
#include "services/AdmoraAds.h"
#include "services/QVConsentForm.h"
#include "services/QVHouseAdManager.h"
#include "tests/support/TestSupport.h"
#include "tools/adhost/AdHost.h"
#include "tools/testserver/TestServer.h"

namespace {

using testserver::Reply;

class ConsentFormTest : public testing::Test {
protected:
    // The server is built with the fixture, before SetUp, because Build needs its port for the
    // lookup setting.
    ConsentFormTest()
        : server(testserver::TlsFiles{test::SourcePath("tests/services/fixtures/loopback.crt"),
                                      test::SourcePath("tests/services/fixtures/loopback.key")}) {}

    void SetUp() override { Build(); }

    // The menus' scene, pointed at the loopback lookup host over verified TLS.
    void Build() {
        engine::Settings::Set("net.ca_file", test::SourcePath("tests/services/fixtures/testca.crt"));
        engine::Settings::Set(QVConsentForm::LookupHostSetting, "127.0.0.1:" + std::to_string(server.port()));
        engine::Application::setInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        manager = menus::BuildMenuObjects();
        form = dynamic_cast<QVConsentForm*>(manager->m_ConsentForm);
        ASSERT_NE(form, nullptr);
        test::StepFrames(1);
    }

    // Steps frames (sleeping a little, so the loopback server gets its turns) until done
    // or the wall-clock limit.
    void StepUntil(const std::function<bool()>& done, double wallSeconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            test::StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Game seconds, stepping in frames.
    void StepGameSeconds(float seconds) { StepUntilGameTime(engine::Time::time() + seconds); }
    // The short sleep gives the server's threads a turn without slowing long stretches of game
    // time much. The end may be overshot by up to one frame.
    void StepUntilGameTime(float t) {
        while (engine::Time::time() < t) {
            test::StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    bool FormShowing() const { return form->IsPanelShowing(); }

    testserver::TestServer server;
    NMenuManager* manager = nullptr;
    QVConsentForm* form = nullptr;
};

TEST_F(ConsentFormTest, TheLookupReplyDecidesWhetherTheFormShows) {
    struct Case {
        const char* what;
        Reply reply;
        bool succeeds;  // the lookups stop
        bool shows;
    };
    Reply html = Reply::Bytes("<html><body>Service unavailable</body></html>", "text/html");
    // Only a real false keeps the form hidden: a missing member or a value of another type counts
    // as unknown, and the form shows. A 500 or a body that is not JSON is no answer at all, so
    // nothing is decided and the lookups go on.
    const Case cases[] = {
        {"in the area", Reply::Text(R"({"is_request_in_eea_or_unknown":true})"), true, true},
        {"outside", Reply::Text(R"({"is_request_in_eea_or_unknown":false})"), true, false},
        {"no answer member", Reply::Text("{}"), true, true},
        {"a text, not a flag", Reply::Text(R"({"is_request_in_eea_or_unknown":"true"})"), true, true},
        {"server error", Reply::Status(500), false, false},
        {"an HTML page", html, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetAll();
        server.On(QVConsentForm::LookupPath, c.reply);
        // The server lives through all the rows and its count keeps rising, so each row compares
        // with its own starting value.
        int before = server.Count(QVConsentForm::LookupPath);
        Build();
        StepGameSeconds(1.9f);
        EXPECT_EQ(server.Count(QVConsentForm::LookupPath), before) << "the first lookup waits 2 s";
        // Both conditions are needed. The flag alone is also false before the lookup starts, which
        // would end the wait at once, and the count alone rises before the reply has been handled.
        StepUntil([&] { return server.Count(QVConsentForm::LookupPath) > before && !form->lookupInFlight(); },
                  10);
        StepGameSeconds(0.1f);
        EXPECT_EQ(QVConsentForm::downloadedEEALocation, c.succeeds);
        EXPECT_EQ(FormShowing(), c.shows);
        // A success ends the lookups; a failure is tried again 2 s later.
        StepGameSeconds(2.2f);
        StepUntil([&] { return !form->lookupInFlight(); }, 10);
        // The 0.1 s and 2.2 s stepped since the first reply leave room for the retry due after 2
        // s, but not for a further one after about 4 s. That gives two requests for a failure and
        // one for a success.
        EXPECT_EQ(server.Count(QVConsentForm::LookupPath) - before, c.succeeds ? 1 : 2);
    }
}

TEST_F(ConsentFormTest, ALateReplyIsNeverDoubledAndATimeoutIsTriedAgain) {
    server.On(QVConsentForm::LookupPath,
              Reply{200, R"({"is_request_in_eea_or_unknown":true})", "application/json", {}, 5000});
    StepGameSeconds(2.1f);
    ASSERT_TRUE(form->lookupInFlight());
    // The reply is held back for 5 s of wall time, within the limit of 15. Frames keep running
    // meanwhile, which gives a second lookup every chance to start.
    StepUntil([&] { return QVConsentForm::downloadedEEALocation; }, 15);
    EXPECT_TRUE(QVConsentForm::downloadedEEALocation);
    EXPECT_EQ(server.Count(QVConsentForm::LookupPath), 1) << "no second lookup while one is out";
    test::StepFrames(1);
    EXPECT_TRUE(FormShowing());

    // With a timeout shorter than the delay the lookup is abandoned and asked again.
    test::ResetAll();
    // The server has already counted the lookup from the first half, so only the difference counts
    // from here on.
    int before = server.Count(QVConsentForm::LookupPath);
    Build();
    // Set after Build but before the 2 s wait has passed, so the first lookup already uses it. One
    // second is well short of the server's 5 s delay, so the lookup ends without an answer.
    engine::Settings::Set(QVConsentForm::LookupTimeoutSetting, "1");
    StepGameSeconds(2.1f);
    StepUntil([&] { return !form->lookupInFlight(); }, 5);
    EXPECT_FALSE(QVConsentForm::downloadedEEALocation);
    StepGameSeconds(2.1f);
    StepUntil([&] { return server.Count(QVConsentForm::LookupPath) - before >= 2; }, 5);
    EXPECT_EQ(server.Count(QVConsentForm::LookupPath) - before, 2);
}

TEST_F(ConsentFormTest, NoLookupWhileOfflineOrInARun) {
    server.On(QVConsentForm::LookupPath, Reply::Text(R"({"is_request_in_eea_or_unknown":true})"));
    engine::Settings::Set("net.offline", "true");
    // 4.5 s covers two of the 2 s waits, so a lookup that ignored the condition would have been
    // sent by now. The same span is used for the run below, and the count is checked once for
    // both.
    StepGameSeconds(4.5f);
    engine::Settings::Set("net.offline", "false");
    TempData::GameState = GameState::Playing;
    StepGameSeconds(4.5f);
    EXPECT_EQ(server.Count(QVConsentForm::LookupPath), 0);

    // The answer arrives once the run is over; the form waits for the first frame out of play.
    TempData::GameState = GameState::MainMenu;
    StepUntil([&] { return form->lookupInFlight(); }, 10);
    // The run begins with the lookup already out. The reply is still taken in, as the wait below
    // shows, and only the showing of the form is held back.
    TempData::GameState = GameState::Playing;
    StepUntil([&] { return QVConsentForm::downloadedEEALocation; }, 10);
    test::StepFrames(2);
    EXPECT_FALSE(FormShowing());
    // Death counts as out of play, so the form does not need the main menu to appear.
    TempData::GameState = GameState::Death;
    test::StepFrames(1);
    EXPECT_TRUE(FormShowing());
}

TEST_F(ConsentFormTest, AnsweringNoIsStoredAndKeptAcrossARestart) {
    // One file serves all three parts of the test. It is closed before each ResetAll and opened
    // again after it, so the later parts see only what was stored.
    test::TempDir data;
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    server.On(QVConsentForm::LookupPath, Reply::Text(R"({"is_request_in_eea_or_unknown":true})"));
    StepGameSeconds(2.1f);
    StepUntil([&] { return QVConsentForm::downloadedEEALocation; }, 10);
    test::StepFrames(1);
    ASSERT_TRUE(FormShowing());
    EXPECT_TRUE(QVConsentForm::shown);

    form->ManagePrefsOnClick();
    EXPECT_FALSE(form->Screen1->activeSelf());
    EXPECT_TRUE(form->Screen2->activeSelf());
    // Pressing and releasing the button, rather than calling its handler, also checks that the
    // button is wired to it.
    form->NoButton->Press();
    form->NoButton->Release(true);
    EXPECT_FALSE(FormShowing());
    EXPECT_FALSE(QVConsentForm::shown);
    EXPECT_TRUE(form->Screen1->activeSelf()) << "the next showing starts on the first screen";
    EXPECT_EQ(engine::VideoAds::StandIn().metaData().at("gdpr.consent"), "false");
    // The reply still says that the form is needed, so only the stored answer can keep it hidden
    // in these frames.
    test::StepFrames(3);
    EXPECT_FALSE(FormShowing()) << "an answered form is not shown again";

    // A new process: the keys come back from the file and adverts ask for non-personalised ones.
    engine::Prefs::Close();
    test::ResetAll();
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    EXPECT_TRUE(QVConsentForm::hasPickedConsent());
    EXPECT_FALSE(QVConsentForm::personalisedAdsAllowed());
    // The raw keys are read beside the accessors because the two numbers differ in meaning: 1 says
    // that an answer was given, 0 says that the answer was no.
    EXPECT_EQ(engine::Prefs::GetInt("hasPickedConsent"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("personalisedAdsAllowed"), 0);
    PluginInterface::AdmoraAdsInstance()->Create();
    test::StepFrames(2);
    const auto& requests = engine::DisplayAds::StandIn().loadRequests();
    ASSERT_FALSE(requests.empty());
    // The npa extra is the inverse of the stored permission: 0 for personalised adverts becomes
    // "1" here, and after a yes it becomes "0".
    for (const auto& r : requests) EXPECT_EQ(r.extras.at("npa"), "1");

    // Yes from the options menu later overwrites both, and the next requests are personalised.
    engine::Prefs::Close();
    test::ResetAll();
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    Build();
    // The handler is called directly because the form is not showing: an answer exists already,
    // and this one has to replace it.
    form->YesOnClick();
    EXPECT_TRUE(QVConsentForm::personalisedAdsAllowed());
    EXPECT_EQ(engine::VideoAds::StandIn().metaData().at("gdpr.consent"), "true");
    PluginInterface::AdmoraAdsInstance()->Create();
    test::StepFrames(2);
    ASSERT_FALSE(engine::DisplayAds::StandIn().loadRequests().empty());
    EXPECT_EQ(engine::DisplayAds::StandIn().loadRequests().back().extras.at("npa"), "0");
    engine::Prefs::Close();
}

TEST_F(ConsentFormTest, GermanyIsWrittenOnlyForARealCountryCode) {
    server.On(QVConsentForm::LookupPath, Reply::Text(R"({"is_request_in_eea_or_unknown":false})"));
    struct Case {
        const char* code;
        int stored;  // -1: not written
    };
    // A code counts when it is two capital letters other than XX, the value the house advert
    // manager holds when it has no country. So "de" and "DEU" write nothing, DE stores 1 and GB
    // stores 0.
    const Case cases[] = {{"XX", -1}, {"", -1}, {"de", -1}, {"DEU", -1}, {"DE", 1}, {"GB", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        test::ResetAll();
        Build();
        // Filled in after Build and before the lookup is due, so the code is already there when
        // the reply is handled.
        PluginInterface::HouseAdInstance()->m_Country_Code = c.code;
        StepGameSeconds(2.1f);
        StepUntil([&] { return QVConsentForm::downloadedEEALocation; }, 10);
        ASSERT_TRUE(QVConsentForm::downloadedEEALocation);
        // GetInt alone could not tell a key that was not written from a stored 0, so the two
        // outcomes are checked in different ways.
        if (c.stored < 0)
            EXPECT_FALSE(engine::Prefs::HasKey("isGermany"));
        else
            EXPECT_EQ(engine::Prefs::GetInt("isGermany"), c.stored);
    }
}

TEST_F(ConsentFormTest, AnUntrustedHostIsRefusedAndTheFormStaysHidden) {
    engine::Log::SetEcho(false);
    test::ResetAll();
    Build();
    // This has to follow Build, which sets the test authority itself.
    engine::Settings::Set("net.ca_file", "");  // the system's authorities do not know the test one
    server.On(QVConsentForm::LookupPath, Reply::Text(R"({"is_request_in_eea_or_unknown":true})"));
    int before = server.Count(QVConsentForm::LookupPath);
    StepGameSeconds(2.1f);
    StepUntil([&] { return !form->lookupInFlight(); }, 10);
    EXPECT_FALSE(QVConsentForm::downloadedEEALocation);
    // The TLS handshake fails before any request is sent, so the server's count must not move.
    EXPECT_EQ(server.Count(QVConsentForm::LookupPath), before);
    EXPECT_FALSE(FormShowing());
}

// Only a host name or address with an optional port is a lookup host; plain http only to this
// machine and only when asked for.
TEST(ConsentLookupHost, AHostWithAnythingMoreIsRefusedAndHttpIsForLoopbackOnly) {
    struct Case {
        const char* host;
        const char* allowHttp;
        const char* url;  // "" refused
    };
    // Plain http needs both a loopback host and "true" or "1"; "yes" leaves https in place.
    // 127.0.0.1.example.org only begins like the loopback address and is an ordinary name, so it
    // keeps https. Ports that are 0, empty or not a number are refused, as are a scheme, a path, a
    // user part, a space and a malformed bracketed address.
    const Case cases[] = {
        {"ads.example.com", "", "https://ads.example.com/getconfig/pubvendors"},
        {"127.0.0.1:8090", "", "https://127.0.0.1:8090/getconfig/pubvendors"},
        {"127.0.0.1:8090", "true", "http://127.0.0.1:8090/getconfig/pubvendors"},
        {"localhost:8090", "1", "http://localhost:8090/getconfig/pubvendors"},
        {"[::1]:8090", "true", "http://[::1]:8090/getconfig/pubvendors"},
        {"ads.example.com", "true", "https://ads.example.com/getconfig/pubvendors"},
        {"127.0.0.1.example.org", "true", "https://127.0.0.1.example.org/getconfig/pubvendors"},
        {"127.0.0.1:8090", "yes", "https://127.0.0.1:8090/getconfig/pubvendors"},
        {"user:secret@ads.example.com", "", ""},
        {"evil.example@ads.example.com", "", ""},
        {"https://ads.example.com", "", ""},
        {"ads.example.com/path", "", ""},
        {"ads.example.com:0", "", ""},
        {"ads.example.com:x", "", ""},
        {"ads.example.com:", "", ""},
        {"ads example.com", "", ""},
        {"[zz]:1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.allowHttp);
        engine::Settings::Set(QVConsentForm::LookupHostSetting, c.host);
        engine::Settings::Set(QVConsentForm::LookupAllowHttpSetting, c.allowHttp);
        std::string problem;
        EXPECT_EQ(QVConsentForm::LookupUrl(&problem), c.url);
        // The problem text is filled exactly when the host is refused: an accepted row has a
        // non-empty address and must leave it empty.
        EXPECT_EQ(problem.empty(), *c.url != '\0');
        EXPECT_EQ(problem.find("secret"), std::string::npos) << "the value is never repeated";
    }
    // A refused host starts no lookup and says why, once.
    engine::LogCapture log(true);
    engine::Settings::Set(QVConsentForm::LookupHostSetting, "user:secret@127.0.0.1:1");
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    NMenuManager* manager = menus::BuildMenuObjects();
    auto* form = dynamic_cast<QVConsentForm*>(manager->m_ConsentForm);
    ASSERT_NE(form, nullptr);
    // At 60 frames a second this is 5 s, well past the 2 s wait. The flag is checked after each
    // frame because a lookup that started and failed quickly could be missed by a single check at
    // the end.
    for (int i = 0; i < 60 * 5; ++i) {
        test::StepFrames(1);
        ASSERT_FALSE(form->lookupInFlight());
    }
    EXPECT_TRUE(log.Contains("user part"));
    for (const auto& l : log.lines()) EXPECT_EQ(l.message.find("secret"), std::string::npos) << l.message;
}

// The local advert host answers the lookup over plain http on this machine: from a country of
// the area the form shows, from one outside it does not.
TEST(ConsentLookupHost, TheLocalAdvertHostAnswersTheLookup) {
    for (const auto& [country, shows] : {std::pair<const char*, bool>{"FR", true}, {"GB", false}}) {
        SCOPED_TRACE(country);
        test::ResetAll();
        test::TempDir folder;
        // The folder is declared before the host and so is destroyed after it, which keeps it
        // there for as long as the host runs.
        adhost::AdHost host({folder.path(), country, 0});
        engine::Settings::Set(QVConsentForm::LookupHostSetting, "127.0.0.1:" + std::to_string(host.port()));
        engine::Settings::Set(QVConsentForm::LookupAllowHttpSetting, "true");
        engine::Application::setInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        NMenuManager* manager = menus::BuildMenuObjects();
        auto* form = dynamic_cast<QVConsentForm*>(manager->m_ConsentForm);
        ASSERT_NE(form, nullptr);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!QVConsentForm::downloadedEEALocation && std::chrono::steady_clock::now() < until) {
            test::StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(QVConsentForm::downloadedEEALocation);
        // The form reacts on a frame after the reply has been taken in, so one more is stepped
        // before looking at the panel.
        test::StepFrames(1);
        EXPECT_EQ(form->IsPanelShowing(), shows);
        EXPECT_EQ(QVConsentForm::isInEEAOrUnknown, shows);
    }
}

}  // namespace
