#pragma once
// The engine's one random generator: seedable, and scriptable by tests.
#include <cstdint>
#include <deque>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [min, max); max <= min gives min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();

    // Scripted values are handed out before the generator is asked: ints by
    // Range(int,int) (clamped into the range), floats by Value/Range(float).
    static void ScriptInts(std::initializer_list<int> values);
    static void ScriptFloats(std::initializer_list<float> values);
    static void ClearScript();
    // Count of draws since the last seed; a determinism check folds it in.
    static uint64_t Draws();
};

}  // namespace engine
