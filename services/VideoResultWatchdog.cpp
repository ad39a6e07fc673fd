/*
 * Keeps one routine on the owner that checks the clock each frame; a set owner_ means a wait is
 * running.
 */
#include "services/VideoResultWatchdog.h"

#include <utility>

#include "engine/core/Time.h"

void VideoResultWatchdog::Start(engine::Behaviour& owner, std::function<void()> noResult) {
    Stop();
    owner_ = &owner;
    startedAt_ = engine::Time::unscaledTime();
    focusReturnedAt_ = -1.0f;
    routine_ = owner.StartRoutine(Watch(std::move(noResult)));
}

void VideoResultWatchdog::Stop() {
    if (owner_) owner_->StopRoutine(routine_);
    owner_ = nullptr;
}

void VideoResultWatchdog::OnFocus(bool focused) {
    if (focused && owner_) focusReturnedAt_ = engine::Time::unscaledTime();
}

engine::Routine VideoResultWatchdog::Watch(std::function<void()> noResult) {
    while (true) {
        co_await engine::NextFrame();
        const float now = engine::Time::unscaledTime();
        // -1 means no focus return yet. Shown at 10 s with focus back at 40 s, the wait ends at 45
        // s instead of 130 s.
        const bool afterFocus = focusReturnedAt_ >= 0.0f && now - focusReturnedAt_ >= kNoResultAfterFocus;
        if (afterFocus || now - startedAt_ >= kNoResultAtAll) break;
    }
    // Cleared first so that a Start or Stop made inside noResult does not stop the routine running
    // it.
    owner_ = nullptr;
    if (noResult) noResult();
}
