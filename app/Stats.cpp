/*
 * Measures how frame time divides among the world's subsystems. Start installs Probe, which hears
 * parts begin and end and charges the time between two marks to the part on top of a stack.
 * FrameDone counts frames and, once a window is over, prints Line and clears the sums. They share
 * one State without a lock, so calls belong on one thread.
 */
#include "app/Stats.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Time.h"

namespace app {

namespace {
using Part = engine::World::Subsystem;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct State {
    bool running = false;
    Stats::Clock clock = &SteadySeconds;
    double interval = 5.0;
    double windowStart = 0.0;  // on the game's real-time clock
    int frames = 0;
    std::array<double, Stats::kParts> seconds{};
    // Open parts, innermost last; fixed so the probe never allocates inside a frame.
    std::array<Part, 16> stack{};
    size_t depth = 0;
    double last = 0.0;  // clock reading at the last mark
};
State& S() {
    static State s;
    return s;
}

// Time since the last mark goes to the innermost open part.
void Probe(Part part, bool begin) {
    State& s = S();
    double now = s.clock();
    // If logic opens at 0, ui opens inside it at 2 and closes at 3, and logic closes at 5, logic
    // gets 2 + 2 = 4 and ui 1. Time with no part open is charged to none.
    if (s.depth > 0) s.seconds[static_cast<size_t>(s.stack[s.depth - 1])] += now - s.last;
    s.last = now;
    if (begin) {
        if (s.depth < s.stack.size()) s.stack[s.depth] = part;
        ++s.depth;
    } else if (s.depth > 0) {
        --s.depth;
    }
}
}  // namespace

void Stats::Start(double intervalSeconds, Clock clock) {
    State& s = S();
    s = State{};
    s.running = true;
    s.interval = intervalSeconds > 0.0 ? intervalSeconds : 5.0;
    if (clock) s.clock = clock;
    s.windowStart = engine::Time::realtimeSinceStartup();
    engine::World::SetTimingProbe(&Probe);
}

void Stats::Stop() {
    State& s = S();
    if (!s.running) return;
    engine::World::SetTimingProbe(nullptr);
    // A short run still gets its one line.
    if (s.frames > 0) {
        std::printf("%s\n", Line().c_str());
        std::fflush(stdout);
    }
    s.running = false;
}

bool Stats::running() {
    return S().running;
}

void Stats::FrameDone() {
    State& s = S();
    if (!s.running) return;
    ++s.frames;
    double now = engine::Time::realtimeSinceStartup();
    // Windows are timed by the game's clock, parts by `clock`; the two need not agree.
    if (now - s.windowStart < s.interval) return;
    std::printf("%s\n", Line().c_str());
    std::fflush(stdout);
    s.windowStart = now;
    s.frames = 0;
    s.seconds = {};
}

const std::array<double, Stats::kParts>& Stats::seconds() {
    return S().seconds;
}
int Stats::frames() {
    return S().frames;
}

std::string Stats::Line() {
    const State& s = S();
    // Matched to the parts by position, so the order must follow World::Subsystem.
    static constexpr const char* kNames[kParts] = {"logic", "render", "ui", "audio"};
    std::string line = "stats: frames=" + std::to_string(s.frames);
    // Turns summed seconds into mean milliseconds: 0.6 s over 300 frames prints as 2.000ms.
    double perFrame = s.frames > 0 ? 1000.0 / s.frames : 0.0;
    for (size_t i = 0; i < kParts; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s=%.3fms", kNames[i], s.seconds[i] * perFrame);
        line += buf;
    }
    return line;
}

}  // namespace app
