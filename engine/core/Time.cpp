/*
 * Keeps the frame clocks in one function-local State that the getters read and BeginFrame
 * advances, while the real time is set from outside through SetRealtime. A new time scale counts
 * from the next BeginFrame, because the current frame's delta is already computed.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    float delta = 0.0f, unscaledDelta = 0.0f;
    double time = 0.0, unscaledTime = 0.0, realtime = 0.0;
    int frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
    Time::Clock clock;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

float Time::deltaTime() {
    return S().delta;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDelta;
}
float Time::time() {
    return static_cast<float>(S().time);
}
float Time::unscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
double Time::realtimeSinceStartup() {
    return S().realtime;
}
int Time::frameCount() {
    return S().frameCount;
}
float Time::timeScale() {
    return S().timeScale;
}
// Negative scales become 0, and so does NaN, as std::max keeps its first argument when the
// comparison fails.
void Time::setTimeScale(float scale) {
    S().timeScale = std::max(0.0f, scale);
}
int Time::targetFrameRate() {
    return S().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

std::chrono::system_clock::time_point Time::Now() {
    auto& c = S().clock;
    return c ? c() : std::chrono::system_clock::now();
}
void Time::SetClock(Clock clock) {
    S().clock = std::move(clock);
}

// The cap comes before the scale: a raw step of 0.5 s becomes 1/3 s, and at scale 2 the scaled
// delta is 2/3 s.
void Time::BeginFrame(float rawDelta, bool hold) {
    State& s = S();
    float d = std::clamp(rawDelta, 0.0f, kMaximumDeltaTime);
    s.unscaledDelta = d;
    s.delta = hold ? 0.0f : d * s.timeScale;
    s.time += s.delta;
    s.unscaledTime += d;
    ++s.frameCount;
}

void Time::SetRealtime(double seconds) {
    S().realtime = seconds;
}

// An injected wall clock outlives the reset; the rest returns to its defaults.
void Time::Reset() {
    Clock keep = S().clock;
    S() = State{};
    S().clock = std::move(keep);
}

}  // namespace engine
