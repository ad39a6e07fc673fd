#pragma once
// --stats: where the frame time goes (run logic, render, UI, audio), printed every few seconds.
#include <array>
#include <string>

#include "engine/core/World.h"

namespace app {

class Stats {
public:
    using Clock = double (*)();  // seconds; the steady clock unless a test gives its own
    static constexpr size_t kParts = static_cast<size_t>(engine::World::Subsystem::Count);

    // Starts listening to the world's frame parts; a line is printed every `interval` seconds of the
    // game's real-time clock (simulated time in a headless run, so the lines come at fixed frames).
    static void Start(double intervalSeconds = 5.0, Clock clock = nullptr);
    // Prints what the last, unfinished window holds, then stops listening.
    static void Stop();
    static bool running();
    // After each frame: once the interval has passed, prints the line and starts a new window.
    static void FrameDone();
    // The current window: seconds charged to each part, each part's own time only (a nested part's
    // time is not counted again in the part around it).
    static const std::array<double, kParts>& seconds();
    static int frames();
    // "stats: frames=N logic=0.123ms render=... ui=... audio=..." (mean per frame over the window).
    static std::string Line();
};

}  // namespace app
