/*
 * Checks where the horizontal and vertical layout groups put their children and at what size.
 * BuildRow supplies the same mixed children to each test, which adds a group component and
 * triggers the layout by calling Reposition or by stepping a frame. Positions are local to the
 * group, whose 400 x 300 box is centred on its origin, so x runs from -200 to 200 and y from -150
 * to 150.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UILayoutGroups.h"
#include "engine/ui/UIRect.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

UIRect* AddRect(const std::string& name, Transform* parent, Vector2 size) {
    auto* r = SceneObject::Create(name, parent)->AddComponent<UIRect>();
    r->SetSize(size);
    return r;
}

Vector2 At(const UIRect* r) {
    return Vector2(r->transform()->localPosition());
}
Vector2 SizeOf(const UIRect* r) {
    return {r->rect().width, r->rect().height};
}

struct Row {
    SceneObject* group;
    UIRect *a, *b, *preferred, *offPivot, *hidden;
    Transform* plain;
};

// A 400 x 300 box holding: 50 x 20, 100 x 40, one whose layout element asks for 80 wide, one with its
// pivot at its lower-left corner, an inactive one and one without a rectangle.
Row BuildRow() {
    Row r{};
    r.group = SceneObject::Create("group");
    r.group->AddComponent<UIRect>()->SetSize({400, 300});
    Transform* t = r.group->transform();
    r.a = AddRect("a", t, {50, 20});
    r.b = AddRect("b", t, {100, 40});
    r.preferred = AddRect("preferred", t, {30, 30});
    r.preferred->sceneObject()->AddComponent<UILayoutElement>()->preferredWidth = 80;
    r.offPivot = AddRect("offPivot", t, {20, 10});
    r.offPivot->setPivot({0, 0});
    r.hidden = AddRect("hidden", t, {60, 60});
    r.hidden->sceneObject()->SetActive(false);
    r.plain = SceneObject::Create("plain", t)->transform();
    r.plain->setLocalPosition({7, 7, 0});
    return r;
}

TEST(UILayoutGroups, RowPlacesActiveRectanglesLeftToRightHonouringPreferredSizes) {
    Row r = BuildRow();
    auto* g = r.group->AddComponent<UIHorizontalLayoutGroup>();
    g->spacing = 10;
    g->Reposition();
    // A running left edge gives each centre: a starts at -200 and is 50 wide, centre -175; after a
    // gap of 10, b starts at -140, centre -90; the third starts at -30 with its preferred width of
    // 80, centre 10.
    EXPECT_EQ(At(r.a), Vector2(-175, 0));
    EXPECT_EQ(At(r.b), Vector2(-90, 0));
    EXPECT_EQ(At(r.preferred), Vector2(10, 0));
    EXPECT_EQ(SizeOf(r.preferred), Vector2(80, 30));
    EXPECT_EQ(At(r.offPivot), Vector2(60, -5));  // its centre at (70, 0)
    EXPECT_EQ(g->contentLength(), 50 + 100 + 80 + 20 + 3 * 10);
    // Inactive children and children without a rectangle are left where they are.
    EXPECT_EQ(At(r.hidden), Vector2(0, 0));
    EXPECT_EQ(Vector2(r.plain->localPosition()), Vector2(7, 7));
}

TEST(UILayoutGroups, ColumnPlacesActiveRectanglesTopToBottom) {
    Row r = BuildRow();
    r.preferred->GetComponent<UILayoutElement>()->preferredHeight = 50;
    auto* g = r.group->AddComponent<UIVerticalLayoutGroup>();
    g->spacing = 5;
    g->Reposition();
    EXPECT_EQ(At(r.a), Vector2(0, 140));
    EXPECT_EQ(At(r.b), Vector2(0, 105));
    EXPECT_EQ(At(r.preferred), Vector2(0, 55));
    // The preferred width applies in a column too, although only the heights are stacked.
    EXPECT_EQ(SizeOf(r.preferred), Vector2(80, 50));
    EXPECT_EQ(At(r.offPivot), Vector2(-10, 15));  // its centre at (0, 20)
    EXPECT_EQ(g->contentLength(), 20 + 40 + 50 + 10 + 3 * 5);
}

TEST(UILayoutGroups, GroupsLayOutEveryFrameAfterTheUpdates) {
    Row r = BuildRow();
    r.group->AddComponent<UIHorizontalLayoutGroup>();
    test::StepFrames(1);
    EXPECT_EQ(At(r.a), Vector2(-175, 0));
    r.a->sceneObject()->SetActive(false);
    test::StepFrames(1);
    // With a inactive, b moves up to the left edge: -200 + 100 / 2 = -150. The first rectangle's
    // place does not depend on the spacing, which is left at its default here.
    EXPECT_EQ(At(r.b), Vector2(-150, 0));
}

}  // namespace
}  // namespace engine
