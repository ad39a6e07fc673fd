#pragma once
// A rewarded video whose service never reports its result must not block what waits for it.
// Watching starts when a video is shown: once the game has had its focus back for
// kNoResultAfterFocus seconds, or kNoResultAtAll seconds after the show, without a result,
// the owner hears that none will come. Times are real (unscaled) seconds.
#include <functional>

#include "engine/core/Behaviour.h"

class VideoResultWatchdog {
public:
    static constexpr float kNoResultAfterFocus = 5.0f;
    static constexpr float kNoResultAtAll = 120.0f;

    // A video was shown now; noResult runs once, on the owner's routine, if its result is late.
    void Start(engine::Behaviour& owner, std::function<void()> noResult);
    // The result arrived (or the wait is over for another reason).
    void Stop();
    // The owner's focus callback, passed on.
    void OnFocus(bool focused);
    bool watching() const { return owner_ != nullptr; }

private:
    engine::Routine Watch(std::function<void()> noResult);

    engine::Behaviour* owner_ = nullptr;
    engine::RoutineHandle routine_;
    float startedAt_ = 0.0f;
    float focusReturnedAt_ = -1.0f;
};
