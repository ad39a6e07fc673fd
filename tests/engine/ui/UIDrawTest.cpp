/*
 * Checks what the UI system draws and how its layout parts place things. Tests set up widgets
 * under the fixture's root, call UISystem::BuildDrawList and compare the quads found for a widget
 * with expected rectangles, texture coordinates and colours. Others read positions straight from
 * UIRect and UIGrid. Expected numbers rest on a logical screen of 640 x 960 with its origin at the
 * lower left, so the centre is (320, 480).
 */
#include <functional>

#include "engine/core/Log.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/ui/UITestFixture.h"

using namespace engine;

namespace {

class UIDrawTest : public uitest::UIFixture {
protected:
    // Builds the list anew and returns null unless the widget has exactly one quad. The quad
    // belongs to the system's list, so read it before the next build.
    const UIQuad* OnlyQuad(const UIWidget* w) {
        const UIDrawList& list = UISystem::BuildDrawList();
        auto q = list.QuadsOf(w);
        return q.size() == 1 ? q[0] : nullptr;
    }
};

TEST_F(UIDrawTest, ClippedAndFilledSpritesShowOnlyTheirPart) {
    // A 100 x 50 sprite at texels (0, 0) of a 200 x 100 atlas, centred at the origin.
    auto set = std::make_shared<UISpriteSet>("Bars", UITexture::SolidColor(200, 100, Color::White()));
    set->AddSprite("bar", Rect(0, 0, 100, 50));
    struct Case {
        const char* name;
        Rect clip;
        float fill;
        UIFillDirection dir;
        bool invert;
        // The whole sprite spans 320 - 50 = 270 and 480 - 25 = 455. Its texels cover half the
        // atlas each way, so u runs from 0 to 0.5. Since v = 0 is the top row, the lower edge has
        // v = 0.5 and uvMin.y is the larger of the two.
        Rect screen;  // expected logical rectangle
        Vector2 uvMin, uvMax;
    } cases[] = {
        {"whole",
         {0, 0, 1, 1},
         1.0f,
         UIFillDirection::Horizontal,
         false,
         {270, 455, 100, 50},
         {0, 0.5f},
         {0.5f, 0}},
        {"clip left half",
         {0, 0, 0.5f, 1},
         1.0f,
         UIFillDirection::Horizontal,
         false,
         {270, 455, 50, 50},
         {0, 0.5f},
         {0.25f, 0}},
        {"fill quarter",
         {0, 0, 1, 1},
         0.25f,
         UIFillDirection::Horizontal,
         false,
         {270, 455, 25, 50},
         {0, 0.5f},
         {0.125f, 0}},
        {"fill from right",
         {0, 0, 1, 1},
         0.25f,
         UIFillDirection::Horizontal,
         true,
         {345, 455, 25, 50},
         {0.375f, 0.5f},
         {0.5f, 0}},
        {"fill upwards",
         {0, 0, 1, 1},
         0.5f,
         UIFillDirection::Vertical,
         false,
         {270, 455, 100, 25},
         {0, 0.5f},
         {0.5f, 0.25f}},
        {"clip and fill",
         {0, 0, 0.5f, 1},
         0.25f,
         UIFillDirection::Horizontal,
         false,
         {270, 455, 25, 50},
         {0, 0.5f},
         {0.125f, 0}},
    };
    SceneObject* o = SceneObject::Create("bar", root->transform());
    auto* s = o->AddComponent<UISprite>(set, "bar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One sprite serves all cases, so each pass sets all four properties and nothing is left
        // over from the pass before.
        s->clipRect = c.clip;
        // The fill is a share of the whole sprite, not of the part left by the clip: a quarter
        // fill with the left half clipped is 25 units wide, not 12.5. Inverted, it starts at 270 +
        // 75 = 345 and at u = 0.375.
        s->setFillAmount(c.fill);
        s->fillDirection = c.dir;
        s->fillInvert = c.invert;
        const UIQuad* q = OnlyQuad(s);
        ASSERT_NE(q, nullptr);
        Rect b = q->Bounds();
        EXPECT_NEAR(b.x, c.screen.x, 1e-3);
        EXPECT_NEAR(b.y, c.screen.y, 1e-3);
        EXPECT_NEAR(b.width, c.screen.width, 1e-3);
        EXPECT_NEAR(b.height, c.screen.height, 1e-3);
        EXPECT_NEAR(q->uvMin.x, c.uvMin.x, 1e-5);
        EXPECT_NEAR(q->uvMin.y, c.uvMin.y, 1e-5);
        EXPECT_NEAR(q->uvMax.x, c.uvMax.x, 1e-5);
        EXPECT_NEAR(q->uvMax.y, c.uvMax.y, 1e-5);
    }
    // Nothing to show must give no quad at all, not one of zero width.
    s->setFillAmount(0.0f);
    EXPECT_TRUE(UISystem::BuildDrawList().QuadsOf(s).empty());
    // The fill goes back to full first, so only the clip of zero width can empty the list.
    s->setFillAmount(1.0f);
    s->clipRect = Rect(0, 0, 0, 1);
    EXPECT_TRUE(UISystem::BuildDrawList().QuadsOf(s).empty());
}

TEST_F(UIDrawTest, PanelAlphaMultipliesDownAndPanelDepthOrdersDrawing) {
    SceneObject* front = SceneObject::Create("front", root->transform());
    front->AddComponent<UIPanel>()->depth = 2;
    SceneObject* back = SceneObject::Create("back", root->transform());
    auto* backPanel = back->AddComponent<UIPanel>();
    backPanel->setAlpha(0.5f);
    SceneObject* inner = SceneObject::Create("inner", back->transform());
    // This panel lies inside another of the same alpha, and the two multiply: 0.8 * 0.5 * 0.5 =
    // 0.2 for the sprite below them.
    inner->AddComponent<UIPanel>()->setAlpha(0.5f);
    auto* top = SceneObject::Create("a", front->transform())->AddComponent<UISprite>();
    auto* faded = SceneObject::Create("b", inner->transform())->AddComponent<UISprite>();
    top->size = faded->size = {10, 10};
    faded->color = Color(1, 0, 0, 0.8f);

    const UIDrawList& list = UISystem::BuildDrawList();
    // Must hold before the quads are indexed below.
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].widget, faded);  // created later, but its panel lies deeper
    EXPECT_EQ(list.quads[1].widget, top);
    EXPECT_NEAR(list.quads[0].color.a, 0.2f, 1e-6);
}

