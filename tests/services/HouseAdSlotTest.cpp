/*
 * Checks the path of a house advert from the manager's list through its slots to a renderer, and
 * from there to a picture, a looping video or a store page opened by a tap. The fixture tests
 * write the list and slot table straight into the shared manager, so no download runs; both have
 * to be in place before a slot or renderer asks for an advert. Settings, network reachability,
 * opened addresses and analytics events are shared by the whole process, so tests set them first
 * or compare against an earlier count. The sliding carousel, the full-screen advert and the
 * package id check are tested separately, without the manager.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UITexture.h"
#include "services/FullScreenHouseAd.h"
#include "services/HouseAdCarousel.h"
#include "services/QVAdRenderer.h"
#include "services/QVHouseAdInterface.h"
#include "services/QVHouseAdManager.h"
#include "services/QVHouseAdSlot.h"
#include "services/StoreLinks.h"
#include "tests/support/TestSupport.h"

namespace {

using Manager = PluginInterface::QVHouseAdManager;
// Has to equal the id the game takes for itself; otherwise the own-game cases below would show
// their DEATH advert instead of falling back.
const char* kOwnGame = "com.catrunner.game";  // the shipped key file's package id

// With `picture` false the image stays null, which stands for an advert whose picture has not
// arrived and for video adverts, which draw from a clip.
std::shared_ptr<QVHouseAd> Ad(const std::string& slot, const std::string& package, bool picture = true) {
    auto ad = std::make_shared<QVHouseAd>();
    ad->slotId = slot;
    ad->adURL = package;
    ad->active = true;
    ad->imageURL = "http://host/" + slot + ".png";
    if (picture) ad->image = engine::UITexture::SolidColor(32, 32, engine::Color(1, 0, 0, 1));
    return ad;
}

class HouseAdSlotTest : public testing::Test {
protected:
    void SetUp() override { manager = PluginInterface::HouseAdInstance(); }
    // As after a finished list download: the slot table exists and is empty.
    void Downloaded(std::vector<std::shared_ptr<QVHouseAd>> list) {
        manager->m_AdvertList = std::move(list);
        // Replaces any earlier table with an empty one, so slots are filled from the list just
        // stored when they are next asked for.
        manager->m_AdSlots.emplace();
    }
    // The picture sits on a child object, where Picture() looks for it, while the button shares
    // the renderer's own object, where the tap test fetches it.
    QVAdRenderer* Renderer(const std::string& slot, AdvertType type) {
        auto* obj = engine::SceneObject::Create("Renderer" + slot);
        obj->AddComponent<engine::UICollider>()->size = engine::Vector2(1.0f, 1.0f);
        obj->AddComponent<engine::UIButton>();
        auto* image = engine::SceneObject::Create("Picture", obj->transform());
        image->AddComponent<engine::UIRawImage>();
        auto* r = obj->AddComponent<QVAdRenderer>();
        r->slotName = slot;
        r->advertType = type;
        return r;
    }
    static engine::UIRawImage* Picture(QVAdRenderer* r) {
        return r->sceneObject()->GetComponentInChildren<engine::UIRawImage>(true);
    }
    Manager* manager = nullptr;
};

TEST_F(HouseAdSlotTest, OneRotationPerTypeIsSharedByEverySlot) {
    auto a1 = Ad("A", "com.x.a1"), a2 = Ad("A", "com.x.a2"), b1 = Ad("B", "com.x.b1"),
         b2 = Ad("B", "com.x.b2");
    manager->m_AdvertList = {a1, a2, b1, b2};
    engine::LogCapture log;
    // Nothing in this test fills m_AdSlots by hand, so this failed request also has to leave the
    // manager able to serve the next ones.
    EXPECT_EQ(manager->GetAdFromSlot("A", AdvertType::Small), nullptr) << "no slot table before a download";
    EXPECT_TRUE(log.Contains("QVHouseAdSlot: Advert list was empty", engine::LogType::Error));
    // Slots hold their adverts in reverse list order; one counter walks both.
    std::vector<std::shared_ptr<QVHouseAd>> got;
    for (const char* slot : {"A", "B", "A", "B"})
        got.push_back(manager->GetAdFromSlot(slot, AdvertType::Small));
    // Slot A holds {a2, a1} and slot B {b2, b1}. The shared counter runs 0, 1, 2, 3 and is taken
    // modulo 2, so A is always asked at index 0 and B at index 1. With a counter per slot the
    // result would be a2, b2, a1, b1.
    EXPECT_EQ(got, (std::vector<std::shared_ptr<QVHouseAd>>{a2, b1, a2, b1}));
    EXPECT_EQ(manager->GetAdFromSlot("A", AdvertType::FullScreen), a2)
        << "the other type has its own counter";
}

TEST(HouseAdSlotLogTest, AnEmptySlotIsReportedOncePerTimeItBecomesEmpty) {
    engine::LogCapture log;
    auto empties = [&] {
        int n = 0;
        // The comparison adds 0 or 1, so this counts the lines whose whole message matches.
        for (const auto& line : log.lines()) n += line.message == "QVHouseAdSlot: Advert list was empty";
        return n;
    };
    // A menu asks every frame; a new slot object of the same name is the same slot.
    for (int frame = 0; frame < 100; ++frame) {
        // The slot is built afresh on each pass, so the note that it was already reported must be
        // kept by name, outside the object.
        QVHouseAdSlot slot;
        slot.Name = "VIDEOHOUSEAD";
        EXPECT_EQ(slot.GetNextAdvert(AdvertType::Small), nullptr);
    }
    EXPECT_EQ(empties(), 1);
    QVHouseAdSlot other;
    other.Name = "ENDOFLEVEL";
    other.GetNextAdvert(AdvertType::Small);
    EXPECT_EQ(empties(), 2) << "each slot for itself";

    QVHouseAdSlot filled;
    filled.Name = "VIDEOHOUSEAD";
    filled.AddAdvert(std::make_shared<QVHouseAd>());
    // Handing out an advert clears the note for this name. Of the two empty requests that follow
    // only the first logs, which takes the count from 2 to 3.
    EXPECT_NE(filled.GetNextAdvert(AdvertType::Small), nullptr);
    QVHouseAdSlot emptied;
    emptied.Name = "VIDEOHOUSEAD";
    emptied.GetNextAdvert(AdvertType::Small);
    emptied.GetNextAdvert(AdvertType::Small);
    EXPECT_EQ(empties(), 3) << "empty again after it handed out an advert";
}

TEST_F(HouseAdSlotTest, SlotsTakeEveryAdvertWhoseIdContainsTheNameAndSkipInstalledGames) {
    auto plain = Ad("ENDOFLEVEL", "com.x.plain"), longer = Ad("ENDOFLEVEL_2", "com.x.longer");
    auto installed = Ad("ENDOFLEVEL_3", "com.x.installed");
    installed->gameInstalled = true;
    Downloaded({plain, longer, installed, Ad("TITLE", "com.x.title")});
    const QVHouseAdSlot& slot = manager->GetAdsWithSlotID("ENDOFLEVEL");
    // A slot matches when the advert's id contains its name, so ENDOFLEVEL also takes
    // ENDOFLEVEL_2. The order is the reverse of the list; TITLE does not match and the installed
    // game is left out.
    EXPECT_EQ(slot.m_AdList, (std::vector<std::shared_ptr<QVHouseAd>>{longer, plain}));
    // Built again after the next download, the slot keeps its earlier candidates too.
    manager->m_AdSlots.emplace();
    // The rebuilt slot holds the two earlier candidates plus the same two collected again, 2 + 2 =
    // 4: duplicates are not removed.
    EXPECT_EQ(manager->GetAdsWithSlotID("ENDOFLEVEL").m_AdList.size(), 4u);
}

TEST_F(HouseAdSlotTest, RenderersNeverShowTheGameItselfAndFallBackToTheGeneralSlot) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<QVHouseAd>> list;
        AdvertType type;
        const char* shown;  // package id, or "" for nothing
    };
    // The fallback depends on the type: Small turns to ENDOFLEVEL and FullScreen to INTERSTITIAL.
    // The fallback's advert goes through the own-game check as well, so a renderer can end up with
    // nothing.
    const Case cases[] = {
        {"own slot",
         {Ad("DEATH", "com.x.death"), Ad("ENDOFLEVEL", "com.x.end")},
         AdvertType::Small,
         "com.x.death"},
        {"own game falls back",
         {Ad("DEATH", kOwnGame), Ad("ENDOFLEVEL", "com.x.end")},
         AdvertType::Small,
         "com.x.end"},
        {"empty slot falls back", {Ad("INTERSTITIAL", "com.x.full")}, AdvertType::FullScreen, "com.x.full"},
        {"fallback is the game too",
         {Ad("DEATH", kOwnGame), Ad("ENDOFLEVEL", kOwnGame)},
         AdvertType::Small,
         ""},
        {"nothing at all", {}, AdvertType::FullScreen, ""},
        {"inactive renderer", {Ad("DEATH", "com.x.death")}, AdvertType::Inactive, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetAll();
        // Fetched again after the reset, so that the list goes into the instance the renderer will
        // ask.
        manager = PluginInterface::HouseAdInstance();
        Downloaded(c.list);
        auto* renderer = Renderer("DEATH", c.type);
        // An advert left from before makes the empty cases meaningful: Enable() has to clear it,
        // not merely leave a null pointer alone.
        renderer->advert = Ad("OLD", "com.x.old");
        engine::LogCapture log;
        renderer->Enable();
        EXPECT_EQ(renderer->advert ? renderer->advert->adURL : "", c.shown);
        if (renderer->advert) {
            EXPECT_EQ(Picture(renderer)->texture(), renderer->advert->image);
        }
    }
}

TEST_F(HouseAdSlotTest, APictureAdvertShowsItsPictureAndAVideoAdvertPlaysItsFileInALoop) {
    auto* renderer = Renderer("ANY", AdvertType::Small);
    auto picture = Ad("ANY", "com.x.pic");
    renderer->SetAdvert(picture);
    EXPECT_EQ(Picture(renderer)->texture(), picture->image);
    renderer->SetAdvert(Ad("ANY", "com.x.none", false));
    EXPECT_EQ(Picture(renderer)->texture(), picture->image) << "an advert without a picture changes nothing";

    auto video = Ad("VIDEOHOUSEAD", "com.x.video", false);
    video->imageURL = "http://host/clip.mp4?size=small";
    video->isVideo = true;
    renderer->SetAdvert(video);
    // isVideo alone starts nothing; the player is made only once videoClipPath is set, and it
    // plays that local file rather than imageURL.
    EXPECT_EQ(renderer->videoPlayer(), nullptr) << "no clip path yet: nothing plays";
    video->videoClipPath = GAME_RESOURCES_DIR "/Video/HouseAdPlaceholder.mp4";
    renderer->SetAdvert(video);
    auto* player = renderer->videoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isLooping);
    EXPECT_EQ(player->url, *video->videoClipPath);
    // The picture can change to the video only after a frame has been decoded, so some frames must
    // pass before the texture is compared.
    test::StepFrames(20);
    ASSERT_GT(player->framesDecoded(), 0);
    ASSERT_NE(Picture(renderer)->texture(), nullptr);
    EXPECT_NE(Picture(renderer)->texture(), picture->image);
    EXPECT_EQ(Picture(renderer)->texture()->width(), player->texture()->width());
}

TEST_F(HouseAdSlotTest, ATapOpensTheStorePageOnlyOnlineAndOnlyForAWellFormedPackageId) {
    struct Case {
        const char* package;
        bool online;
        const char* opened;  // "" for nothing
    };
    const Case cases[] = {
        {"com.x.game", true, "https://store.test/store/apps/details?id=com.x.game"},
        {"com.x.game", false, ""},
        {"com.x.game&referrer=evil", true, ""},
        {"../com.x", true, ""},
        {"nodots", true, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        test::ResetAll();
        engine::Settings::Set(StoreLinks::StoreHostSetting, "store.test");
        // Events of an earlier case would otherwise make the empty check below fail for taps that
        // open nothing.
        engine::Analytics::StandIn().Reset();
        engine::Application::setInternetReachability(
            c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                     : engine::NetworkReachability::NotReachable);
        auto* renderer = Renderer("ANY", AdvertType::Small);
        renderer->SetAdvert(Ad("ANY_SLOT", c.package));
        test::StepFrames(1);
        // The list of opened addresses may still hold earlier ones, so a tap is judged by whether
        // the list grew.
        const size_t before = engine::Application::openedURLs().size();
        engine::LogCapture log;
        auto* button = renderer->GetComponent<engine::UIButton>();
        button->Press();
        button->Release(true);
        const auto& opened = engine::Application::openedURLs();
        EXPECT_EQ(opened.size() > before ? opened.back() : "", c.opened);
        // A tap counts only when it opened the page.
        const auto& events = engine::Analytics::StandIn().events();
        EXPECT_EQ(!events.empty(), *c.opened != '\0');
        if (!events.empty()) {
            EXPECT_EQ(events.back().name, "HouseAd");
            EXPECT_EQ(events.back().parameter, "Clicked");
            EXPECT_EQ(events.back().value, "ANY_SLOT");
        }
    }
    // Reachability is application-wide, so it is left online for the tests that run afterwards.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(HouseAdCarouselTest, TheHolderSlidesToAndFroOneAdvertAtATime) {
    auto* obj = engine::SceneObject::Create("Carousel");
    // Kept inactive until adHolder is set, because enabling counts the holder's children and
    // resets its x.
    obj->SetActive(false);
    auto* holder = engine::SceneObject::Create("Holder", obj->transform());
    for (int i = 0; i < 3; ++i) engine::SceneObject::Create("Ad" + std::to_string(i), holder->transform());
    holder->transform()->setLocalPosition(engine::Vector3(7.0f, 0.0f, 1.0f));
    auto* carousel = obj->AddComponent<HouseAdCarousel>();
    carousel->adHolder = holder->transform();
    obj->SetActive(true);
    EXPECT_EQ(carousel->adCount, 3);
    EXPECT_FLOAT_EQ(holder->transform()->localPosition().x, 0.0f) << "reset on enable";

    // At creation: 5 s before the first slide, 3 s a slide, 5 s between slides.
    std::vector<float> seen;
    const float dt = 0.1f;
    float t = 0.0f;
    for (float sample : {4.9f, 6.5f, 10.0f, 18.0f, 26.0f, 34.0f, 42.0f}) {
        // The small margin stops rounding in the summed 0.1 s steps from adding one frame too
        // many.
        while (t < sample - 1e-4f) {
            test::StepFrames(1, dt);
            t += dt;
        }
        seen.push_back(holder->transform()->localPosition().y);
    }
    // Slides start at 5, 13, 21, 29 and 37 s and move 16 units each. At 6.5 s the first is
    // halfway, at 8; by 18 s the third advert is reached at 32, then the direction turns back to 0
    // and out again.
    const std::vector<float> expected{0.0f, 8.0f, 16.0f, 32.0f, 16.0f, 0.0f, 16.0f};
    ASSERT_EQ(seen.size(), expected.size());
    // At 16 units in 3 s, one 0.1 s frame moves about 0.53, so the tolerance allows for a slide
    // that starts one frame early or late.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 0.6f) << "sample " << i;
    EXPECT_FLOAT_EQ(holder->transform()->localPosition().z, 1.0f);

    // Enabled again, it starts over from the first advert.
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(carousel->adIndex, 0);
    // These 4 s lie within the 5 s wait. Enabling resets the index and x but not y, which still
    // has the 16 of the last sample.
    test::StepFrames(40, dt);
    EXPECT_FLOAT_EQ(holder->transform()->localPosition().y, 16.0f)
        << "kept while waiting before the first slide";
}

TEST(FullScreenHouseAdTest, TheAdvertButtonOpensTheLinkOfThePictureShownOnly) {
    auto* obj = engine::SceneObject::Create("FullScreen");
    auto* ad = obj->AddComponent<FullScreenHouseAd>();
    ad->houseAdObject = obj;
    engine::Settings::Set(StoreLinks::StoreHostSetting, "store.test");
    // Links are matched to pictures by index, and there is one link fewer than pictures, so index
    // 2 tests a picture without a link.
    ad->androidAdLinks = {"https://example.org/a", "market://details?id=com.x.b"};
    for (int i = 0; i < 3; ++i)
        ad->adTextures.push_back(engine::UITexture::SolidColor(4, 4, engine::Color(1, 1, 1, 1)));
    ad->quadMaterial =
        engine::SceneObject::Create("Quad", obj->transform())->AddComponent<engine::UIRawImage>();
    const size_t before = engine::Application::openedURLs().size();
    ad->GoToLink();
    EXPECT_EQ(engine::Application::openedURLs().size(), before) << "no picture chosen yet";
    std::vector<int> indexes;
    for (int i = 0; i < 4; ++i) {
        ad->SetNewTexture();
        indexes.push_back(ad->textureIndex);
    }
    // The first call chooses index 0, and after the last picture the index wraps round to 0.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(ad->quadMaterial->texture(), ad->adTextures[0]);
    ad->GoToLink();
    EXPECT_EQ(engine::Application::openedURLs().back(), "https://example.org/a");
    ad->SetNewTexture();
    ad->GoToLink();
    // A market link is turned into a page on the configured store host with the same id, while the
    // https link above was opened unchanged.
    EXPECT_EQ(engine::Application::openedURLs().back(), "https://store.test/store/apps/details?id=com.x.b");
    ad->SetNewTexture();  // index 2 has no link: nothing opens
    const size_t now = engine::Application::openedURLs().size();
    ad->GoToLink();
    EXPECT_EQ(engine::Application::openedURLs().size(), now);
    ad->CloseAd();
    EXPECT_FALSE(obj->activeSelf());
}

TEST(HouseAdInterfaceTest, PackageIdsHaveDotJoinedPartsStartingWithALetter) {
    for (const char* good : {"com.x", "com.example.game_2", "A.b1.C"})
        EXPECT_TRUE(StoreLinks::IsPackageId(good)) << good;
    // An id needs at least two non-empty parts, so "com" and "com..x" fail, and "com.1x" fails on
    // its leading digit. Refusing "/", "?" and spaces keeps the id a single value in the store
    // address.
    for (const char* bad : {"", "com", "com.", ".com", "com..x", "com.1x", "com.x/y", "com.x?y", "com.x y"})
        EXPECT_FALSE(StoreLinks::IsPackageId(bad)) << bad;
}

}  // namespace
