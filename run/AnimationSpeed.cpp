/*
 * Captures the name and speed of each clip state the object's animation has at Start, then stops,
 * restores or scales those speeds on request. Entries look their state up again by clip name on
 * each use, so a clip that has gone is skipped. The captured prevSpeed is the base that resuming
 * and tutorial scaling work from. Start also joins the static pause list, which OnDestroy leaves.
 */
#include "run/AnimationSpeed.h"

#include <algorithm>

#include "run/AnimationSpeedController.h"
#include "run/TempData.h"

engine::AnimationState* AnimationSpeed::InternalAnimationStates::state() const {
    engine::Animation* animation = animation_.get();
    return animation ? animation->GetState(clip_) : nullptr;
}

engine::Animation* AnimationSpeed::Animation() {
    if (!m_Animation) m_Animation = sceneObject()->GetComponent<engine::Animation>();
    return m_Animation.get();
}

void AnimationSpeed::Start() {
    if (engine::Animation* animation = Animation()) {
        for (engine::AnimationState& s : *animation) {
            InternalAnimationStates entry;
            entry.animation_ = animation;
            entry.clip_ = s.name();
            // The normal speed is known from the start, so a slow-down that comes
            // before the first normal frame never scales a speed of 0.
            entry.prevSpeed = s.speed();
            animationStates.push_back(std::move(entry));
        }
    }
    AnimationSpeedController::AnimationPauseList.emplace_back(this);
}

void AnimationSpeed::OnDestroy() {
    auto& list = AnimationSpeedController::AnimationPauseList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Ref<AnimationSpeed>& r) { return r.get() == this || !r; }),
               list.end());
}

void AnimationSpeed::PauseAnimations() {
    for (auto& entry : animationStates) {
        // A second pause would otherwise capture the 0 set below as the speed to restore.
        if (entry.animationPaused) continue;
        engine::AnimationState* s = entry.state();
        if (!s) continue;
        entry.animationPaused = true;
        // Under a slow-down the captured normal speed is kept, so resuming restores it.
        if (TempData::TutorialSpeed == 1.0f) entry.prevSpeed = s->speed();
        s->setSpeed(0.0f);
    }
}

void AnimationSpeed::ResumeAnimations() {
    for (auto& entry : animationStates) {
        if (!entry.animationPaused) continue;
        entry.animationPaused = false;
        if (engine::AnimationState* s = entry.state()) s->setSpeed(entry.prevSpeed);
    }
}

// A nonzero captured speed is written back on each call, which undoes a tutorial slow-down; a
// captured 0 takes the clip's current speed instead.
void AnimationSpeed::UpdateNormalSpeed() {
    for (auto& entry : animationStates) {
        engine::AnimationState* s = entry.state();
        if (!s) continue;
        if (entry.prevSpeed != 0.0f)
            s->setSpeed(entry.prevSpeed);
        else
            entry.prevSpeed = s->speed();
    }
}

// Scales the captured speed, not the current one, so repeated calls don't compound: 1.5 at a
// factor of 0.5 stays 0.75.
void AnimationSpeed::UpdateTutorialSpeed() {
    for (auto& entry : animationStates)
        if (engine::AnimationState* s = entry.state()) s->setSpeed(entry.prevSpeed * TempData::TutorialSpeed);
}

void AnimationSpeed::SlowMoAnimations() {
    for (auto& entry : animationStates) {
        // Paused entries take the new speed too, but it reaches the clip only when
        // ResumeAnimations runs.
        entry.prevSpeed = TempData::UpdateTimeMultiplier;
        engine::AnimationState* s = entry.state();
        if (s && !entry.animationPaused && s->speed() != 0.0f) s->setSpeed(entry.prevSpeed);
    }
}
