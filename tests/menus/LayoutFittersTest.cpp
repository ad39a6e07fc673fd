/*
 * Checks two layout components on small scenes built in code: one corrects an image's preferred
 * size to its sprite's proportions, the other derives a grid's cell size from a rectangle. Helpers
 * build the image or the grid, then a table or a scenario varies sizes, children and fields and
 * reads the result back. Some tests call the component's method directly to see a single
 * calculation, while others step frames so that the components and the layout groups act on one
 * another. A preferred size of -1 or a one-by-one cell marks a value that was left untouched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UILayoutGroups.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidgets.h"
#include "menus/GridFit.h"
#include "menus/LayoutElementCorrection.h"
#include "tests/support/TestSupport.h"

using engine::Rect;
using engine::SceneObject;
using engine::UIGrid;
using engine::UIRect;
using engine::Vector2;

namespace {

// An image of a sprite of the given texel size in a rectangle of the given size.
SceneObject* MakeImage(Vector2 sprite, Vector2 rect, engine::Transform* parent = nullptr) {
    auto set =
        std::make_shared<engine::UISpriteSet>("Icons", engine::UITexture::SolidColor(512, 512, {}), 2.0f);
    set->AddSprite("icon", Rect(0, 0, sprite.x, sprite.y));
    SceneObject* o = SceneObject::Create("image", parent);
    // Size and sprite have to be in place before the caller adds LayoutElementCorrection, which
    // computes a first result as it is added.
    o->AddComponent<UIRect>()->SetSize(rect);
    o->AddComponent<engine::UISprite>(set, "icon");
    return o;
}

struct AspectCase {
    const char* name;
    bool matchWidth;
    Vector2 sprite, rect;
    // The ratio is the fitted side over the other one: width over height with matchWidth, height
    // over width without it.
    float ratio, preferredWidth, preferredHeight;  // -1: left unset
};

TEST(LayoutElementCorrection, KeepsTheSpritesAspectRatio) {
    // With matchWidth, a 300 by 100 rectangle and ratio 2 give a width of 100 * 2 = 200. The
    // margin shows on the other side: 201.5 / 2 = 100.75 is within one unit of the height 100 and
    // changes nothing, while 203 / 2 = 101.5 is not and is corrected.
    const AspectCase cases[] = {
        {"too wide: width follows the height", true, {200, 100}, {300, 100}, 2, 200, -1},
        {"in ratio", true, {200, 100}, {200, 100}, 2, -1, -1},
        {"within the one-unit margin", true, {200, 100}, {201.5f, 100}, 2, -1, -1},
        {"just past the margin", true, {200, 100}, {203, 100}, 2, 200, -1},
        {"too narrow is not a fit by width", true, {200, 100}, {100, 100}, 2, -1, -1},
        {"too tall: height follows the width", false, {100, 200}, {100, 300}, 2, -1, 200},
        {"tall in ratio", false, {100, 200}, {100, 200}, 2, -1, -1},
        {"a wide sprite fitted by height", false, {300, 100}, {300, 300}, 1.0f / 3, -1, 100},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = MakeImage(c.sprite, c.rect);
        auto* fit = o->AddComponent<LayoutElementCorrection>();
        // Adding the component has already computed something, so both fields go back to unset and
        // the values checked below come from the explicit call.
        fit->preferredWidth = fit->preferredHeight = -1;
        fit->matchWidth = c.matchWidth;
        fit->GetAspectRatio();
        EXPECT_FLOAT_EQ(fit->aspectRatio, c.ratio);
        EXPECT_FLOAT_EQ(fit->preferredWidth, c.preferredWidth);
        EXPECT_FLOAT_EQ(fit->preferredHeight, c.preferredHeight);
        engine::World::DestroyImmediate(o);
    }
}

TEST(LayoutElementCorrection, AnImageWithoutASpriteIsLeftAlone) {
    SceneObject* o = SceneObject::Create("blank");
    o->AddComponent<UIRect>()->SetSize({300, 100});
    o->AddComponent<engine::UISprite>();
    auto* fit = o->AddComponent<LayoutElementCorrection>();
    test::StepFrames(1);
    // Without a sprite there is no ratio to derive: it stays 0 and the preferred width stays
    // unset.
    EXPECT_EQ(fit->aspectRatio, 0.0f);
    EXPECT_EQ(fit->preferredWidth, -1.0f);
}

TEST(LayoutElementCorrection, ARowGroupGivesTheImageItsCorrectedWidthAndItThenStaysPut) {
    SceneObject* row = SceneObject::Create("row");
    row->AddComponent<UIRect>()->SetSize({600, 100});
    row->AddComponent<engine::UIHorizontalLayoutGroup>();
    SceneObject* img = MakeImage({200, 100}, {300, 100}, row->transform());
    auto* fit = img->AddComponent<LayoutElementCorrection>();
    EXPECT_FLOAT_EQ(fit->preferredWidth, 200);  // at creation
    // Several frames give the group and the correction time to react to each other. Once the group
    // has applied 200 by 100 the image is in ratio, so the size settles instead of drifting.
    test::StepFrames(3);
    EXPECT_FLOAT_EQ(img->GetComponent<UIRect>()->rect().width, 200);
    EXPECT_FLOAT_EQ(img->GetComponent<UIRect>()->rect().height, 100);
    // A width inside the margin is not rewritten.
    fit->preferredWidth = 199;
    test::StepFrames(3);
    EXPECT_FLOAT_EQ(fit->preferredWidth, 199);
    EXPECT_FLOAT_EQ(img->GetComponent<UIRect>()->rect().width, 199);
}

// A grid whose own rectangle is the one to fill, with active and inactive children.
struct GridScene {
    UIGrid* grid;
    GridFit* fit;
    UIRect* rect;
};
// Active children come first and inactive ones last, so the child at index `active` is the first
// inactive one. The fitter sits on an object outside the grid and is therefore not among the
// children it counts.
GridScene MakeGrid(UIGrid::Constraint constraint, int count, Vector2 size, Vector2 spacing, int active,
                   int inactive = 0) {
    SceneObject* g = SceneObject::Create("grid");
    GridScene s{};
    s.rect = g->AddComponent<UIRect>();
    s.rect->SetSize(size);
    s.grid = g->AddComponent<UIGrid>();
    s.grid->constraint = constraint;
    s.grid->count = count;
    s.grid->spacing = spacing;
    // A start value that no fitted case produces, so an untouched cell is recognisable.
    s.grid->cellSize = {1, 1};
    for (int i = 0; i < active + inactive; ++i) {
        SceneObject* c = SceneObject::Create("cell" + std::to_string(i), g->transform());
        c->AddComponent<UIRect>();
        if (i >= active) c->SetActive(false);
    }
    s.fit = SceneObject::Create("fit")->AddComponent<GridFit>();
    s.fit->grid = s.grid;
    s.fit->rectTransform = s.rect;
    return s;
}

struct GridCase {
    const char* name;
    UIGrid::Constraint constraint;
    int count;
    Vector2 size, spacing;
    int active, inactive;
    Vector2 cell;
};

// The missing dimension is the active children divided by the constraint count, rounded up. Five
// children in two rows make three columns, and 500 by 200 offers 166.7 by 100, so the cell is 100
// square. Spacing comes off first: (290 - 2 * 10) / 3 = 90. With fixed columns only the height is
// capped, so two columns in 400 by 100 stay 200 by 100.
TEST(GridFit, FitsSquareCellsToTheRectangle) {
    using C = UIGrid::Constraint;
    const GridCase cases[] = {
        {"two rows of three, no spacing", C::FixedRows, 2, {500, 200}, {0, 0}, 5, 0, {100, 100}},
        {"three rows, two spacings", C::FixedRows, 3, {300, 320}, {10, 10}, 6, 0, {100, 100}},
        {"rows limited by the width", C::FixedRows, 2, {290, 400}, {10, 10}, 6, 0, {90, 90}},
        {"height capped at the width", C::FixedColumns, 2, {200, 500}, {0, 0}, 4, 0, {100, 100}},
        {"three columns, two spacings", C::FixedColumns, 3, {320, 300}, {10, 10}, 6, 0, {100, 100}},
        {"wide columns keep their width", C::FixedColumns, 2, {400, 100}, {0, 0}, 2, 0, {200, 100}},
        {"inactive children take no cell", C::FixedRows, 1, {400, 300}, {0, 0}, 2, 2, {200, 200}},
        {"inactive children add no row", C::FixedColumns, 2, {200, 400}, {0, 0}, 2, 3, {100, 100}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridScene s = MakeGrid(c.constraint, c.count, c.size, c.spacing, c.active, c.inactive);
        s.fit->UpdateVisuals();
        EXPECT_NEAR(s.grid->cellSize.x, c.cell.x, 1e-3);
        EXPECT_NEAR(s.grid->cellSize.y, c.cell.y, 1e-3);
        EXPECT_EQ(s.fit->cellSize, s.grid->cellSize);
        EXPECT_EQ(s.fit->gridActiveChildren, c.active);
        EXPECT_EQ(s.fit->size, c.size);
        // Clears the scene so that the next case starts without this grid and fitter.
        engine::World::Reset();
    }
}

TEST(GridFit, CountsOnlyTheGridsDirectChildren) {
    GridScene s = MakeGrid(UIGrid::Constraint::FixedRows, 1, {400, 300}, {0, 0}, 2);
    // Content nested inside a cell is not a cell of its own.
    engine::Transform* cell = s.grid->transform()->GetChild(0);
    SceneObject::Create("label", cell)->AddComponent<UIRect>();
    SceneObject::Create("icon", cell)->AddComponent<UIRect>();
    s.fit->UpdateVisuals();
    EXPECT_EQ(s.fit->gridActiveChildren, 2);
    // Two cells share the width: 400 / 2 = 200. Counting the nested label and icon as well would
    // give four columns of 100.
    EXPECT_EQ(s.grid->cellSize, Vector2(200, 200));
}

TEST(GridFit, RefitsOnlyWhenTheSizeOrTheChildCountChanges) {
    engine::LogCapture log;
    GridScene s = MakeGrid(UIGrid::Constraint::FixedRows, 2, {500, 200}, {0, 0}, 5, 1);
    test::StepFrames(1);
    EXPECT_EQ(s.grid->cellSize, Vector2(100, 100));
    EXPECT_TRUE(log.Contains("row size: 3"));

    // Unchanged: a cell size set by hand in between stays.
    s.grid->cellSize = {42, 42};
    // Drops the line from the first fit, so a later match can only come from a new one.
    log.Clear();
    test::StepFrames(2);
    EXPECT_EQ(s.grid->cellSize, Vector2(42, 42));
    EXPECT_FALSE(log.Contains("row size"));

    // One more active child: four columns.
    s.grid->transform()->GetChild(5)->sceneObject()->SetActive(true);
    test::StepFrames(1);
    EXPECT_EQ(s.fit->gridActiveChildren, 6);
    // Six children in two rows still make three columns, so the fresh log line is what shows that
    // the refit took place.
    EXPECT_TRUE(log.Contains("row size: 3"));
    // A new rectangle size.
    s.rect->SetSize({400, 300});
    test::StepFrames(1);
    // Three columns in 400 leave 133.333 each, less than the 300 / 2 = 150 the rows would allow,
    // so the width decides.
    EXPECT_NEAR(s.grid->cellSize.x, 133.333f, 1e-3);
    EXPECT_EQ(s.fit->size, Vector2(400, 300));
}

TEST(GridFit, FlexibleGridsAndBadConstraintCountsKeepTheirCellSize) {
    engine::LogCapture log;
    GridScene flexible = MakeGrid(UIGrid::Constraint::Flexible, 2, {500, 200}, {0, 0}, 3);
    GridScene zero = MakeGrid(UIGrid::Constraint::FixedColumns, 0, {500, 200}, {0, 0}, 3);
    GridScene empty = MakeGrid(UIGrid::Constraint::FixedRows, 2, {500, 200}, {0, 0}, 0, 2);
    test::StepFrames(1);
    // A flexible grid, a count of zero and a grid without active children each leave nothing to
    // divide by, so the start value survives.
    for (const GridScene* s : {&flexible, &zero, &empty}) {
        EXPECT_EQ(s->grid->cellSize, Vector2(1, 1));
        // The size and count are still recorded.
        EXPECT_EQ(s->fit->size, Vector2(500, 200));
    }
    EXPECT_EQ(flexible.fit->gridActiveChildren, 3);
    EXPECT_EQ(empty.fit->gridActiveChildren, 0);
    EXPECT_TRUE(log.Contains("GridFit: the grid's constraint count is 0", engine::LogType::Warning));
}

}  // namespace
