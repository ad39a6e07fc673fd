/*
 * Turns the game state into calls on the registered animations: one pause call on entering Pause,
 * one resume call on leaving it, and speed updates on other frames until the tutorial is
 * completed.
 */
#include "run/AnimationSpeedController.h"

#include "player/SaveData.h"
#include "run/TempData.h"

std::vector<engine::Ref<AnimationSpeed>> AnimationSpeedController::AnimationPauseList;

namespace {

template <class F>
void ForEachRegistered(F f) {
    // A copy: a call may destroy a registered object.
    auto list = AnimationSpeedController::AnimationPauseList;
    // OnDestroy erases from the live list, which would invalidate a loop over it; references that
    // have become null are skipped.
    for (auto& r : list)
        if (AnimationSpeed* a = r.get()) f(*a);
}

}  // namespace

void AnimationSpeedController::Update() {
    if (TempData::GameState == GameState::Pause) {
        if (!paused_) {
            paused_ = true;
            ForEachRegistered([](AnimationSpeed& a) { a.PauseAnimations(); });
        }
    } else if (paused_) {
        // Resuming takes this whole frame; tutorial speeds follow from the next.
        paused_ = false;
        ForEachRegistered([](AnimationSpeed& a) { a.ResumeAnimations(); });
    } else if (!SaveData::CompletedTutorial()) {
        if (TempData::TutorialSpeed == 1.0f)
            ForEachRegistered([](AnimationSpeed& a) { a.UpdateNormalSpeed(); });
        else
            ForEachRegistered([](AnimationSpeed& a) { a.UpdateTutorialSpeed(); });
    }
}
