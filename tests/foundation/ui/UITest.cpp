/*
 * Checks the UI helpers that turn an item's place in a scroll area into a scroll position from 0
 * to 1, that move a rect's anchors onto its corners, and that find the canvas above a transform.
 * The scroll tests share a fixture whose SetUp builds a viewport and its content; a test body then
 * adds items with Item and hands them to the helper together with the scroll area. The layout
 * tests build small trees of their own. Many expected values follow from the sizes chosen here, so
 * the two have to change together.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "foundation/ui/UI.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::UIRect;
using engine::Vector2;
using QVUtils::UI;

namespace {

// A null parent makes a root object. The anchors are left at their default of (0.5, 0.5), which
// the layout tests below rely on when they check that a rect was not touched.
UIRect* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = SceneObject::Create(name, parent)->AddComponent<UIRect>();
    rect->SetSize(size);
    return rect;
}

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

// A 100 x 100 viewport over a content twice as tall, laid out from its top edge.
class ScrollCentreTest : public testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject::Create("camera")->AddComponent<engine::UICamera>();
        auto* view = SceneObject::Create("view");
        view->AddComponent<UIRect>()->SetSize({100, 100});
        scroll = view->AddComponent<engine::UIScrollArea>();
        content = MakeRect("content", view->transform(), {100, 200});
        // With anchors and pivot at the top centre, an anchored y of 0 puts the content's top edge
        // on the viewport's top edge.
        content->setAnchorMin({0.5f, 1});
        content->setAnchorMax({0.5f, 1});
        content->setPivot({0.5f, 1});
        scroll->content = engine::Ref<SceneObject>(content->sceneObject());
    }
    // Places the item by its top edge: y is 0 at the parent's top and negative below it. With y =
    // -50 and a height of 100, the item's centre lies 50 + 50 = 100 below the top.
    UIRect* Item(engine::Transform* parent, float y, Vector2 size = {100, 100}) {
        UIRect* item = MakeRect("item", parent, size);
        item->setAnchorMin({0.5f, 1});
        item->setAnchorMax({0.5f, 1});
        item->setPivot({0.5f, 1});
        item->setAnchoredPosition({0, y});
        return item;
    }
    // SetUp fills both pointers anew for each test, since gtest builds a fresh fixture object
    // every time.
    engine::UIScrollArea* scroll = nullptr;
    UIRect* content = nullptr;
};

// The result is the centre's depth less half the viewport, divided by the hidden part of the
// content, here 200 - 100 = 100. Depths of 50, 150 and 100 give 0, 1 and 0.5.
TEST_F(ScrollCentreTest, TopGivesZeroAndBottomGivesOne) {
    EXPECT_FLOAT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(Item(content->transform(), 0), scroll), 0.0f);
    EXPECT_FLOAT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(Item(content->transform(), -100), scroll),
                    1.0f);
    EXPECT_FLOAT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(Item(content->transform(), -50), scroll),
                    0.5f);
    // Nested one level, the group's own depth adds up: the centre lies 40 + 10 + 10 below the top.
    UIRect* group = Item(content->transform(), -40, {100, 150});
    EXPECT_NEAR(UI::ScrollRect_GetVerticalNormalizedCentre(Item(group->transform(), -10, {100, 20}), scroll),
                (60.0f - 50.0f) / 100.0f, 1e-5f);
}

TEST_F(ScrollCentreTest, HorizontalUsesTheWidths) {
    // The axis is switched and the content made wider than the viewport, so that the hidden part
    // is 300 - 100 = 200 along x.
    scroll->axis = engine::UIScrollAxis::Horizontal;
    content->SetSize({300, 100});
    // Pivot at the right edge: the distance to it is 0, so the depth is |x|.
    UIRect* item = MakeRect("item", content->transform(), {100, 100});
    item->setPivot({1, 0.5f});
    item->setAnchoredPosition({-150, 0});
    // The 200 in the numerator is the 150 of the position plus half of the item's width; the 50
    // taken off is half the viewport.
    EXPECT_FLOAT_EQ(UI::ScrollRect_GetHorizontalNormalizedCentre(item, scroll), (200.0f - 50.0f) / 200.0f);
}

// Nothing is hidden here, so the divisor would be 100 - 100 = 0. The helper has to answer 0
// instead of dividing, even for an item that lies below the top.
TEST_F(ScrollCentreTest, ContentAsTallAsTheViewportGivesZero) {
    content->SetSize({100, 100});
    EXPECT_FLOAT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(Item(content->transform(), -30), scroll),
                    0.0f);
}

TEST_F(ScrollCentreTest, ItemsOutsideTheViewAreErrors) {
    // The stray has no parent, so walking up from it never reaches the content.
    auto* stray = MakeRect("stray", nullptr, {10, 10});
    engine::LogCapture log(true);
    EXPECT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(stray, scroll), 0.0f);
    EXPECT_EQ(UI::ScrollRect_GetHorizontalNormalizedCentre(stray, scroll), 0.0f);
    EXPECT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(nullptr, scroll), 0.0f);
    // An assertion that ends the test, because the lines below index three entries and would read
    // past the end of a shorter log.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].message,
              "GetNormalizedVerticalPosition:/ Item passed was outside of scrollview");
    EXPECT_EQ(log.lines()[1].message,
              "GetNormalizedVerticalPosition:/ Item passed was outside of scrollview");
    EXPECT_EQ(log.lines()[2].message, "GetNormalizedVerticalPosition:/ Item passed was null");
}

// Once the anchors sit on the corners, the offsets must be zero and the rect must not have moved.
// The box of 100 x 50 in the corner of a 200 x 200 parent gives a maximum anchor of 100 / 200 =
// 0.5 and 50 / 200 = 0.25.
TEST(UILayout, AnchorsToCornersKeepsPlaceAndSize) {
    engine::SceneObject::Create("camera")->AddComponent<engine::UICamera>();
    UIRect* parent = MakeRect("parent", nullptr, {200, 200});
    UIRect* box = MakeRect("box", parent->transform(), {100, 50});
    box->setAnchorMin({0, 0});
    box->setAnchorMax({0, 0});
    box->setPivot({0, 0});
    box->setAnchoredPosition({0, 0});
    engine::Rect before = UI::GetScreenCoordinates(box);

    UI::AnchorsToCorners({box});
    ExpectNear(box->anchorMin(), {0, 0});
    ExpectNear(box->anchorMax(), {0.5f, 0.25f});
    ExpectNear(box->offsetMin(), {0, 0});
    ExpectNear(box->offsetMax(), {0, 0});
    engine::Rect after = UI::GetScreenCoordinates(box);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.width, 100.0f, 1e-3f);
    EXPECT_NEAR(after.height, 50.0f, 1e-3f);
}

// The list is worked through in order and ends at the orphan. The third rect has a usable parent,
// yet keeps its default anchors because it comes after the orphan.
TEST(UILayout, AnchorsToCornersStopsAtTheFirstWithoutRectParent) {
    engine::SceneObject::Create("camera")->AddComponent<engine::UICamera>();
    UIRect* parent = MakeRect("parent", nullptr, {200, 200});
    UIRect* first = MakeRect("first", parent->transform(), {20, 20});
    UIRect* orphan = MakeRect("orphan", nullptr, {20, 20});
    UIRect* third = MakeRect("third", parent->transform(), {20, 20});
    UI::AnchorsToCorners({first, orphan, third});
    EXPECT_NE(first->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(orphan->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(third->anchorMin(), Vector2(0.5f, 0.5f));
}

// The call handles the rect passed in as well as its child. While the panel is inactive, neither
// changes.
TEST(UILayout, AllChildrenSkipsInactiveTrees) {
    engine::SceneObject::Create("camera")->AddComponent<engine::UICamera>();
    UIRect* parent = MakeRect("parent", nullptr, {200, 200});
    UIRect* panel = MakeRect("panel", parent->transform(), {100, 100});
    UIRect* child = MakeRect("child", panel->transform(), {20, 20});
    panel->sceneObject()->SetActive(false);
    UI::AnchorsToCornersAllChildren(panel);
    EXPECT_EQ(panel->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(child->anchorMin(), Vector2(0.5f, 0.5f));
    panel->sceneObject()->SetActive(true);
    UI::AnchorsToCornersAllChildren(panel);
    // Both rects are centred in their parents: the panel starts at (200 - 100) / 2 = 50 of 200,
    // which is 0.25, and the child at (100 - 20) / 2 = 40 of 100, which is 0.4.
    ExpectNear(panel->anchorMin(), {0.25f, 0.25f});
    ExpectNear(child->anchorMin(), {0.4f, 0.4f});
}

TEST(UILayout, CanvasIsTheOutermostActiveRoot) {
    auto* outer = SceneObject::Create("outer");
    outer->AddComponent<engine::UIRoot>();
    auto* outerRect = outer->AddComponent<UIRect>();
    auto* inner = SceneObject::Create("inner", outer->transform());
    inner->AddComponent<engine::UIRoot>();
    auto* innerRect = inner->AddComponent<UIRect>();
    auto* leaf = SceneObject::Create("leaf", inner->transform());
    EXPECT_EQ(UI::GetCanvasRectTransform(leaf->transform()), outerRect);
    // Disabling the component is enough to rule the outer root out, although its object stays
    // active; the search then settles on the inner one.
    outer->GetComponent<engine::UIRoot>()->setEnabled(false);
    EXPECT_EQ(UI::GetCanvasRectTransform(leaf->transform()), innerRect);
    EXPECT_EQ(UI::GetCanvasRectTransform(SceneObject::Create("alone")->transform()), nullptr);
}

}  // namespace
