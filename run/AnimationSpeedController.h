#pragma once
// Once per frame, pauses the registered animations while the game is paused,
// resumes them after, and during the tutorial follows its slow-motion factor.
#include <vector>

#include "engine/core/Behaviour.h"
#include "run/AnimationSpeed.h"

class AnimationSpeedController : public engine::Behaviour {
public:
    static std::vector<engine::Ref<AnimationSpeed>> AnimationPauseList;

    void Update() override;
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
};
