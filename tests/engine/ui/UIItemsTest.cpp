/*
 * Feeds simulated touches and mouse clicks to buttons, a toggle and a scroll area, then checks
 * which events come out and what state the objects are left in. Targets hang below the fixture's
 * root, and ScreenOf turns their positions into the points handed to Input. Touches set through
 * Input are followed by StepFrames before anything is checked, because the UI handles them while a
 * frame runs. Counts adds up a button's press, release and click events. The scroll tests share
 * one viewport, built in ScrollAreaTest::SetUp.
 */
#include <functional>

#include "engine/core/Application.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/ui/UITestFixture.h"

using namespace engine;
using uitest::Counts;

namespace {

class UIItemsTest : public uitest::UIFixture {};

TEST_F(UIItemsTest, TouchAndMouseClickAButtonAndAReleaseOutsideIsNoClick) {
    UIButton* button = MakeButton("Play", {50, -100});
    Counts c;
    Vector2 on = ScreenOf({50, -100}), off = ScreenOf({300, 300});

    // The same checks run for both kinds of input; each driver takes the point of the press and
    // the point of the lift.
    struct Case {
        const char* name;
        std::function<void(Vector2, Vector2)> tap;
    } drivers[] = {{"touch", &Tap}, {"mouse", &Click}};
    for (const auto& d : drivers) {
        SCOPED_TRACE(d.name);
        c = Counts{};
        c.Watch(button);
        d.tap(on, on);
        EXPECT_EQ(c.press, 1);
        EXPECT_EQ(c.release, 1);
        EXPECT_EQ(c.click, 1);
        d.tap(on, off);  // pressed, then lifted elsewhere
        EXPECT_EQ(c.press, 2);
        EXPECT_EQ(c.release, 2);
        EXPECT_EQ(c.click, 1);
        d.tap(off, off);
        EXPECT_EQ(c.press, 2);
        // Watch runs again on this same button for the next driver. Handlers left in place would
        // count every event twice, giving 2 presses where 1 is expected.
        button->onPress.Clear();
        button->onRelease.Clear();
        button->onClick.Clear();
    }
}

TEST_F(UIItemsTest, DisabledColliderInactiveObjectOrDisabledButtonStopTaps) {
    struct Case {
        const char* name;
        std::function<void(UIButton*)> block;
    } cases[] = {
        {"collider off", [](UIButton* b) { b->collider()->setEnabled(false); }},
        {"object inactive", [](UIButton* b) { b->sceneObject()->SetActive(false); }},
        {"parent inactive", [](UIButton* b) { b->transform()->parent()->sceneObject()->SetActive(false); }},
        {"button disabled", [](UIButton* b) { b->setEnabled(false); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A holder for each case lets "parent inactive" switch off a parent without touching root,
        // and destroying it clears the origin for the next button.
        SceneObject* holder = SceneObject::Create(std::string("holder ") + k.name, root->transform());
        UIButton* b = MakeButton("b", {0, 0}, {100, 50}, holder->transform());
        Counts c;
        c.Watch(b);
        k.block(b);
        Tap(ScreenOf({0, 0}), ScreenOf({0, 0}));
        EXPECT_EQ(c.press + c.click, 0);
        World::DestroyImmediate(holder);
    }
}

TEST_F(UIItemsTest, TopmostButtonTakesTheTapAndHidingMidPressGivesNoClick) {
    UIButton* below = MakeButton("below", {0, 0});
    SceneObject* overlay = SceneObject::Create("overlay", root->transform());
    overlay->AddComponent<UIPanel>()->depth = 5;
    UIButton* above = MakeButton("above", {0, 0}, {100, 50}, overlay->transform());
    Counts cb, ca;
    cb.Watch(below);
    ca.Watch(above);
    Tap(ScreenOf({0, 0}), ScreenOf({0, 0}));
    EXPECT_EQ(ca.click, 1);
    EXPECT_EQ(cb.press, 0);

    // Second press on the overlay, which is hidden while the finger is still down. The release
    // count goes from 1 to 2, so the press does end, but the click count stays at 1.
    Input::TouchDown(0, ScreenOf({0, 0}));
    test::StepFrames(1);
    EXPECT_TRUE(above->isPressed());
    overlay->SetActive(false);
    Input::TouchUp(0, ScreenOf({0, 0}));
    test::StepFrames(1);
    EXPECT_EQ(ca.click, 1);
    EXPECT_EQ(ca.release, 2);
    EXPECT_EQ(cb.click, 0);  // the finger that pressed the overlay does not click what lies beneath
}

TEST_F(UIItemsTest, TouchesAreMappedThroughTheLetterbox) {
    Screen::SetSize(1280, 960);  // wide window: the 640 x 960 screen sits in the middle
    // Bars of (1280 - 640) / 2 = 320 pixels flank the screen. The button's centre is at logical x
    // 320 - 300 = 20, so window x 340 hits it. Window x 20 maps to -300 and would hit only if the
    // bars were ignored.
    UIButton* b = MakeButton("b", {-300, 0}, {40, 40});
    Counts c;
    c.Watch(b);
    Tap({320 + 20, 480}, {320 + 20, 480});
    EXPECT_EQ(c.click, 1);
    Tap({20, 480}, {20, 480});  // logically left of the screen
    EXPECT_EQ(c.click, 1);
}

TEST_F(UIItemsTest, PressedSpriteShowsWhileHeldAndTheNormalOneComesBack) {
    auto set = std::make_shared<UISpriteSet>("Menu", UITexture::SolidColor(64, 64, Color::White()));
    set->AddSprite("btn", Rect(0, 0, 32, 32));
    set->AddSprite("btn_down", Rect(32, 0, 32, 32));
    UIButton* b = MakeButton("b", {0, 0});
    UISprite* s = b->GetComponent<UISprite>();
    s->setSpriteSet(set);
    s->setSpriteName("btn");
    b->pressedSprite = "btn_down";
    Input::TouchDown(0, ScreenOf({0, 0}));
    test::StepFrames(1);
    EXPECT_EQ(s->spriteName(), "btn_down");
    Input::TouchUp(0, ScreenOf({0, 0}));
    test::StepFrames(1);
    EXPECT_EQ(s->spriteName(), "btn");
}

TEST_F(UIItemsTest, ToggleFlipsOnClickAndCodeCanSetItSilently) {
    SceneObject* o = SceneObject::Create("Sound", root->transform());
    o->AddComponent<UISprite>()->size = {60, 60};
    SceneObject* onLook = SceneObject::Create("on", o->transform());
    SceneObject* offLook = SceneObject::Create("off", o->transform());
    auto* t = o->AddComponent<UIToggle>();
    t->onObject = onLook;
    t->offObject = offLook;
    std::vector<bool> changes;
    t->onChange.Add([&](UIToggle* sender) { changes.push_back(sender->isOn()); });

    // The silent setter still switches the two look objects; only onChange is left out.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(onLook->activeSelf());
    Tap(ScreenOf({0, 0}), ScreenOf({0, 0}));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(onLook->activeSelf());
    EXPECT_TRUE(offLook->activeSelf());
    t->setIsOn(false);  // no change, no event
    // Exactly one entry: the tap turned the toggle from on to off, and neither the silent set nor
    // the repeated value added another.
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(UIItemsTest, HandlersOfADestroyedOwnerAreDroppedAndRemoveUndoesOne) {
    UIButton* b = MakeButton("b", {0, 0});
    SceneObject* menu = SceneObject::Create("menu");
    int menuClicks = 0, soundClicks = 0;
    b->onClick.Add([&] { ++menuClicks; }, menu);
    int sound = b->onClick.Add([&] { ++soundClicks; });
    b->onClick.Remove(sound);
    // Had Remove not taken out the first sound handler, the size below would be 3 and one tap
    // would count two sounds.
    b->onClick.Add([&] { ++soundClicks; });
    EXPECT_EQ(b->onClick.size(), 2u);
    World::DestroyImmediate(menu);
    EXPECT_EQ(b->onClick.size(), 1u);
    Tap(ScreenOf({0, 0}), ScreenOf({0, 0}));
    EXPECT_EQ(menuClicks, 0);
    EXPECT_EQ(soundClicks, 1);
}

// A 200 high viewport over content declared 600 long leaves 400 to scroll, so positions 0 to 1
// move the content up by 0 to 400. At position 0 the viewport shows y -100 to 100: item, centred
// at 50, is inside and hidden, centred at -250, is outside.
class ScrollAreaTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // A 200 x 200 viewport at the origin over a 600 long column of content.
        SceneObject* view = SceneObject::Create("scroll", root->transform());
        view->AddComponent<UICollider>()->size = {200, 200};
        area = view->AddComponent<UIScrollArea>();
        content = SceneObject::Create("content", view->transform());
        area->content = content;
        area->contentLength = 600;
        item = MakeButton("row", {0, 50}, {180, 40}, content->transform());
        hidden = MakeButton("far row", {0, -250}, {180, 40}, content->transform());
        area->onScroll.Add([this](float p) { scrolls.push_back(p); });
        test::StepFrames(1);
    }
    UIScrollArea* area = nullptr;
    SceneObject* content = nullptr;
    UIButton* item = nullptr;
    UIButton* hidden = nullptr;
    std::vector<float> scrolls;
};

TEST_F(ScrollAreaTest, PositionFromCodeMovesTheContentWithoutTheChangeEvent) {
    // Rows from y 70 down to -270 measure 340.
    EXPECT_FLOAT_EQ(area->MeasureContentLength(), 340.0f);
    area->contentLength = 600;
    area->setPosition(0.5f);
    EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 200.0f);  // half of 600 - 200
    // Positions are clamped to the range, so 3 ends up as 1.
    area->setPosition(3.0f);
    EXPECT_FLOAT_EQ(area->position(), 1.0f);
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(ScrollAreaTest, DragScrollsAndCancelsTheRowsClick) {
    Counts c;
    c.Watch(item);
    Input::TouchDown(0, ScreenOf({0, 50}));
    test::StepFrames(1);
    EXPECT_TRUE(item->isPressed());
    Input::TouchMove(0, ScreenOf({0, 90}));  // 40 up: a tenth of the range
    test::StepFrames(1);
    // The content followed the finger by 40, so the row's centre is now at y 90, right under the
    // lift. The click is missing because of the drag, not because the finger left the button.
    Input::TouchUp(0, ScreenOf({0, 90}));
    test::StepFrames(1);
    EXPECT_EQ(c.click, 0);
    EXPECT_EQ(c.release, 1);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_NEAR(area->position(), 0.1f, 1e-4f);
    EXPECT_NEAR(content->transform()->localPosition().y, 40.0f, 1e-3f);
}

TEST_F(ScrollAreaTest, ContentOutsideTheViewportIsClippedAndCannotBeTapped) {
    Counts c;
    c.Watch(hidden);
    // This point lies on the far row, which spans y -270 to -230, so only the viewport's limit
    // keeps the press away.
    Tap(ScreenOf({0, -250}), ScreenOf({0, -250}));
    EXPECT_EQ(c.press, 0);
    const UIDrawList& list = UISystem::BuildDrawList();
    auto quads = list.QuadsOf(hidden->GetComponent<UISprite>());
    ASSERT_EQ(quads.size(), 1u);
    // A row outside the viewport still yields a quad, but one carrying the viewport as its clip:
    // the corner is (320 - 100, 480 - 100).
    EXPECT_EQ(quads[0]->clip, Rect(220, 380, 200, 200));
    // Scrolled into view it takes taps.
    area->setPosition(0.625f);  // content up by 250: the row sits at the viewport's centre
    Tap(ScreenOf({0, 0}), ScreenOf({0, 0}));
    EXPECT_EQ(c.click, 1);
}

}  // namespace
