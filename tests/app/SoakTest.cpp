// A long headless run with the bot steering: no error, and the live objects, pooled objects, cells and
// resident memory stop growing after the first minutes. The normal suite plays three minutes;
// GAME_SOAK_FRAMES sets the length (the asan build registers the full thirty minutes, label "soak").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "run/PoolingManager.h"
#include "run/csPellow.h"
#include "tests/app/HeadlessRun.h"

namespace {

struct Sample {
    int frame;
    size_t live, pooled, cells;
    long residentKb;
};

int SoakFrames() {
    if (const char* s = std::getenv("GAME_SOAK_FRAMES"); s && *s) return std::max(3600, std::atoi(s));
    return 3 * 60 * 60;
}

TEST(Soak, ALongBotRunStaysBoundedInObjectsPoolsCellsAndMemory) {
    const int frames = SoakFrames();
    // Growth is allowed while the track, pools and caches fill: the first third, at most five minutes.
    const int warmUp = std::min(frames / 3, 5 * 60 * 60);
    engine::LogCapture log;
    std::vector<Sample> samples;
    headless::Play({2026, 60, "", true}, frames, [&](int f) {
        if (f % 600 != 0) return;
        size_t cells = csPellow::Instance ? csPellow::Instance->m_cells.size() : 0;
        samples.push_back({f, engine::World::LiveObjectCount(), PoolingManager::TotalPooled(), cells,
                           headless::ResidentKb()});
    });
    ASSERT_FALSE(samples.empty());

    Sample warm{0, 0, 0, 0, 0};
    for (const Sample& s : samples)
        if (s.frame <= warmUp) {
            warm.live = std::max(warm.live, s.live);
            warm.pooled = std::max(warm.pooled, s.pooled);
            warm.cells = std::max(warm.cells, s.cells);
            warm.residentKb = std::max(warm.residentKb, s.residentKb);
        }
    for (const Sample& s : samples) {
        if (s.frame <= warmUp) continue;
        // A little headroom for what comes and goes (a power-up's effects, a truck on the road).
        EXPECT_LE(s.live, warm.live + warm.live / 10 + 16) << "live objects at frame " << s.frame;
        EXPECT_LE(s.pooled, warm.pooled + warm.pooled / 10 + 16) << "pooled objects at frame " << s.frame;
        EXPECT_LE(s.cells, warm.cells) << "cells at frame " << s.frame;
        EXPECT_LE(s.residentKb, warm.residentKb + 16 * 1024) << "resident memory at frame " << s.frame;
    }
    for (const auto& line : log.lines()) EXPECT_NE(line.type, engine::LogType::Exception) << line.message;
}

}  // namespace
