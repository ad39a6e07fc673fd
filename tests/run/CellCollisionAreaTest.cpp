/*
 * Checks how a tile's collision areas are clamped, drawn and rotated. An area is two fractions
 * along the tile plus two sideways offsets; the tests put areas on a CellCollisionManager and call
 * its methods directly, without running frames. For drawing, OnDrawGizmos queues lines in the
 * static LineDrawer list, and Collect reduces that list to one bounding box whose corners are
 * compared with the expected ones.
 */
#include <gtest/gtest.h>

#include "engine/render/LineDrawer.h"
#include "run/CellCollisionArea.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

CellCollisionArea Area(float l0, float l1, float lean0, float lean1) {
    CellCollisionArea a;
    a.LengthStart = l0;
    a.LengthEnd = l1;
    a.LeanStart = lean0;
    a.LeanEnd = lean1;
    return a;
}

// The drawn box's extent, with a check that every line runs along a world axis.
struct Drawn {
    // Starting min high and max low lets the first line replace both. With no lines queued the two
    // flags stay true, so it is the test's count of 12 that catches an empty drawing.
    Vector3 min{1e9f}, max{-1e9f};
    int lines = 0;
    bool axisAligned = true;
    bool yellow = true;
};

Drawn Collect() {
    Drawn d;
    for (const auto& l : engine::LineDrawer::pending()) {
        ++d.lines;
        d.min = glm::min(d.min, glm::min(l.from, l.to));
        d.max = glm::max(d.max, glm::max(l.from, l.to));
        Vector3 delta = glm::abs(l.to - l.from);
        int moving = (delta.x > 1e-4f) + (delta.y > 1e-4f) + (delta.z > 1e-4f);
        if (moving != 1) d.axisAligned = false;
        if (!(l.color == engine::Color(1, 1, 0, 1))) d.yellow = false;
    }
    return d;
}

TEST(CellCollisionAreaTest, ConstraintsClampLengthsAndLeans) {
    SceneObject* tile = SceneObject::Create("Tile");
    auto* m = tile->AddComponent<CellCollisionManager>();
    m->CollisionAreas = {Area(-0.5f, 1.2f, -3.0f, 2.0f), Area(0.25f, 0.75f, -1.0f, 1.0f)};
    m->ForceConstraints();
    const CellCollisionArea& a = m->CollisionAreas[0];
    EXPECT_EQ(a.LengthStart, 0.0f);
    EXPECT_EQ(a.LengthEnd, 1.0f);
    EXPECT_EQ(a.LeanStart, -1.5f);
    EXPECT_EQ(a.LeanEnd, 1.5f);
    const CellCollisionArea& b = m->CollisionAreas[1];
    EXPECT_EQ(b.LengthStart, 0.25f);
    EXPECT_EQ(b.LeanStart, -1.0f);
}

TEST(CellCollisionAreaTest, DrawsAWorldAlignedBoxThatTurnsWithTheTile) {
    struct Case {
        const char* what;
        Vector3 position;
        float yaw;
        CellCollisionArea area;
        Vector3 min, max;
    };
    // Length 0 is the +z end and 0.5 the middle, while positive lean runs towards -x. The second
    // case, clamped to length 0..0.5 and lean 0..1.5 at (10, 0, 100), therefore covers z 100 to
    // 119.995 and x 8.5 to 10.
    const Case cases[] = {
        {"the whole tile",
         {0, 0, 0},
         0.0f,
         Area(0, 1, -1.5f, 1.5f),
         {-1.5f, 0, -19.995f},
         {1.5f, 0.6f, 19.995f}},
        {"out-of-range values are drawn clamped",
         {10, 0, 100},
         0.0f,
         Area(-0.5f, 0.5f, 0, 2.0f),
         {8.5f, 0, 100},
         {10, 0.6f, 119.995f}},
        {"a quarter turn swaps length and lean",
         {0, 0, 0},
         90.0f,
         Area(0, 0.5f, 0, 1.5f),
         {0, 0, 0},
         {19.995f, 0.6f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The queued lines are shared between cases, so without this the earlier boxes would widen
        // the extent and push the count past 12.
        engine::LineDrawer::Clear();
        SceneObject* tile = SceneObject::Create("Tile");
        tile->transform()->setPosition(c.position);
        tile->transform()->setEulerAngles({0, c.yaw, 0});
        auto* m = tile->AddComponent<CellCollisionManager>();
        m->CollisionAreas = {c.area};
        m->OnDrawGizmos();
        Drawn d = Collect();
        EXPECT_EQ(d.lines, 12);
        EXPECT_TRUE(d.axisAligned);
        EXPECT_TRUE(d.yellow);
        EXPECT_NEAR(glm::distance(d.min, c.min), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(d.max, c.max), 0.0f, 1e-3f);
        EXPECT_EQ(m->CollisionAreas[0].color, engine::Color(1, 1, 0, 1));
        EXPECT_GE(m->CollisionAreas[0].LengthStart, 0.0f) << "drawing stores the clamped values";
    }
}

TEST(CellCollisionAreaTest, RotateAroundPointTurnsAboutThePivot) {
    // The offset from the pivot is (0, 0, 5); a yaw of 90 degrees makes it (5, 0, 0), and adding
    // the pivot back gives (6, 0, 0).
    Vector3 p = CellCollisionManager::RotateAroundPoint({1, 0, 5}, {1, 0, 0}, engine::math::Euler(0, 90, 0));
    EXPECT_NEAR(glm::distance(p, Vector3(6, 0, 0)), 0.0f, 1e-4f);
}

}  // namespace
