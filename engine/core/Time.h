#pragma once
// Game clocks. The frame driver advances them; tests inject the wall clock.
#include <chrono>
#include <functional>

namespace engine {

class Time {
public:
    // Largest frame step handed to game code, so a stall never becomes hundreds of sub-steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime();          // scaled, capped
    static float unscaledDeltaTime();  // capped, not scaled
    static float time();               // game (scaled) seconds since start
    static float unscaledTime();       // unscaled seconds since start
    static double realtimeSinceStartup();
    static int frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // -1 = platform default

    // Local and UTC wall clock; injectable for tests.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static std::chrono::system_clock::time_point Now();
    static void SetClock(Clock clock);  // empty restores the system clock

    // Frame driver only. A held frame (the game is suspended) advances the unscaled and real
    // clocks and the frame count, but not game time: its scaled step is 0.
    static void BeginFrame(float rawDelta, bool hold = false);
    static void SetRealtime(double seconds);
    static void Reset();
};

}  // namespace engine
