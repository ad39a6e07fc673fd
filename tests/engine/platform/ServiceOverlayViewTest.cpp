// The service placeholders as the player meets them: drawn over the game, taking its
// taps and its focus, and answered by tapping their controls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/Services.h"
#include "engine/platform/Store.h"
#include "engine/platform/VideoAds.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST_RESET_HOOK(ResetOverlayServices) {
    ResetServiceStandIns();
    Settings::Set("services.focus_on_overlay", "");
    Settings::Set("services.store_dialog", "");
    Application::setFocused(true);
}

// Hears the application's focus and pause as every behaviour does.
struct FocusLog : Behaviour {
    // Points at the fixture's log and is not owned here. Both handlers write through it unchecked,
    // so it must be set before the first focus or pause call; SetUp does so in the statement that
    // adds the component.
    std::vector<std::string>* lines = nullptr;
    void OnApplicationFocus(bool f) override { lines->push_back(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { lines->push_back(p ? "pause" : "resume"); }
};

// The game's button, the focus listener and the callbacks of each test write to one log, so
// comparing that log checks the order between them and not just that each was called.
class ServiceOverlayViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests count on this size: (320, 480) is the middle of the screen, and the banner
        // strip ends at y 960.
        Screen::SetSize(640, 960);
        ServiceOverlayView::Install();
        // The game's own UI: a camera and a button in the middle of the screen.
        SceneObject::Create("UICamera")->AddComponent<UICamera>();
        // 300 by 300 in the middle covers x 170 to 470 and y 330 to 630, so a tap at (320, 480)
        // hits the button and one at (320, 920) misses it.
        SceneObject* play = SceneObject::Create("PlayButton");
        play->AddComponent<UISprite>()->size = {300, 300};
        play->AddComponent<UIButton>()->onClick.Add([this] { log.push_back("play clicked"); });
        SceneObject::Create("Listener")->AddComponent<FocusLog>()->lines = &log;
        test::StepFrames(1);
    }

    // The first active UI item of that name or path, found as a script finds it.
    static UIItem* ItemNamed(const std::string& path) {
        // The first match wins, so a name that several items share needs a longer path to tell
        // them apart.
        for (UIItem* item : World::FindObjectsOfType<UIItem>()) {
            std::string full = item->sceneObject()->name();
            for (Transform* t = item->transform()->parent(); t; t = t->parent())
                full = t->sceneObject()->name() + "/" + full;
            // Matches the item's own name, its whole path, or the end of that path. The slash
            // before the end keeps matches to whole names: "Interstitial/Close" finds
            // "ServiceOverlays/Interstitial/Close", while "lose" finds nothing there.
            if (item->sceneObject()->name() == path || full == path ||
                (full.size() > path.size() && full.ends_with("/" + path)))
                return item;
        }
        return nullptr;
    }
    // Presses and releases the centre of an item's collider with a finger, as "tap <name>" does.
    static bool TapNamed(const std::string& path) {
        // A missing item gives false and no tap, which the tests turn into a failure with
        // ASSERT_TRUE. An item that is found must have a collider, and some camera must see its
        // layer, as both are used unchecked below.
        UIItem* item = ItemNamed(path);
        if (!item) return false;
        Rect r = item->collider()->localRect();
        // The collider's rectangle is in the item's own space, while touches are given in logical
        // screen units, so the centre goes through world space and then through a camera.
        Vector3 world = item->transform()->TransformPoint(Vector3(r.center(), 0.0f));
        UICamera* cam = nullptr;
        // Of the cameras that see the item's layer, the one with the greatest depth is used; on a
        // tie the first one found stays.
        for (UICamera* c : World::FindObjectsOfType<UICamera>())
            if (c->Sees(item->sceneObject()->layer()) && (!cam || c->depth > cam->depth)) cam = c;
        Vector2 at = cam->WorldToLogical(world);
        TapAt(at);
        return true;
    }
    // Press and release get a frame each, so the UI sees the finger down before it sees it lifted.
    // A tap therefore moves the clock on by two frames.
    static void TapAt(Vector2 at) {
        Input::TouchDown(0, at);
        test::StepFrames(1);
        Input::TouchUp(0, at);
        test::StepFrames(1);
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        // A label counts only if it has quads in the last frame's draw list, so a label that
        // exists but was not drawn is left out. Step a frame after a change before asking.
        for (UILabel* l : World::FindObjectsOfType<UILabel>())
            if (!UISystem::FrameDrawList().QuadsOf(l).empty()) out.push_back(l->text());
        return out;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    std::vector<std::string> log;
};

TEST_F(ServiceOverlayViewTest, AnInterstitialCoversTheScreenTakesTheFocusAndClosesByName) {
    // Shows first that this spot hits the button, so that silence at the same spot later can be
    // put down to the advert.
    TapAt({320, 480});
    ASSERT_EQ(log, (std::vector<std::string>{"play clicked"}));
    log.clear();

    auto ad = DisplayAds::Get().CreateInterstitial("unit/inter");
    ad->events.onOpened = [this] { log.push_back("opened"); };
    ad->events.onClosed = [this] {
        log.push_back("closed focused=" + std::to_string(Application::isFocused()));
    };
    ad->Load({});
    test::StepFrames(1);
    ad->Show();
    test::StepFrames(2);
    // The game loses the focus and is paused before the advert's own onOpened runs.
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "opened"}));
    EXPECT_FALSE(Application::isFocused());

    // Drawn last, over the whole screen, with its text and controls.
    const UIDrawList& list = UISystem::FrameDrawList();
    SceneObject* blocker =
        ServiceOverlayView::root()->transform()->Find("Interstitial/Blocker")->sceneObject();
    Rect cover = list.BoundsOf(blocker->GetComponent<UISprite>());
    EXPECT_FLOAT_EQ(cover.x, 0.0f);
    EXPECT_FLOAT_EQ(cover.y, 0.0f);
    EXPECT_FLOAT_EQ(cover.width, 640.0f);
    EXPECT_FLOAT_EQ(cover.height, 960.0f);
    auto texts = Texts();
    EXPECT_TRUE(Has(texts, "Interstitial advert (stand-in)"));
    EXPECT_TRUE(Has(texts, "Close"));
    UISprite* play = World::Find("PlayButton")->GetComponent<UISprite>();
    ASSERT_FALSE(list.QuadsOf(play).empty());
    // Quads are compared by their place in the draw list: the button's first one comes before the
    // blocker's, so the blocker is painted over it. The ASSERT above makes sure that front() has a
    // button quad to return.
    EXPECT_LT(list.QuadsOf(play).front(), list.QuadsOf(blocker->GetComponent<UISprite>()).front());

    // A tap on the game's button beneath reaches nothing.
    TapAt({320, 480});
    // Still the three lines from the opening: neither "play clicked" nor a close was added.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(DisplayAds::StandIn().interstitialShowing());

    ASSERT_TRUE(TapNamed("Close"));
    test::StepFrames(1);
    EXPECT_FALSE(DisplayAds::StandIn().interstitialShowing());
    // The game is resumed and focused before onClosed runs. The flag is read inside the callback,
    // where true prints as 1, so code run from onClosed already finds the application focused.
    EXPECT_EQ(
        log, (std::vector<std::string>{"unfocus", "pause", "opened", "resume", "focus", "closed focused=1"}));
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Has(Texts(), "Interstitial advert (stand-in)"));

    // The game's button takes taps again.
    log.clear();
    TapAt({320, 480});
    EXPECT_EQ(log, (std::vector<std::string>{"play clicked"}));
}

