#pragma once
// Component-wise absolute values, Perlin's smoother step (unclamped), a
// clamped power curve and a fifty-fifty coin toss.
#include "engine/maths/Maths.h"

namespace QVUtils {

class QVMaths {
public:
    static glm::ivec2 Abs(glm::ivec2 v) { return glm::abs(v); }
    static engine::Vector2 Abs(engine::Vector2 v) { return glm::abs(v); }
    static engine::Vector3 Abs(engine::Vector3 v) { return glm::abs(v); }
    static glm::ivec3 Abs(glm::ivec3 v) { return glm::abs(v); }

    // t^3 (t (6t - 15) + 10), with t not clamped.
    static float SmootherStep(float t);
    static float SmootherStep(float a, float b, float t);
    static engine::Vector3 SmootherStep(engine::Vector3 a, engine::Vector3 b, float t);
    // The curve applied count times (at least once).
    static float SmootherStep(float a, float b, float t, int count);

    // t clamped to [0, 1], raised to power.
    static float PowerClamp(float t, float power);
    // 1 - PowerClamp(t, power), clamped to [0, 1].
    static float PowerClampMinus1(float t, float power);

    // The engine's random integer in [0, 2) came up 0.
    static bool RandomFiftyFifty();
};

}  // namespace QVUtils
