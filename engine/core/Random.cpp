/*
 * Hands out random numbers from one shared generator, unless scripted values are queued, which go
 * first. Results depend on the order of calls across the program. A scripted draw raises the count
 * but leaves the generator where it was.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {
struct State {
    std::mt19937_64 gen{12345};
    std::deque<int> ints;
    std::deque<float> floats;
    uint64_t draws = 0;
};
State& S() {
    static State s;
    return s;
}
// 24 random bits mapped onto [0, 1] inclusive.
float Unit() {
    State& s = S();
    ++s.draws;
    if (!s.floats.empty()) {
        float v = s.floats.front();
        s.floats.pop_front();
        return std::clamp(v, 0.0f, 1.0f);
    }
    // The top 24 bits fit a float exactly, and dividing by 16777215 lets the largest give exactly
    // 1.
    uint64_t bits = s.gen() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    S().gen.seed(seed);
    S().draws = 0;
}

int Random::Range(int min, int max) {
    // An empty range returns before a draw is counted or a scripted value used.
    if (max <= min) return min;
    State& s = S();
    ++s.draws;
    if (!s.ints.empty()) {
        int v = s.ints.front();
        s.ints.pop_front();
        return std::clamp(v, min, max - 1);
    }
    // Widened to 64 bits because max - min can overflow an int. Range(-3, 4) has span 7, so
    // remainders 0 to 6 give -3 to 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(s.gen() % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Unit();
}
float Random::Value() {
    return Unit();
}

void Random::ScriptInts(std::initializer_list<int> values) {
    S().ints.insert(S().ints.end(), values);
}
void Random::ScriptFloats(std::initializer_list<float> values) {
    S().floats.insert(S().floats.end(), values);
}
void Random::ClearScript() {
    S().ints.clear();
    S().floats.clear();
}
uint64_t Random::Draws() {
    return S().draws;
}

}  // namespace engine