TEST_F(ServiceOverlayViewTest, VideosAndPurchaseDialogsGiveTheFocusBackBeforeTheirResult) {
    // The button is both the control to tap and, when it is "Skip", the sign that the case is a
    // video. The result is the expected log line without its focus ending, which the loop adds.
    struct Case {
        const char* name;
        const char* button;
        const char* result;
    };
    const Case cases[] = {
        {"video skipped", "Skip", "video Skipped"},
        {"purchase bought", "Buy", "bought drovelcoins1"},
        {"purchase cancelled", "Cancel", "failed drovelcoins1 UserCancelled"},
    };
    // Makes the purchase dialog wait for a tap on Buy or Cancel. Without this setting it answers
    // itself, as the next test shows.
    Settings::Set("services.store_dialog", "viewer");
    StoreListener listener;
    listener.processPurchase = [this](const Product& p, const std::string&) {
        log.push_back("bought " + p.id + " focused=" + std::to_string(Application::isFocused()));
        return PurchaseProcessingResult::Complete;
    };
    listener.onPurchaseFailed = [this](const Product& p, PurchaseFailureReason r) {
        log.push_back("failed " + p.id + " " + PurchaseFailureReasonName(r) +
                      " focused=" + std::to_string(Application::isFocused()));
    };
    Store::Get().Initialize({{"drovelcoins1", ProductType::Consumable}}, listener);
    VideoAds::Get().Initialize("game");
    test::StepFrames(1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        bool video = std::string(c.button) == "Skip";
        if (video)
            VideoAds::Get().Show("rewardedVideo", [this](ShowResult r) {
                log.push_back(std::string("video ") + ShowResultName(r) +
                              " focused=" + std::to_string(Application::isFocused()));
            });
        else
            Store::Get().InitiatePurchase("drovelcoins1");
        test::StepFrames(2);
        // The game has lost the focus, but no result has come: the video or dialog is still
        // waiting.
        EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause"}));
        auto texts = Texts();
        EXPECT_TRUE(
            Has(texts, video ? "Rewarded video (stand-in) 5" : "Purchase (stand-in) drovelcoins1 for $0.99"));
        // Nothing beneath takes a tap while it waits for the viewer.
        TapAt({320, 480});
        EXPECT_EQ(log.size(), 2u);

        ASSERT_TRUE(TapNamed(c.button));
        test::StepFrames(1);
        // The result comes last and ends in "focused=1" in each case, whether the viewer skipped,
        // bought or cancelled.
        EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus",
                                                 std::string(c.result) + " focused=1"}));
        // The control must be gone before the next case opens its own cover.
        EXPECT_EQ(ItemNamed(c.button), nullptr);
    }
}

