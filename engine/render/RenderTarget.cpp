/*
 * Numbers offscreen targets from a process-wide counter and, while at least one watcher is
 * registered, queues the ids of destroyed ones until TakeReleased hands them over and leaves the
 * queue empty.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {

namespace {
uint64_t NextTargetId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::vector<uint64_t>& Released() {
    static std::vector<uint64_t> ids;
    return ids;
}

int& Watchers() {
    static int n = 0;
    return n;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, kMaxSize)), height_(std::clamp(height, 1, kMaxSize)), id_(NextTargetId()) {}

}  // namespace engine

namespace engine {

RenderTexture::~RenderTexture() {
    if (Watchers() > 0) Released().push_back(id_);
}

void RenderTexture::WatchReleases() {
    ++Watchers();
}

void RenderTexture::UnwatchReleases() {
    // With the last watcher gone the queued ids are dropped, so a later watcher does not receive
    // them.
    if (--Watchers() <= 0) {
        Watchers() = 0;
        Released().clear();
    }
}

std::vector<uint64_t> RenderTexture::TakeReleased() {
    return std::exchange(Released(), {});
}

}  // namespace engine
