#pragma once
// The older maths helpers: 2D rotation, distance and angle between points,
// degree and radian conversion, a quadratic Bezier point by percentage and a
// digit-grouping text builder.
#include <string>
#include <string_view>

#include "engine/maths/Maths.h"

class QVMathFunctions {
public:
    // The decimal text with seperater between groups of three characters
    // counted from the right; a minus sign counts as a character.
    static std::string NumberCoder(int yourNum, std::string_view seperater);
    // p rotated about o by d degrees, counter-clockwise for positive d.
    static engine::Vector2 RotatePoint(engine::Vector2 p, engine::Vector2 o, double d);
    static float DistanceBetweenPoints(engine::Vector2 p1, engine::Vector2 p2);
    static double DistanceBetweenPointsSqr(engine::Vector2 p1, engine::Vector2 p2);
    // Degrees of the direction from p2 to p1 in (-180, 180], 0 along +x; 0 for equal points.
    static double AngleBetweenTwoPoints(engine::Vector2 p1, engine::Vector2 p2);
    static float RadiansToDegrees(float p);
    static float DegreesToRadians(float p);
    // The quadratic Bezier point at progress percent, not clamped.
    static engine::Vector2 bezierCurvePoint(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                            float progress);
};