TEST_F(UIDrawTest, LabelMeasuresWhatItDraws) {
    auto font = UIFont::Default();
    ASSERT_NE(font, nullptr);
    auto* label = SceneObject::Create("score", root->transform())->AddComponent<UILabel>("Hello");
    label->fontSize = 40;
    float w = label->measuredWidth();
    // DejaVu Sans is about half an em a letter.
    EXPECT_GT(w, 5 * 40 * 0.35f);
    // For five letters at size 40 the two limits are 70 and 150 units, wide enough not to depend
    // on exact glyph widths.
    EXPECT_LT(w, 5 * 40 * 0.75f);
    Rect drawn = UISystem::BuildDrawList().BoundsOf(label);
    EXPECT_NEAR(drawn.width, w, 40 * 0.15f);  // glyph ink sits inside the advances
    // The label is centred on the root, so its ink lies around the middle of the 640 unit screen.
    EXPECT_NEAR(drawn.center().x, 320.0f, 40 * 0.1f);

    label->fontSize = 80;
    // Widths grow in step with the font size, so twice the size gives twice the width.
    EXPECT_NEAR(label->measuredWidth(), 2 * w, 1e-3);

    // Line breaks: the widest line sets the width; every line adds height.
    label->fontSize = 40;
    // Measured after the size is back at 40, as the two-line height below is compared with it.
    float oneLine = label->measuredHeight();
    label->setText("Swipe Up To\nJump!");
    // A label without a scene object can measure too. It needs the same font size as the other one
    // for the widths to compare.
    UILabel probe("Swipe Up To");
    probe.fontSize = 40;
    EXPECT_NEAR(label->measuredWidth(), probe.measuredWidth(), 1e-3);
    EXPECT_GT(label->measuredHeight(), 1.8f * oneLine);

    // Wrapping at a maximum width breaks between words.
    label->setText("Double Tap For Rainbow Shield!");
    probe.setText("Double Tap For");
    // One unit more than the first three words need, so they fit on a line while the next word has
    // to wrap.
    label->maxWidth = probe.measuredWidth() + 1.0f;
    auto lines = label->lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Double Tap For");
    EXPECT_LE(label->measuredWidth(), label->maxWidth);
}

