/*
 * Gives game code its vector, quaternion, colour, rectangle and box types, with small inline
 * functions that keep no state. Vectors and quaternions are aliases of glm types, so glm functions
 * take them directly. Angles are in degrees at this interface and become radians just inside.
 * Several functions give a fixed answer for degenerate input, such as zero for a vector too short
 * to normalise, and others like LookRotation and RotateTowards build on those answers.
 * Interpolation clamps t to 0..1 except in the Unclamped forms.
 */
#pragma once
// Value types and the small set of maths operations game code relies on.
// Built on glm; the conventions are those of a left-handed, y-up world with
// +z forward, Euler angles in degrees applied in z, x, y order.
#define GLM_FORCE_SILENT_WARNINGS
#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline Vector3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline Vector3 Back() {
    return {0.0f, 0.0f, -1.0f};
}
inline Vector3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline Vector3 Down() {
    return {0.0f, -1.0f, 0.0f};
}
inline Vector3 Right() {
    return {1.0f, 0.0f, 0.0f};
}
inline Vector3 Left() {
    return {-1.0f, 0.0f, 0.0f};
}
inline Quaternion Identity() {
    // glm's constructor takes w first, so this is w = 1 with no vector part.
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

inline float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. The ends may run downwards: from 10 to 0,
    // the value 2.5 gives -7.5 / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // The last step lands exactly on the target instead of passing it: from 3 to 10 by 4 gives 7,
    // then 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends. At t = 0.25 it gives 0.15625, so from 0 to 100 the
    // result is 15.625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000. Near zero that would shrink
    // to nothing, so a floor of eight float epsilons takes over.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::epsilon() * 8.0f);
}
inline float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds downwards, so negative input wraps into the range too: Repeat(-1, 3) is -1 + 3
    // = 2. The clamp catches rounding that would leave a result slightly outside.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
    // The value runs up and back over twice the length: with length 3, t = 4 gives 3 - |4 - 3| =
    // 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}
// Float to int with the value clamped to the int range first (NaN gives 0).
inline int ClampToInt(double v) {
    // Casting a NaN or an out-of-range double to int is undefined behaviour, so each case is
    // answered before the cast. NaN needs its own test because it fails both comparisons below.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
inline int RoundToInt(double v) {
    // nearbyint follows the current rounding mode, by default halves to the even number: 2.5 gives
    // 2 and 3.5 gives 4.
    return ClampToInt(std::nearbyint(v));
}
inline int FloorToInt(double v) {
    return ClampToInt(std::floor(v));
}
inline int CeilToInt(double v) {
    return ClampToInt(std::ceil(v));
}
// Saturating add for stored counters.
inline int SaturatingAdd(int a, int b) {
    long long r = static_cast<long long>(a) + b;
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
// Normalising a zero (or near-zero) vector gives the zero vector.
inline Vector3 Normalize(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0.0f);
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and the step below would divide by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}
// Unsigned angle in degrees between two vectors.
inline float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}
inline Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}

// Euler angles in degrees, applied z, then x, then y.
inline Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * kDeg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first, hence z, x, y. EulerAngles takes angles from the matrix of
    // this exact product, so the two must change together.
    return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& e) {
    return Euler(e.x, e.y, e.z);
}
// Euler angles in degrees in [0, 360) for a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalize(axis));
}
// Rotation whose forward (+z) looks along forward, with up as close to upwards as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
inline Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping b when the dot product is negative blends along the
    // shorter way. The blend of two unit quaternions is shorter than one, so it is normalised
    // again.
    return glm::normalize(glm::lerp(a, glm::dot(a, b) < 0 ? -b : b, Clamp01(t)));
}
inline float Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle, hence the doubling; its absolute value
    // makes q and -q equal. Close to 1 the result is exactly 0, which covers angles below about
    // 0.16 degrees.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}
inline Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below, and snaps to the target once Angle calls the two equal.
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
inline Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

}  // namespace math

// RGBA colour with float channels in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        // One clamped t serves all four channels, alpha included.
        t = math::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const {
        // The minimum edges are inside and the maximum edges outside, so a point on the border
        // between two adjoining rectangles belongs to one of them. A negative width or height
        // contains nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely share an edge do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    bool operator==(const Rect&) const = default;
};

// Axis-aligned box by centre and half size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
    Bounds() = default;
    // Takes the full size but stores half of it.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        // mn must not exceed mx on any axis, or the extents turn negative. From 0 to 4 gives
        // extents 2 and centre 2.
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // A default Bounds is a point at the origin, which stays included as the box grows. To fit a
    // set of points, start from the first one.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.center - b.extents);
        Encapsulate(b.center + b.extents);
    }
    bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        // All faces count as inside, unlike Rect::Contains; Intersects likewise counts boxes that
        // just touch.
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

}  // namespace engine
