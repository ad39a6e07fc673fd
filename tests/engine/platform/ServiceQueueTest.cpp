/*
 * Checks when service callbacks run, and what a full-screen service does to the game beneath it.
 * The queue tests post callbacks for frames counted from the current one, step the clock with
 * test::StepFrames and compare the order in which they ran. The last test puts one game object at
 * a time under an interstitial, a video and a purchase dialog, and compares its updates, routine,
 * clock and touches before, during and after the cover.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/Services.h"
#include "engine/platform/Store.h"
#include "engine/platform/VideoAds.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST_RESET_HOOK(ResetServices) {
    ResetServiceStandIns();
}

TEST(ServiceQueueTest, RunsCallbacksAtTheirFrameInPostOrder) {
    std::vector<std::string> seen;
    int now = Time::frameCount();
    // Posted first but due a frame later than the next one, so the due frame must count before the
    // order of posting.
    ServiceQueue::PostAt(now + 2, [&] { seen.push_back("b@" + std::to_string(Time::frameCount())); });
    ServiceQueue::PostAt(now + 1, [&] {
        seen.push_back("a@" + std::to_string(Time::frameCount()));
        // Posted while draining for this very frame: runs in the next pass, first as the most overdue.
        ServiceQueue::PostAt(Time::frameCount(),
                             [&] { seen.push_back("c@" + std::to_string(Time::frameCount())); });
    });
    ServiceQueue::PostAt(now + 2, [&] { seen.push_back("d@" + std::to_string(Time::frameCount())); });
    EXPECT_TRUE(seen.empty());

    test::StepFrames(3);
    auto at = [&](int offset) { return std::to_string(now + offset); };
    // With now at 10: frame 11 runs a, which posts c for frame 11. That pass is already under way,
    // so c waits for frame 12, where it goes before b and d because it was due earlier. Those two
    // share a due frame and keep their posting order.
    EXPECT_EQ(seen, (std::vector<std::string>{"a@" + at(1), "c@" + at(2), "b@" + at(2), "d@" + at(2)}));
}

TEST(ServiceQueueTest, DropsCallbacksWhoseOwnerIsGone) {
    int runs = 0;
    auto owner = std::make_shared<int>(0);
    ServiceQueue::PostAt(
        Time::frameCount() + 1, [&] { ++runs; }, owner);
    // Drops the last shared_ptr before the callback is due. The queue must not keep the owner
    // alive itself, or the callback would still run.
    owner.reset();
    ServiceQueue::PostAt(Time::frameCount() + 1, [&] { runs += 10; });
    test::StepFrames(2);
    // The two callbacks add different amounts, so the sum tells which ran: 10 is the one without
    // an owner alone, 11 would be both.
    EXPECT_EQ(runs, 10);
    // The dropped callback has left the queue too, not just been passed over.
    EXPECT_EQ(ServiceQueue::Pending(), 0u);
}

TEST(ServiceQueueTest, PresenterSeesVisibleOverlaysEveryFrame) {
    int calls = 0;
    ServiceOverlays::SetPresenter([&](const std::vector<ServiceOverlay>&) { ++calls; });
    test::StepFrames(3);
    // No service is shown here, so the presenter is called on each frame even with nothing to
    // present; that is how it can learn that an overlay has gone.
    EXPECT_EQ(calls, 3);
}

// What the game does each frame: its updates, its routines and the game clock they see.
class GameClock : public Behaviour {
public:
    int updates = 0, routineTicks = 0;
    std::vector<float> seen;  // game time at each update
    void Update() override {
        ++updates;
        seen.push_back(Time::time());
    }
    void Start() override { StartRoutine(Tick()); }
    // Waits before it counts, so starting the routine adds no tick by itself.
    Routine Tick() {
        while (true) {
            co_await NextFrame();
            ++routineTicks;
        }
    }
};

bool SeesFinger(int finger) {
    const auto& t = Input::touches();
    return std::any_of(t.begin(), t.end(), [finger](const Touch& x) { return x.fingerId == finger; });
}

TEST(ServiceQueueTest, AFullScreenServiceSuspendsTheGameAndKeepsTheFingersThatLandOnIt) {
    // With the focus left alone, the standstill below comes from the cover and not from a lost
    // focus.
    Settings::Set("services.focus_on_overlay", "false");
    Settings::Set("services.store_dialog", "viewer");
    auto& ads = DisplayAds::StandIn();
    auto& videos = VideoAds::StandIn();
    auto& store = Store::StandIn();
    ads.Initialize({});
    auto banner = ads.CreateBanner("banner", AdPosition::Top);
    banner->Load({});
    auto interstitial = ads.CreateInterstitial("interstitial");
    interstitial->Load({});
    videos.Initialize("game");
    store.Initialize({{"pack", ProductType::Consumable}}, {});
    test::StepFrames(2);
    ASSERT_TRUE(ads.bannerVisible());

    struct Cover {
        const char* name;
        std::function<void()> open, close;
    };
    const Cover covers[] = {
        {"interstitial", [&] { interstitial->Show(); }, [&] { ads.CloseInterstitial(); }},
        {"video", [&] { videos.Show("rewardedVideo", {}); }, [&] { videos.Skip(); }},
        {"purchase dialog", [&] { store.InitiatePurchase("pack"); }, [&] { store.CancelPurchase(); }},
    };
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        // A new object for each cover, so no counts carry over from the one before.
        auto* game = SceneObject::Create("Game")->AddComponent<GameClock>();
        test::StepFrames(2);
        EXPECT_FALSE(World::suspended()) << "a banner covers nothing";
        Input::TouchDown(1, Vector2(10.0f));  // a finger on the game, before the cover
        test::StepFrames(1);
        c.open();
        ASSERT_TRUE(ServiceOverlays::CoversScreen());
        // Taken after the cover opens and before another frame runs, so any growth would have
        // happened under the cover.
        const int updates = game->updates, ticks = game->routineTicks;
        const float gameTime = Time::time(), realTime = Time::unscaledTime();
        Input::TouchDown(2, Vector2(300.0f));  // a press on the cover
        // Thirty frames at 60 a second are half a second: enough for the real clock to pass the
        // 0.4 checked below while the game clock must not move at all.
        test::StepFrames(30);
        EXPECT_TRUE(World::suspended());
        EXPECT_EQ(game->updates, updates);
        EXPECT_EQ(game->routineTicks, ticks);
        EXPECT_EQ(Time::time(), gameTime);
        EXPECT_GT(Time::unscaledTime(), realTime + 0.4f);
        EXPECT_TRUE(SeesFinger(2)) << "the cover's own controls take it";

        c.close();
        // The finger is still down from its press on the cover, and now moves over the uncovered
        // game.
        Input::TouchMove(2, Vector2(300.0f, 500.0f));
        test::StepFrames(3);
        EXPECT_FALSE(World::suspended());
        EXPECT_GT(game->updates, updates);
        EXPECT_GT(game->routineTicks, ticks);
        // Each update since the cover is worth 1/60 of a second of game time, so three would give
        // 0.05. Had the covered frames counted, the difference would be about half a second
        // larger.
        EXPECT_NEAR(game->seen.back() - gameTime, static_cast<float>(game->updates - updates) / 60.0f, 1e-4f)
            << "game time went on where it stood";
        // This finger went down before the cover opened, so its touch stays with the game.
        EXPECT_TRUE(SeesFinger(1));
        EXPECT_FALSE(SeesFinger(2)) << "a drag that began on the cover is no swipe on the game";
        Input::TouchUp(1, Vector2(10.0f));
        Input::TouchUp(2, Vector2(300.0f, 500.0f));
        test::StepFrames(2);
        // The same finger number again after a release: a touch is withheld for one press, not for
        // the finger from then on.
        Input::TouchDown(2, Vector2(40.0f));
        test::StepFrames(1);
        EXPECT_TRUE(SeesFinger(2)) << "the next press of that finger is the game's";
        Input::TouchUp(2, Vector2(40.0f));
        test::StepFrames(2);
        World::Destroy(game->sceneObject());
        test::StepFrames(1);
    }
}

}  // namespace
