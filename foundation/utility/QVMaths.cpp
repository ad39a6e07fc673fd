/*
 * Evaluates easing curves and a coin toss; the ranged SmootherStep overloads blend a and b by the
 * weight the single-argument one returns.
 */
#include "foundation/utility/QVMaths.h"

#include <cmath>

#include "engine/core/Random.h"

namespace QVUtils {

float QVMaths::SmootherStep(float t) {
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1; 0.25 gives about 0.104.
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

float QVMaths::SmootherStep(float a, float b, float t) {
    return a + (b - a) * SmootherStep(t);
}

engine::Vector3 QVMaths::SmootherStep(engine::Vector3 a, engine::Vector3 b, float t) {
    return a + (b - a) * SmootherStep(t);
}

float QVMaths::SmootherStep(float a, float b, float t, int count) {
    float u = SmootherStep(t);
    // The first application is already done above, so a count of 1 or less adds none.
    for (int applied = 1; applied < count; ++applied) u = SmootherStep(u);
    return a + (b - a) * u;
}

float QVMaths::PowerClamp(float t, float power) {
    return std::pow(engine::math::Clamp01(t), power);
}

float QVMaths::PowerClampMinus1(float t, float power) {
    return engine::math::Clamp01(1.0f - engine::math::Clamp01(PowerClamp(t, power)));
}

bool QVMaths::RandomFiftyFifty() {
    return engine::Random::Range(0, 2) == 0;
}

}  // namespace QVUtils
