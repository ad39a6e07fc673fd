/*
 * Moves the runner on each update: sideways lean first, then jump and fall over the ground found
 * by a ray, then the slide countdown. Lean and height are added to player.Position, so it must
 * come in without the last update's offsets or they would pile up. UpdateJump's ray fills
 * m_GroundRayCast, which Grounded reads, and it settles the vertical velocity that UpdateSlide
 * then tests. OnSlide and CheckDeathRocket are called on events and leave values for later
 * updates.
 */
#include "run/runner/PlayerMovement.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "player/Mission.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"

using engine::Vector3;
namespace math = engine::math;

namespace {
// Ground and ramp probes see every layer but the breakable one.
constexpr int kGroundMask = ~(1 << GamePlayer::BREAKABLE_LAYER);

bool IsSlideGround(const engine::RaycastHit& hit) {
    return hit.tag() == "Slide";
}
}  // namespace

void PlayerMovement::UpdatePlayerMovement(float dTime, GamePlayer& player, PlayerAnimation* playerAnim,
                                          engine::Animation* anim) {
    UpdateLean(dTime, player.currentPlayerState, player);
    UpdateJump(dTime, player, playerAnim);
    UpdateSlide(dTime, player, playerAnim, anim);
}

void PlayerMovement::UpdateLean(float dTime, PlayerState currentPlayerState, GamePlayer& player) {
    if (currentPlayerState == PlayerState::DeathRocket) {
        UpdateTilt(dTime, player);
    } else {
        m_TargetTilt = math::Clamp(m_TargetTilt, -1.5f, 1.5f);
        // grindMod is added after the clamp, so the final lean can go beyond 1.5.
        const float target = m_TargetTilt + grindMod;
        // At a run speed of 0.3 the lean changes by 6 per second, and by 12 at 0.6. With a dTime
        // of 0.02 and speed 0.3 the step is 0.12, so going from 0 to 1.5 takes 13 updates.
        const float step = dTime * 6.0f * (TempData::PlayerRunSpeed / 0.3f);
        // Keeps checkSides on during the update that reaches the target; it goes off on the next
        // one that finds nothing left to move.
        bool moved = false;
        if (m_tilt < target) {
            m_tilt += std::min(step, target - m_tilt);
            moved = true;
        }
        if (m_tilt > target)
            m_tilt -= std::min(step, m_tilt - target);
        else if (!moved)
            player.checkSides = false;
    }
    player.Position.x += m_tilt;
}

// Steers the rocket ride by tilting the device. The reading is smoothed and clamped first, then
// followed at a limited rate, so a jerk of the hand does not throw the runner sideways.
void PlayerMovement::UpdateTilt(float dTime, GamePlayer& player) {
    const float a = engine::Input::acceleration().x;
    m_GliderTilt = math::Lerp(m_GliderTilt, a * 7.3f * 3.0f, math::Clamp01(engine::Time::deltaTime()));
    m_GliderTilt = math::Clamp(m_GliderTilt, -1.5f, 1.5f);
    m_tilt = math::MoveTowards(m_tilt, m_GliderTilt, 6.0f * dTime * player.PlayerUpdateTimeMultiplier);
}

// Puts the runner on the surface just hit. A positive velocity is kept, so a jump that has just
// begun is not cancelled by touching ground.
void PlayerMovement::Grounded(GamePlayer& player) {
    if (m_PlayerJumpVelocity <= 0.0f)
        m_PlayerJumpVelocity = IsSlideGround(m_GroundRayCast) ? kSlideGroundVelocity : 0.0f;
    m_PlayerJumpHeight = m_GroundRayCast.point.y;
    player.OnJumpLanded(m_GroundRayCast.transform(), m_GroundRayCast);
}

void PlayerMovement::UpdateJump(float dTime, GamePlayer& player, PlayerAnimation* playerAnim) {
    Vector3 modelPos = player.PlayerTransform ? player.PlayerTransform->position() : player.Position;
    playerPosAtJump =
        Vector3(modelPos.x, modelPos.y, player.Position.z) + Vector3(0, GamePlayer::RAY_HEIGHT, 0);
    // The ray starts RAY_HEIGHT above the feet so that it still finds ground they have sunk into;
    // d below is then negative.
    m_GroundHit =
        engine::Physics::Raycast(playerPosAtJump, math::Down(), 1000.0f, kGroundMask, m_GroundRayCast);
    // With no ground below, the update stops here: no gravity acts and no height is added.
    if (!m_GroundHit) return;
    const float d = m_GroundRayCast.distance - GamePlayer::RAY_HEIGHT;
    const bool onGround = player.IsOnGround();
    if (onGround) grindMod = 0.0f;

    AngleBike(playerPosAtJump - Vector3(0, GamePlayer::RAY_HEIGHT, 0));
    const std::string& tag = m_GroundRayCast.tag();
    CheckRampJump(playerAnim, player, tag == "Ramp" || tag == "MegaRamp");

    const float k = 1.3f * TempData::HelicopterMod;
    if ((d <= 0.0f || onGround) && m_PlayerJumpVelocity <= 0.0f) {
        Grounded(player);
    } else {
        m_PlayerJumpHeight += m_PlayerJumpVelocity * dTime * k;
        if (d < -0.1f || m_PlayerJumpHeight < m_GroundRayCast.point.y) {
            // On the rocket, gravity stops once the upward velocity is used up, so the runner
            // glides instead of falling.
            Grounded(player);
        } else if (!(player.currentPlayerState == PlayerState::DeathRocket && m_PlayerJumpVelocity <= 0.0f)) {
            m_PlayerJumpVelocity += kGravity * dTime * k;
        }
    }
    player.Position.y += m_PlayerJumpHeight;
    if (playerAnim)
        playerAnim->JumpDrop(m_PlayerJumpVelocity, player.currentPlayerState == PlayerState::Dead, d);
    if (d > 1.0f) player.canJumpLand = true;
}

