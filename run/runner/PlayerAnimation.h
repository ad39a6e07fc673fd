#pragma once
// Picks the cat model's clip during a run: running, lane changes, jumps, falls,
// slides, stumbles, crashes and the head-start basket ride.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"
#include "run/level/QVTile.h"

enum class PlayerState;
namespace engine {
class SceneObject;
class Animation;
}  // namespace engine

class PlayerAnimation {
public:
    enum class AnimationState {
        RUNNING = 0,
        RAMP_RUNNING = 1,
        JUMPING = 2,
        DOUBLE_JUMPING = 3,
        FALLING = 4,
        SLIDING = 5,
        HIT_LARGE = 6,
        HIT_MOVING = 7,
        HIT_JUMP = 8,
        HIT_DUCK = 9,
        STUMBLE_LEFT = 10,
        STUMBLE_RIGHT = 11,
        HELMET_HIT = 12,
        RAMP_JUMP = 13,
        SUPER_BOOST = 14,
        RIDE_DEATH_ROCKET = 15
    };

    static constexpr const char* RUN = "run";
    static constexpr const char* MOVE_LEFT = "turn left";
    static constexpr const char* MOVE_RIGHT = "turn right";
    static constexpr const char* JUMP1 = "jump1";
    static constexpr const char* JUMP2 = "jump2";
    static constexpr const char* JUMP3 = "jump3";
    static constexpr const char* JUMP_DROP = "drop";
    static constexpr const char* SLIDE1 = "slide1";
    static constexpr const char* SLIDE2 = "slide2";
    static constexpr const char* SLIDE3 = "slide3";
    static constexpr const char* CRASH = "crash1";
    static constexpr const char* STUMBLE = "stumble";
    static constexpr const char* HEAD_TURN = "head turn";
    static constexpr const char* BOOST = "basket";
    static constexpr float kCrossFade = 0.3f;

    PlayerAnimation(engine::SceneObject* playerObject, engine::SceneObject* basket);

    AnimationState m_playerAnimationState = AnimationState::RUNNING;

    void CheckRightAnimationPlaying(bool isOnGround, PlayerState currentState);
    void ChangeLane(bool left, bool isOnGround);
    void Jump();
    void DoubleJump();
    void Slide(bool onBelly);
    void Stumble(bool left);
    void HelmetHit();
    void UpdateAnimationSpeeds(float playerUpdateTimeMultiplier);
    void JumpDrop(float jumpVelocity, bool isDead, float distance);
    void CheckSlide();
    void PlayDeathAnim(KDObstacleDefinition::AnimationType deathAnim);
    void RampJump();
    void JumpLand();
    void PlayBoost();
    void StartBoost();
    void EndBoost();
    void StopHelicopter() { m_playerAnimationState = AnimationState::RUNNING; }
    // Back into a run after a crash: every node a clip moves goes back to the pose the model was
    // made in, and "run" plays at once. A clip leaves alone what it does not key, so without this the
    // cat would keep the crash clip's pose (lying on its side) under the run clip.
    void StandUp();

    engine::Animation* animation() const;
    engine::SceneObject* basket() const { return m_Basket.get(); }

private:
    void PlayPlayerAnimation(const char* anim, bool crossfade, float crossFadeDuration);
    void PlayRun();
    bool Playing(const char* clip) const;
    void SetSpeed(const char* clip, float speed) const;

    struct RestPose {
        engine::Ref<engine::SceneObject> node;
        engine::Vector3 position, scale;
        engine::Quaternion rotation;
    };
    std::vector<RestPose> restPose_;
    bool playedStartRun = false;
    engine::Ref<engine::SceneObject> m_PlayerObject;
    PlayerState currentPlayerState;
    engine::Ref<engine::SceneObject> m_Basket;
};
