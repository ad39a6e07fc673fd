/*
 * Checks two sets of maths helpers: digit grouping, rotation, distances, angles and a curve in the
 * first, and easing, clamped powers, absolute values and a coin toss in the second. Inputs are
 * chosen so that the results can be worked out by hand. Several tests go outside the usual 0 to 1
 * range, because some helpers clamp there and others deliberately carry on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "foundation/utility/QVMathFunctions.h"
#include "foundation/utility/QVMaths.h"

using engine::Vector2;
using engine::Vector3;
using QVUtils::QVMaths;

namespace {

// Groups of three are counted from the last digit, and the separator may be longer than one
// character, as in "1 - 234".
TEST(QVMathFunctionsTest, NumberCoderGroupsFromTheRight) {
    struct Case {
        int value;
        const char* separator;
        const char* expected;
    };
    const Case cases[] = {
        {1234567, ",", "1,234,567"}, {123, ",", "123"},           {1000, ".", "1.000"},     {0, ",", "0"},
        {-12345, ",", "-12,345"},    {-123456, ",", "-,123,456"}, {1234, " - ", "1 - 234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QVMathFunctions::NumberCoder(c.value, c.separator), c.expected) << c.value;
}

TEST(QVMathFunctionsTest, RotationDistanceAndAngle) {
    // Positive degrees turn from the x axis towards the y axis, so (1, 0) goes to (0, 1).
    Vector2 r = QVMathFunctions::RotatePoint({1, 0}, {0, 0}, 90);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    r = QVMathFunctions::RotatePoint({1, 0}, {0, 0}, -90);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, -1.0f, 1e-6f);
    const Vector2 centre{3, -2};
    for (double degrees : {30.0, 135.0, -200.0}) {
        // The point lies (4, 3) away from the centre, a distance of 5, and no rotation may change
        // that.
        Vector2 moved = QVMathFunctions::RotatePoint({7, 1}, centre, degrees);
        EXPECT_NEAR(QVMathFunctions::DistanceBetweenPoints(moved, centre), 5.0f, 1e-5f) << degrees;
    }

    EXPECT_FLOAT_EQ(QVMathFunctions::DistanceBetweenPoints({0, 0}, {3, 4}), 5.0f);
    EXPECT_DOUBLE_EQ(QVMathFunctions::DistanceBetweenPointsSqr({1, 1}, {4, 5}), 25.0);

    // The angle is that of the first point as seen from the second; swapping them turns 90 into
    // -90. Two equal points have no direction and give 0.
    EXPECT_DOUBLE_EQ(QVMathFunctions::AngleBetweenTwoPoints({0, 1}, {0, 0}), 90.0);
    EXPECT_DOUBLE_EQ(QVMathFunctions::AngleBetweenTwoPoints({0, 0}, {0, 1}), -90.0);
    EXPECT_DOUBLE_EQ(QVMathFunctions::AngleBetweenTwoPoints({2, 2}, {2, 2}), 0.0);
    EXPECT_NEAR(QVMathFunctions::AngleBetweenTwoPoints({-1, 0}, {0, 0}), 180.0, 1e-4);

    EXPECT_NEAR(QVMathFunctions::RadiansToDegrees(3.1415927f), 180.0f, 1e-4f);
    EXPECT_NEAR(QVMathFunctions::DegreesToRadians(90.0f), 1.5707964f, 1e-6f);
}

// Progress is a percentage and is not clamped. At 200, t is 2 and the weights are 1, -4 and 4, so
// the result is -4 * (4, 8) + 4 * (8, 0) = (16, -32).
TEST(QVMathFunctionsTest, QuadraticBezierByPercentageExtrapolates) {
    const Vector2 p1{0, 0}, p2{4, 8}, p3{8, 0};
    struct Case {
        float progress;
        Vector2 expected;
    };
    const Case cases[] = {
        {0, p1},
        {100, p3},
        {50, 0.25f * p1 + 0.5f * p2 + 0.25f * p3},
        {200, {16, -32}},
    };
    for (const auto& c : cases) {
        Vector2 p = QVMathFunctions::bezierCurvePoint(p1, p2, p3, c.progress);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.progress;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.progress;
    }
}

// The curve is t³(6t² - 15t + 10). At 1.5 the bracket is 13.5 - 22.5 + 10 = 1, which leaves 3.375,
// above 1 because t is not clamped.
TEST(QVMathsTest, SmootherStepIsUnclampedAndCountsItsApplications) {
    struct Case {
        float t, expected;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {1.5f, 3.375f}, {0.25f, 0.103515625f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(QVMaths::SmootherStep(c.t), c.expected) << c.t;

    EXPECT_FLOAT_EQ(QVMaths::SmootherStep(2.0f, 6.0f, 0.5f), 4.0f);
    // The same factor of 3.375 applies to each component: 10 + 10 * 3.375 = 43.75.
    Vector3 v = QVMaths::SmootherStep(Vector3(0, 10, -2), Vector3(2, 20, -4), 1.5f);
    EXPECT_FLOAT_EQ(v.x, 6.75f);
    EXPECT_FLOAT_EQ(v.y, 43.75f);
    EXPECT_FLOAT_EQ(v.z, -8.75f);

    // The fourth argument says how often the curve is applied to t before the range is scaled.
    // Counts below 1 still apply it once.
    const float twice = QVMaths::SmootherStep(QVMaths::SmootherStep(0.25f));
    EXPECT_NEAR(QVMaths::SmootherStep(0, 10, 0.25f, 2), 10.0f * twice, 1e-6f);
    EXPECT_NEAR(QVMaths::SmootherStep(0, 10, 0.25f, 2), 0.0944f, 1e-4f);
    for (int once : {1, 0, -3})
        EXPECT_FLOAT_EQ(QVMaths::SmootherStep(0, 10, 0.25f, once), 1.03515625f) << once;
}

// The power is limited to 0 to 1, so 2 cubed gives 1. PowerClampMinus1 returns 1 minus the power,
// again not below 0: 1 - 0.25 = 0.75, while 0.5 to the power -1 is 2 and gives 0.
TEST(QVMathsTest, PowerClampAbsAndCoinToss) {
    EXPECT_FLOAT_EQ(QVMaths::PowerClamp(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(QVMaths::PowerClamp(-1, 3), 0.0f);
    EXPECT_FLOAT_EQ(QVMaths::PowerClamp(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(QVMaths::PowerClampMinus1(0.5f, 2), 0.75f);
    EXPECT_FLOAT_EQ(QVMaths::PowerClampMinus1(2, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(QVMaths::PowerClampMinus1(0.5f, -1), 0.0f);

    EXPECT_EQ(QVMaths::Abs(glm::ivec2(-3, 4)), glm::ivec2(3, 4));
    EXPECT_EQ(QVMaths::Abs(glm::ivec3(-1, 0, -7)), glm::ivec3(1, 0, 7));
    EXPECT_EQ(QVMaths::Abs(Vector2(-1.5f, 2)), Vector2(1.5f, 2));
    EXPECT_EQ(QVMaths::Abs(Vector3(-0.5f, -2, 3)), Vector3(0.5f, 2, 3));

    // Scripting the draws makes the toss predictable: 0 counts as true and 1 as false.
    engine::Random::ScriptInts({0, 1});
    EXPECT_TRUE(QVMaths::RandomFiftyFifty());
    EXPECT_FALSE(QVMaths::RandomFiftyFifty());
}

}  // namespace
