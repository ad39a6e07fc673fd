#pragma once
// The runner's motion off the track's centre line: lanes, jumps, falls, ramp
// launches, slides, and steering by device tilt during a death-rocket ride.
// One object per run, stepped once per movement sub-step.
#include "engine/physics/Physics.h"

class GamePlayer;
class PlayerAnimation;
enum class PlayerState;
namespace engine {
class Animation;
}

class PlayerMovement {
public:
    static constexpr float kGravity = -7.38f;
    static constexpr float kSlideGroundVelocity = -16.2f;
    static constexpr float kRampLaunch = 5.0f;

    engine::RaycastHit m_GroundRayCast;
    // Whether the last ground probe hit anything; a miss means the cat is not on the ground.
    bool m_GroundHit = false;
    engine::RaycastHit m_RampCheckRayCast;
    float m_PlayerJumpHeight = 0.0f;
    float m_PlayerJumpVelocity = 0.0f;
    engine::Vector3 playerPosAtJump{0.0f};
    float m_PlayerSlide = 0.0f;
    float m_tilt = 0.0f;
    float m_TargetTilt = 0.0f;
    float m_GliderTilt = 0.0f;
    float grindMod = 0.0f;

    void UpdatePlayerMovement(float dTime, GamePlayer& player, PlayerAnimation* playerAnim,
                              engine::Animation* anim);
    void OnSlide(PlayerAnimation* playerAnim, bool onBelly);
    void UpdateTilt(float dTime, GamePlayer& player);
    bool CheckDeathRocket(PlayerState& currentState, PlayerAnimation* playerAnim);
    void EndDeathRocket(PlayerState, PlayerAnimation*) {}
    void OnJump() {}
    float GetXRot() const { return 0.0f; }
    static float SineMe(float prop);

    float rampDistanceToGround() const { return rampDistanceToGround_; }

private:
    void UpdateLean(float dTime, PlayerState currentPlayerState, GamePlayer& player);
    void UpdateJump(float dTime, GamePlayer& player, PlayerAnimation* playerAnim);
    void UpdateSlide(float dTime, GamePlayer& player, PlayerAnimation* playerAnim,
                     engine::Animation* animation);
    void AngleBike(const engine::Vector3& feet);
    void CheckRampJump(PlayerAnimation* playerAnim, GamePlayer& player, bool onRamp);
    void Grounded(GamePlayer& player);

    bool wasOnRamp = false;
    float backOffset = 0.1f;
    float frontOffset = 0.5f;
    float upOffset = 0.4f;
    float rampDistanceToGround_ = 0.0f;
    bool jumped = false;
};