// Adds up the ground distances ahead of and behind the runner; a ray that hits nothing adds zero.
// On flat ground each adds half of upOffset, as the ray starts at 1.5 times it and one is taken
// off.
void PlayerMovement::AngleBike(const Vector3& p) {
    rampDistanceToGround_ = 0.0f;
    const Vector3 up(0, 1.5f * upOffset, 0);
    if (engine::Physics::Raycast(p + Vector3(0, 0, frontOffset) + up, math::Down(), 1000.0f, kGroundMask,
                                 m_RampCheckRayCast))
        rampDistanceToGround_ += m_RampCheckRayCast.distance - upOffset;
    if (engine::Physics::Raycast(p - Vector3(0, 0, backOffset) + up, math::Down(), 1000.0f, kGroundMask,
                                 m_RampCheckRayCast))
        rampDistanceToGround_ += m_RampCheckRayCast.distance - upOffset;
}

// Launches once when the ground falls away right after a ramp. The jumped flag blocks repeats
// until ground is near again, and wasOnRamp must be updated last, since the test needs the
// previous update's value.
void PlayerMovement::CheckRampJump(PlayerAnimation* playerAnim, GamePlayer& player, bool onRamp) {
    if (rampDistanceToGround_ > 1.0f) {
        if (!jumped) {
            jumped = true;
            if (wasOnRamp) {
                m_PlayerJumpVelocity = kRampLaunch;
                if (playerAnim) playerAnim->RampJump();
                player.resetTime();
            }
        }
    } else {
        jumped = false;
    }
    wasOnRamp = onRamp;
}

void PlayerMovement::UpdateSlide(float dTime, GamePlayer& player, PlayerAnimation* playerAnim,
                                 engine::Animation* animation) {
    if (m_PlayerSlide <= 0.0f) return;
    float dec = 0.0f;
    if (!player.inPipe) {
        // A slide of 1.5 lasts about 0.92 seconds at multiplier 1 and twice that at 0.5; values
        // above 1 do not shorten it. In a pipe the countdown stands still.
        dec = 1.63f * std::min(player.PlayerUpdateTimeMultiplier, 1.0f) * dTime;
        m_PlayerSlide -= dec;
    }
    if (m_PlayerSlide > 0.0f) return;
    const bool slide1 = animation && animation->IsPlaying("slide1");
    if (player.IsOnGround() && m_PlayerJumpVelocity <= 0.0f &&
        player.currentPlayerState != PlayerState::Dead && !slide1) {
        m_PlayerSlide = 0.0f;
        if (playerAnim) playerAnim->CheckSlide();
    } else if (slide1) {
        // Gives back what was just taken, so the slide stays above zero until the clip ends.
        m_PlayerSlide += dec;
    }
}

// A new slide is accepted once 0.2 or less of the old one is left. The downward velocity also cuts
// a jump short.
void PlayerMovement::OnSlide(PlayerAnimation* playerAnim, bool onBelly) {
    if (m_PlayerSlide > 0.2f) return;
    m_PlayerSlide = 1.5f;
    m_PlayerJumpVelocity = -10.0f;
    if (playerAnim) playerAnim->Slide(onBelly);
    Mission::AddProgressToMissions(MissionType::Slide, 1.0f);
    Mission::AddProgressToMissions(MissionType::JumpSlide, 1.0f);
}

// Works once per granted rocket: the flag is cleared and the caller's own state is changed through
// the reference.
bool PlayerMovement::CheckDeathRocket(PlayerState& currentState, PlayerAnimation*) {
    if (currentState == PlayerState::DeathRocket) return false;
    if (!TempData::ShouldDeathRocket) return false;
    TempData::ShouldDeathRocket = false;
    currentState = PlayerState::DeathRocket;
    return true;
}

// Eases 0 to 1 along a sine, slow at both ends: 0 gives 0, 0.25 about 0.15, 0.5 gives 0.5 and 1
// gives 1.
float PlayerMovement::SineMe(float prop) {
    return (std::sin((180.0f * prop - 90.0f) * math::kDeg2Rad) + 1.0f) / 2.0f;
}
