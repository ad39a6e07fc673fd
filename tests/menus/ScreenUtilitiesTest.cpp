/*
 * Exercises three menu helpers through their public calls: a component that shrinks an object on
 * squat screens, a handler that polls the screen's orientation and tells its listeners, and
 * activator templates that open panels on request. Screen size, orientation, listeners and pending
 * requests are static state, so each test sets what it needs before it enables a component, wakes
 * an instance or steps frames. The scale checks run on enabling or by a direct call, the
 * orientation checks need frames to pass, and the activator checks act at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "menus/GameObjectActivator.h"
#include "menus/ScaleIfBelowScreenRatio.h"
#include "menus/ScreenOrientationHandler.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::Screen;
using engine::ScreenOrientation;
using engine::Vector3;

namespace {

// Counts its openings. The base Open runs first, so the count rises only after the template has
// done its own work.
struct TestPanel : GameObjectActivator<TestPanel> {
    int opens = 0;
    void Open() override {
        GameObjectActivator::Open();
        ++opens;
    }
};
struct TestPopUp : PopUpActivator<TestPopUp> {
    int opens = 0;
    void Open() override {
        PopUpActivator::Open();
        ++opens;
    }
};

// The pending request is a static of each activator type, so one left over from a test would open
// the first instance created by a later one.
TEST_RESET_HOOK(ResetScreenUtilities) {
    TestPanel::ResetForTests();
    TestPopUp::ResetForTests();
}

struct RatioCase {
    int width, height;
    float minRatio;
    bool scaled;
};

TEST(ScaleIfBelowScreenRatio, ScalesOnlyScreensSquatterThanTheRatio) {
    const RatioCase cases[] = {
        {1080, 1920, 1.7f, false},  // 1.78
        {1080, 1920, 1.8f, true},   // 1.78
        {640, 960, 1.5f, false},    // exactly the ratio is not below it
        {768, 1024, 1.5f, true},    // 1.33
        {1920, 1080, 1.0f, true},   // landscape
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " below " << c.minRatio);
        Screen::SetSize(c.width, c.height);
        auto* s = SceneObject::Create("logo")->AddComponent<ScaleIfBelowScreenRatio>();
        s->minRatio = c.minRatio;
        s->XScale = 0.8f;
        s->yScale = 0.7f;
        // CheckScale is called directly because AddComponent had already enabled the component
        // before minRatio and the scales were filled in.
        EXPECT_EQ(s->CheckScale(), c.scaled);
        // The ratio is height over width: 1920 / 1080 is 1.78, which passes a minimum of 1.7 and
        // falls below 1.8. zScale is not set here, so z stays 1.
        EXPECT_EQ(s->transform()->localScale(), c.scaled ? Vector3(0.8f, 0.7f, 1.0f) : Vector3(1.0f));
    }
}

TEST(ScaleIfBelowScreenRatio, ChecksOnEveryEnableAndNeverScalesBack) {
    Screen::SetSize(1080, 1920);
    auto* s = SceneObject::Create("logo")->AddComponent<ScaleIfBelowScreenRatio>();
    s->minRatio = 1.8f;
    s->XScale = s->yScale = s->zScale = 0.5f;
    EXPECT_EQ(s->transform()->localScale(), Vector3(1.0f));  // enabled before the values were set
    s->sceneObject()->SetActive(false);
    s->sceneObject()->SetActive(true);
    EXPECT_EQ(s->transform()->localScale(), Vector3(0.5f));
    // 2400 / 1080 is 2.22, now above 1.8, yet the 0.5 scale stays: the check can shrink but does
    // not restore.
    Screen::SetSize(1080, 2400);
    s->setEnabled(false);
    s->setEnabled(true);
    EXPECT_EQ(s->transform()->localScale(), Vector3(0.5f));
}

TEST(ScreenOrientationHandler, TellsListenersOfEachChangeAtTheNextPoll) {
    engine::LogCapture log;
    std::vector<ScreenOrientation> heard;
    int id = ScreenOrientationHandler::AddListener([&](ScreenOrientation o) { heard.push_back(o); });
    ASSERT_NE(id, 0);
    ScreenOrientationHandler* h = ScreenOrientationHandler::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->polling());
    test::StepFrames(30);
    EXPECT_TRUE(heard.empty());

    Screen::orientation = ScreenOrientation::LandscapeLeft;
    test::StepFrames(13);  // one poll every 0.2 s
    EXPECT_EQ(heard, std::vector<ScreenOrientation>{ScreenOrientation::LandscapeLeft});
    EXPECT_EQ(ScreenOrientationHandler::lastScreenOrientation, ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(log.Contains("Screen Orientation changed to: LandscapeLeft"));
    // Further polls that find the same orientation tell nobody, so the count stays at one.
    test::StepFrames(30);
    EXPECT_EQ(heard.size(), 1u);

    // With no listener left the handler still polls: the count stands still while
    // lastScreenOrientation moves on.
    ScreenOrientationHandler::RemoveListener(id);
    Screen::orientation = ScreenOrientation::Portrait;
    test::StepFrames(13);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ScreenOrientationHandler::lastScreenOrientation, ScreenOrientation::Portrait);

    ScreenOrientationHandler::AddListener([&](ScreenOrientation o) { heard.push_back(o); });
    ScreenOrientationHandler::RemoveAllListeners();
    Screen::orientation = ScreenOrientation::PortraitUpsideDown;
    test::StepFrames(13);
    EXPECT_EQ(heard.size(), 1u);
}

TEST(ScreenOrientationHandler, OutlivesSceneLoads) {
    engine::World::RegisterScene("other", [](engine::Scene&) {});
    ScreenOrientationHandler* h = ScreenOrientationHandler::Instance();
    engine::World::LoadScene("other");
    test::StepFrames(2);
    // The same pointer shows that the handler itself survived the load, and was not replaced by a
    // new one on request.
    EXPECT_EQ(ScreenOrientationHandler::Instance(), h);
    EXPECT_TRUE(h->sceneObject()->scene()->isPersistent());
}

TEST(ScreenOrientationHandler, NeverPollsWhenAutoRotationStaysInPortrait) {
    // Both landscape flags go off before the handler is first used in this test, so it starts with
    // no landscape turn to watch for.
    Screen::autorotateToLandscapeLeft = Screen::autorotateToLandscapeRight = false;
    std::vector<ScreenOrientation> heard;
    ScreenOrientationHandler::AddListener([&](ScreenOrientation o) { heard.push_back(o); });
    EXPECT_FALSE(ScreenOrientationHandler::Instance()->polling());
    Screen::orientation = ScreenOrientation::PortraitUpsideDown;
    test::StepFrames(30);
    EXPECT_TRUE(heard.empty());
    // Screen::orientation has changed, but without a poll nothing copies it into
    // lastScreenOrientation.
    EXPECT_EQ(ScreenOrientationHandler::lastScreenOrientation, ScreenOrientation::Portrait);
}

TEST(ScreenOrientationHandler, ListenersAreRefusedOnceTheApplicationQuits) {
    int id = ScreenOrientationHandler::AddListener([](ScreenOrientation) {});
    ScreenOrientationHandler* h = ScreenOrientationHandler::Instance();
    engine::World::SendApplicationQuit();
    ASSERT_TRUE(ScreenOrientationHandler::Quitting());
    // Zero is the id of a refused listener; a registered one gets a nonzero id.
    EXPECT_EQ(ScreenOrientationHandler::AddListener([](ScreenOrientation) {}), 0);
    ScreenOrientationHandler::RemoveListener(id);
    ScreenOrientationHandler::RemoveAllListeners();
    // The listener added before quitting is still counted: both removals do nothing once the
    // application quits.
    EXPECT_EQ(h->OnScreenOrientationChange.size(), 1u);
}

TEST(GameObjectActivator, ARequestWithoutAnInstanceWaitsForTheNextOneToWake) {
    TestPanel::Activate();
    EXPECT_TRUE(TestPanel::activate);
    // Placed inactive, it wakes (and opens) only when first activated.
    SceneObject* o = SceneObject::Create("panel");
    o->SetActive(false);
    auto* first = o->AddComponent<TestPanel>();
    EXPECT_EQ(first->opens, 0);
    o->SetActive(true);
    EXPECT_EQ(first->opens, 1);
    // The first instance to wake uses up the request and clears the flag, which is why the second
    // stays closed.
    EXPECT_FALSE(TestPanel::activate);
    auto* second = SceneObject::Create("panel2")->AddComponent<TestPanel>();
    EXPECT_EQ(second->opens, 0);
    EXPECT_EQ(first->opens, 1);
}

TEST(GameObjectActivator, ShowNowOpensOnlyLiveInstancesAndKeepsNoRequest) {
    TestPopUp::Activate(true);
    // With true the request is not stored, so the popup created next stays closed until it is
    // asked again.
    EXPECT_FALSE(TestPopUp::activate);
    auto* late = SceneObject::Create("popup")->AddComponent<TestPopUp>();
    EXPECT_EQ(late->opens, 0);
    TestPopUp::Activate(true);
    EXPECT_EQ(late->opens, 1);
}

TEST(GameObjectActivator, ARequestOpensEveryLiveInstanceOfItsOwnTypeOnly) {
    auto* a = SceneObject::Create("a")->AddComponent<TestPopUp>();
    auto* b = SceneObject::Create("b")->AddComponent<TestPopUp>();
    auto* gone = SceneObject::Create("gone")->AddComponent<TestPopUp>();
    auto* panel = SceneObject::Create("panel")->AddComponent<TestPanel>();
    engine::World::DestroyImmediate(gone->sceneObject());
    TestPopUp::Activate();
    EXPECT_EQ(a->opens, 1);
    EXPECT_EQ(b->opens, 1);
    EXPECT_FALSE(TestPopUp::activate);  // each instance cleared it
    EXPECT_EQ(panel->opens, 0);
    EXPECT_FALSE(TestPanel::activate);
    // Two of the three popups are left: destroying an instance takes its subscription with it.
    EXPECT_EQ(TestPopUp::OnOpenInvoke.size(), 2u);
}

}  // namespace