// A label keeps its laid-out glyphs between frames; whatever the layout depends on must show at
// once. Each change is made to a label drawn before, and it must draw as a new label made with
// the same settings.
TEST_F(UIDrawTest, LabelDrawsItsChangesLikeANewLabel) {
    // The test needs this font file installed and stops here when it cannot be loaded.
    auto bold = UIFont::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ASSERT_NE(bold, nullptr);
    // The defaults are the starting point for the changes below. A null font stands for the
    // default one.
    struct Settings {
        std::string text = "Collect 500 coins";
        std::shared_ptr<UIFont> font;
        float fontSize = 32, maxWidth = 0, lineSpacing = 1;
        UITextAlignment alignment = UITextAlignment::Center;
        UITextVertical vertical = UITextVertical::Middle;
        Vector2 size{0.0f}, pivot{0.5f, 0.5f};
        Color color = Color::White();
    };
    // Writes every setting each time, so the kept and the new label always get the same values and
    // the same calls.
    auto apply = [](const Settings& s, UILabel* l) {
        l->setText(s.text);
        l->setFont(s.font);
        l->fontSize = s.fontSize;
        l->maxWidth = s.maxWidth;
        l->lineSpacing = s.lineSpacing;
        l->alignment = s.alignment;
        l->vertical = s.vertical;
        l->size = s.size;
        l->pivot = s.pivot;
        l->color = s.color;
    };
    struct Change {
        const char* what;
        std::function<void(Settings&)> change;
    };
    // The changes add up, because the settings are not reset between them: line spacing, for
    // example, is changed while the wrap width of 150 is still in force. The order is therefore
    // part of the test.
    const Change changes[] = {
        {"text", [](Settings& s) { s.text = "Jump over 3 trains"; }},
        {"font size", [](Settings& s) { s.fontSize = 20; }},
        {"wrap width", [](Settings& s) { s.maxWidth = 150; }},
        {"line spacing", [](Settings& s) { s.lineSpacing = 1.5f; }},
        {"alignment", [](Settings& s) { s.alignment = UITextAlignment::Left; }},
        {"vertical alignment", [](Settings& s) { s.vertical = UITextVertical::Top; }},
        {"box size",
         [](Settings& s) {
             s.size = {300, 200};
         }},
        {"pivot",
         [](Settings& s) {
             s.pivot = {0, 1};
         }},
        {"font", [&](Settings& s) { s.font = bold; }},
        {"back to the default font", [](Settings& s) { s.font = nullptr; }},
        {"colour", [](Settings& s) { s.color = Color(1, 0, 0, 1); }},
        {"text and wrap width together",
         [](Settings& s) {
             s.text = "Double Tap For Rainbow Shield!";
             s.maxWidth = 200;
         }},
    };
    Settings settings;
    SceneObject* keptObject = SceneObject::Create("kept", root->transform());
    keptObject->transform()->setLocalPosition({-40, 30, 0});
    auto* kept = keptObject->AddComponent<UILabel>();
    apply(settings, kept);
    // Drawing once before the first change gives the label a kept layout that could go stale;
    // without it the first case would prove nothing.
    ASSERT_FALSE(UISystem::BuildDrawList().QuadsOf(kept).empty());
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change(settings);
        apply(settings, kept);
        SceneObject* freshObject = SceneObject::Create("fresh", root->transform());
        // The same place as the kept label, so the corners can be compared without an offset.
        freshObject->transform()->setLocalPosition({-40, 30, 0});
        auto* fresh = freshObject->AddComponent<UILabel>();
        apply(settings, fresh);

        const UIDrawList& list = UISystem::BuildDrawList();
        auto a = list.QuadsOf(kept), b = list.QuadsOf(fresh);
        ASSERT_FALSE(a.empty());
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // Exact equality is meant: both labels should go through the same arithmetic, so even
            // a tiny difference points to an old layout.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(a[i]->corners[k], b[i]->corners[k]) << "glyph " << i;
            EXPECT_EQ(a[i]->uvMin, b[i]->uvMin);
            EXPECT_EQ(a[i]->uvMax, b[i]->uvMax);
            EXPECT_EQ(a[i]->texture, b[i]->texture);
            EXPECT_EQ(a[i]->color.r, b[i]->color.r);
            // The change to red shows here, as blue drops from 1 to 0 while red stays at 1.
            EXPECT_EQ(a[i]->color.b, b[i]->color.b);
        }
        EXPECT_EQ(kept->measuredWidth(), fresh->measuredWidth());
        EXPECT_EQ(kept->measuredHeight(), fresh->measuredHeight());
        EXPECT_EQ(kept->lines(), fresh->lines());
        // Hides this pass's label, so the next list does not draw it again.
        freshObject->SetActive(false);
    }
}

