/*
 * Groups digits and computes 2D rotations, distances, angles and Bezier points purely from the
 * arguments. RotatePoint takes degrees and AngleBetweenTwoPoints returns them, with radians used
 * only around the trigonometric calls.
 */
#include "foundation/utility/QVMathFunctions.h"

#include <cmath>

using engine::Vector2;

namespace {
// Single-precision pi, as the helpers have always used it.
constexpr float kPi = 3.1415927f;
// The single-precision value of pi / 180, widened.
constexpr double kDegToRad = 0.01745329238474369;
}  // namespace

std::string QVMathFunctions::NumberCoder(int yourNum, std::string_view seperater) {
    const std::string digits = std::to_string(yourNum);
    const size_t n = digits.size();
    std::string out;
    out.reserve(n + (n / 3) * seperater.size());
    for (size_t i = 0; i < n; ++i) {
        // For 1234567 n is 7, so a separator goes before index 1 (6 digits left) and index 4 (3
        // left). Testing i > 0 prevents a leading separator when n is a multiple of 3.
        if (i > 0 && (n - i) % 3 == 0) out += seperater;
        out += digits[i];
    }
    return out;
}

Vector2 QVMathFunctions::RotatePoint(Vector2 p, Vector2 o, double d) {
    const double r = d * kDegToRad;
    // Rotation works on the offset from o, which is added back at the end: (1, 0) about the origin
    // by 90 degrees lands at about (0, 1).
    const float dx = p.x - o.x;
    const float dy = p.y - o.y;
    const auto x = static_cast<float>(std::cos(r) * dx - std::sin(r) * dy);
    const auto y = static_cast<float>(std::sin(r) * dx + std::cos(r) * dy);
    return {o.x + x, o.y + y};
}

float QVMathFunctions::DistanceBetweenPoints(Vector2 p1, Vector2 p2) {
    return std::sqrt(static_cast<float>(DistanceBetweenPointsSqr(p1, p2)));
}

double QVMathFunctions::DistanceBetweenPointsSqr(Vector2 p1, Vector2 p2) {
    const float dx = p1.x - p2.x;
    const float dy = p1.y - p2.y;
    // Widening before the multiplication keeps large differences from overflowing single precision
    // when squared.
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
}

double QVMathFunctions::AngleBetweenTwoPoints(Vector2 p1, Vector2 p2) {
    if (p1.x == p2.x && p1.y == p2.y) return 0.0;
    // With p1 = (0, 1) and p2 = (0, 0) this is atan2(1, 0), which gives about 90.
    return static_cast<double>(std::atan2(p1.y - p2.y, p1.x - p2.x) * 180.0f / kPi);
}

float QVMathFunctions::RadiansToDegrees(float p) {
    return p / kPi * 180.0f;
}
float QVMathFunctions::DegreesToRadians(float p) {
    return p * kPi / 180.0f;
}

Vector2 QVMathFunctions::bezierCurvePoint(Vector2 p1, Vector2 p2, Vector2 p3, float progress) {
    const float t = progress / 100.0f;
    // For (0, 0), (1, 2), (2, 0) at 50 percent, q1 is (0.5, 1), q2 is (1.5, 1) and the result is
    // (1, 1).
    const Vector2 q1 = p1 + (p2 - p1) * t;
    const Vector2 q2 = p2 + (p3 - p2) * t;
    return q1 + (q2 - q1) * t;
}