// Ends a cover in three ways that involve no tap: a dialog that answers itself, a video whose
// result is already due when it is shown, and an advert that is destroyed. The log is cleared
// between them, so each part is compared alone.
TEST_F(ServiceOverlayViewTest, TheFocusIsGivenBackWhateverEndsTheCover) {
    // A purchase dialog that answers itself (headless): lost and back on the frame of its result.
    StoreListener listener;
    listener.processPurchase = [this](const Product& p, const std::string&) {
        log.push_back("bought " + p.id);
        return PurchaseProcessingResult::Complete;
    };
    Store::Get().Initialize({{"drovelgems1", ProductType::Consumable}}, listener);
    test::StepFrames(1);
    Store::Get().InitiatePurchase("drovelgems1");
    test::StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "bought drovelgems1"}));

    // A video whose scripted result comes before its screen could take the focus: never taken.
    log.clear();
    VideoAds::Get().Initialize("game");
    test::StepFrames(1);
    VideoAds::StandIn().SetNextResult(ShowResult::Finished);
    // The result is due on the current frame, so it is ready as soon as the queue next runs.
    VideoAds::StandIn().FireAt(Time::frameCount());
    VideoAds::Get().Show("rewardedVideo", [this](ShowResult) { log.push_back("video"); });
    test::StepFrames(3);
    // A single line means that the focus was neither taken nor given back, even with frames to
    // spare after the result.
    EXPECT_EQ(log, (std::vector<std::string>{"video"}));

    // An advert destroyed while it shows gives the focus back on the next frame.
    log.clear();
    auto ad = DisplayAds::Get().CreateInterstitial("unit/inter");
    ad->Load({});
    test::StepFrames(1);
    ad->Show();
    test::StepFrames(1);
    ad->Destroy();
    test::StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
    // The listener's lines could look right while a cover was still held; the count at zero rules
    // that out.
    EXPECT_EQ(ServiceFocus::covers(), 0);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(ItemNamed("Close"), nullptr);
}

TEST_F(ServiceOverlayViewTest, TheFocusStaysWhenASettingSaysSoAndABannerBlocksOnlyItsStrip) {
    Settings::Set("services.focus_on_overlay", "false");
    SceneObject* top = SceneObject::Create("TopBar");
    // The middle of the screen is y 480, so this bar is centred at 910 and, at 100 high, spans 860
    // to 960: exactly the strip that the banner will cover.
    top->transform()->setLocalPosition({0, 430, 0});
    top->AddComponent<UISprite>()->size = {640, 100};
    top->AddComponent<UIButton>()->onClick.Add([this] { log.push_back("top clicked"); });
    auto banner = DisplayAds::Get().CreateBanner("unit/banner", AdPosition::Top);
    banner->Load({});
    test::StepFrames(2);
    ASSERT_TRUE(DisplayAds::StandIn().bannerVisible());
    // The banner strip is 100 pixels high at the top (logical y 860 to 960).
    SceneObject* strip = ServiceOverlayView::root()->transform()->Find("Banner/Blocker")->sceneObject();
    Rect r = UISystem::FrameDrawList().BoundsOf(strip->GetComponent<UISprite>());
    EXPECT_FLOAT_EQ(r.y, 860.0f);
    EXPECT_FLOAT_EQ(r.height, 100.0f);
    // A banner brings no Close control, so the one tapped below belongs to the interstitial.
    EXPECT_EQ(ItemNamed("Close"), nullptr);

    auto ad = DisplayAds::Get().CreateInterstitial("unit/inter");
    ad->events.onClosed = [this] { log.push_back("closed"); };
    ad->Load({});
    test::StepFrames(1);
    ad->Show();
    test::StepFrames(2);
    ASSERT_TRUE(TapNamed("ServiceOverlays/Interstitial/Close"));
    test::StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));  // no focus or pause calls
    EXPECT_TRUE(Application::isFocused());

    // Under the banner only its strip takes the tap; the game's button still works.
    TapAt({320, 920});
    // The tap at y 920 fell inside the strip from 860 to 960 and must leave no "top clicked"; this
    // one, at y 480, is well below it and must reach the game.
    TapAt({320, 480});
    EXPECT_EQ(log, (std::vector<std::string>{"closed", "play clicked"}));
}

}  // namespace
