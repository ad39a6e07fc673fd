#pragma once
// Frame stepping for tests that wait on the loopback server.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"

namespace nettest {

// Steps frames until done() or the deadline; false when time ran out.
inline bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::World::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void ResetNet() {
    engine::WebRequest::Reset();
    for (const char* key : {"net.offline", "net.timeout", "net.connect_timeout", "net.max_body_bytes"})
        engine::Settings::Set(key, "");
}

}  // namespace nettest