TEST_F(UIDrawTest, RectAnchorsFollowTheParentAndAnchorsToCornersKeepsThePlace) {
    SceneObject* parentObj = SceneObject::Create("parent", root->transform());
    auto* parent = parentObj->AddComponent<UIRect>();
    parent->SetSize({200, 200});
    auto* child = SceneObject::Create("child", parentObj->transform())->AddComponent<UIRect>();

    // Stretched over the parent with a 10 unit margin.
    child->setAnchorMin({0, 0});
    child->setAnchorMax({1, 1});
    child->setOffsetMin({10, 10});
    child->setOffsetMax({-10, -10});
    // The rectangle is relative to the child's pivot at its centre: 200 less a margin of 10 on
    // both sides is 180, so it starts at -90.
    EXPECT_EQ(child->rect(), Rect(-90, -90, 180, 180));

    // 100 x 50 at the parent's lower-left corner, both anchors there; then anchors moved onto the corners.
    child->setAnchorMin({0, 0});
    child->setAnchorMax({0, 0});
    child->setPivot({0, 0});
    child->setSizeDelta({100, 50});
    child->setAnchoredPosition({0, 0});
    auto before = child->GetWorldCorners();
    Rect pr = child->ParentRect();
    // Both offsets are read before an anchor moves, as they are distances from the old anchors:
    // here (0, 0) and (100, 50).
    Vector2 oMin = child->offsetMin(), oMax = child->offsetMax();
    child->setAnchorMin(child->anchorMin() + oMin / Vector2(pr.width, pr.height));
    // An offset divided by the parent's size is the anchor's shift as a fraction: 100 / 200 = 0.5
    // and 50 / 200 = 0.25.
    child->setAnchorMax(child->anchorMax() + oMax / Vector2(pr.width, pr.height));
    // With both offsets at zero the edges lie on the anchors, which now stand at the old corners,
    // so the rectangle must not have moved.
    child->setOffsetMax({0, 0});
    child->setOffsetMin({0, 0});
    EXPECT_EQ(child->anchorMax(), Vector2(0.5f, 0.25f));
    auto after = child->GetWorldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::length(after[i] - before[i]), 0.0f, 1e-4f) << i;

    // A top-level rectangle lays out against the camera's screen.
    auto* full = SceneObject::Create("full")->AddComponent<UIRect>();
    full->setAnchorMin({0, 0});
    full->setAnchorMax({1, 1});
    // Between stretched anchors the size delta is added to the anchored span, so zero means
    // exactly the screen.
    full->setSizeDelta({0, 0});
    EXPECT_EQ(full->rect().width, 640.0f);
    EXPECT_EQ(full->rect().height, 960.0f);
}

