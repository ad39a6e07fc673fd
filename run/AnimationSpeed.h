#pragma once
// Put on any object with an animation component: its clip states join the
// registry that the speed controller pauses, resumes and slows down each frame.
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"

class AnimationSpeed : public engine::Cloneable<AnimationSpeed, engine::Behaviour> {
public:
    class InternalAnimationStates {
    public:
        bool animationPaused = false;
        // The clip's own speed as last captured.
        float prevSpeed = 0.0f;
        float animationSpeed = 0.0f;

        // The engine state of the clip; none once the animation or the clip is gone.
        engine::AnimationState* state() const;

    private:
        friend class AnimationSpeed;
        engine::Ref<engine::Animation> animation_;
        std::string clip_;
    };

    AnimationSpeed() = default;
    // A copy starts unregistered and finds its own animation.
    AnimationSpeed(const AnimationSpeed&) : AnimationSpeed() {}

    // The object's animation component, looked up on first use.
    engine::Animation* Animation();

    std::vector<InternalAnimationStates> animationStates;

    void Start() override;
    void OnDestroy() override;

    void PauseAnimations();
    void ResumeAnimations();
    void UpdateNormalSpeed();
    void UpdateTutorialSpeed();
    void SlowMoAnimations();

private:
    engine::Ref<engine::Animation> m_Animation;
};