TEST_F(UIDrawTest, UIRootFitsItsManualHeightToTheScreenForAnyCameraSize) {
    // The sizes are far apart on purpose: a root that ignored the camera could fit the screen for
    // one of them at most.
    for (float orthoSize : {480.0f, 5.0f}) {
        SCOPED_TRACE(orthoSize);
        camera->orthographicSize = orthoSize;
        SceneObject* r = SceneObject::Create("UI Root");
        r->AddComponent<UIRoot>()->manualHeight = 1133;
        auto* s = SceneObject::Create("full height", r->transform())->AddComponent<UISprite>();
        // As tall as manualHeight, so it must reach from the bottom of the screen to the top, all
        // 960 units.
        s->size = {100, 1133};
        Rect b = UISystem::BuildDrawList().BoundsOf(s);
        EXPECT_NEAR(b.y, 0.0f, 1e-3);
        EXPECT_NEAR(b.height, 960.0f, 1e-2);
        // Removed at once, so the next pass starts without this root.
        World::DestroyImmediate(r);
    }
}

TEST_F(UIDrawTest, GridPlacesActiveChildrenRowByRow) {
    SceneObject* g = SceneObject::Create("grid", root->transform());
    auto* grid = g->AddComponent<UIGrid>();
    grid->count = 2;
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(SceneObject::Create("c" + std::to_string(i), g->transform()));
    // An inactive child takes no cell, so child 2 gets the second place and child 3 opens the
    // second row.
    kids[1]->SetActive(false);
    grid->Reposition();
    auto at = [&](int i) { return Vector2(kids[static_cast<size_t>(i)]->transform()->localPosition()); };
    // Cells are placed by their centres, rightwards and down from the grid's origin. A column step
    // is 100 + 10 and a row step 50 + 5, which puts the next places at x = 160 and y = -80.
    EXPECT_EQ(at(0), Vector2(50, -25));
    EXPECT_EQ(at(2), Vector2(160, -25));
    EXPECT_EQ(at(3), Vector2(50, -80));
    EXPECT_EQ(grid->rows(), 2);
    // Spacing counts only between cells: 2 * 100 + 10 wide and 2 * 50 + 5 high.
    EXPECT_EQ(grid->contentSize(), Vector2(210, 105));

    // The count of 2 now limits the rows and places are filled column by column, so children 2 and
    // 3 swap places.
    grid->constraint = UIGrid::Constraint::FixedRows;
    grid->Reposition();
    EXPECT_EQ(at(2), Vector2(50, -80));
    EXPECT_EQ(at(3), Vector2(160, -25));

    // Flexible: as many columns as fit the grid's own box (here three of 100 + 10).
    auto* box = g->AddComponent<UIRect>();
    // The pivot at the upper left puts the box where the grid starts laying out its cells.
    box->setPivot({0, 1});
    // Three columns need 3 * 100 + 2 * 10 = 320 units and a fourth would need 430, so 340 holds
    // three. Child 3, the third active one, then lies at 50 + 2 * 110 = 270.
    box->SetSize({340, 200});
    grid->constraint = UIGrid::Constraint::Flexible;
    grid->Reposition();
    EXPECT_EQ(grid->columns(), 3);
    EXPECT_EQ(at(3), Vector2(270, -25));
}

TEST_F(UIDrawTest, SpritesAreChosenByNameOrByIdInTheirSet) {
    auto set =
        std::make_shared<UISpriteSet>("Portraits", UITexture::SolidColor(64, 16, Color::White()), 2.0f);
    // Ids are handed out in the order of adding, starting at 0, so cat2 has id 2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(set->AddSprite("cat" + std::to_string(i), Rect(16.0f * i, 0, 16, 16)), i);
    auto* s = SceneObject::Create("portrait", root->transform())->AddComponent<UISprite>(set, "cat0");
    s->setSpriteId(2);
    EXPECT_EQ(s->spriteName(), "cat2");
    EXPECT_EQ(s->naturalSize(), Vector2(8, 8));  // 16 texels at 2 per unit
    const UIQuad* q = OnlyQuad(s);
    ASSERT_NE(q, nullptr);
    // The third sprite starts at texel 32 of 64, which shows that the drawing follows the id and
    // not only the name.
    EXPECT_FLOAT_EQ(q->uvMin.x, 0.5f);
    LogCapture log;
    // An unknown id leaves the current sprite in place and logs a warning.
    s->setSpriteId(12);
    EXPECT_EQ(s->spriteName(), "cat2");
    EXPECT_TRUE(log.Contains("no sprite with id 12", LogType::Warning));
}

}  // namespace
