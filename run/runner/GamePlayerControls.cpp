// The runner's reactions to swipes, double taps and the ground it lands on.
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/GameAudioController.h"
#include "run/NoJumpZone.h"
#include "run/TempData.h"
#include "run/level/QVTile.h"
#include "run/runner/GameCamera.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"
#include "run/runner/PlayerMovement.h"
#include "run/stCell.h"

using engine::Vector3;
namespace math = engine::math;

namespace {
bool EndsWithAny(std::string_view s, std::initializer_list<const char*> endings) {
    for (const char* e : endings)
        if (s.ends_with(e)) return true;
    return false;
}
// "Tut" alone would match both prefixes. TutorialStepDone() asks for the full "Tutorial", so tiles
// with the short prefix allow their swipe but are not marked done by it.
bool IsTutorialName(std::string_view n) {
    return n.starts_with("Tutorial") || n.starts_with("Tut");
}
}  // namespace

// Returns a reference to a static empty string when there is no current cell, so callers can test
// the name without checking the cell.
const std::string& GamePlayer::CurrentTileName() const {
    static const std::string kNone;
    const std::shared_ptr<stCell>& cell = TempData::PlayerCurrentCell;
    return cell ? cell->TutorialName() : kNone;
}

void GamePlayer::TutorialStepDone(std::initializer_list<const char*> endings) {
    const std::string& name = CurrentTileName();
    // A name that passes this test is not empty, so a current cell exists and can be dereferenced.
    // Once marked, the cell reads as unnamed, which ends its lesson for both the swipe filter and
    // UpdateTutorial().
    if (name.starts_with("Tutorial") && EndsWithAny(name, endings))
        TempData::PlayerCurrentCell->TutorialStepDone = true;
}

// Until the tutorial is completed, a tile with no matching name allows no direction at all. Slides
// and jumps also wait for the cat's progress: on a "Sliding" tile a down swipe at 0.2 is ignored
// and one at 0.3 is accepted.
GamePlayer::Allowed GamePlayer::AllowedDirections() const {
    Allowed all{true, true, true, true};
    if (SaveData::CompletedTutorial() || TempData::CoinSprintTime > 0.0f) return all;
    Allowed a;
    const std::string& name = CurrentTileName();
    const float t = TempData::PlayerTimer;
    if (IsTutorialName(name) && EndsWithAny(name, {"Swipe Left", "Swipe Left 2"}))
        a.left = true;
    else if (IsTutorialName(name) && EndsWithAny(name, {"Swipe Right"}))
        a.right = true;
    else if (IsTutorialName(name) && EndsWithAny(name, {"Sliding", "Sliding 2"}) && t > kSlideLessonFrom)
        a.down = true;
    else if (IsTutorialName(name) && EndsWithAny(name, {"Jumping", "Jumping 2"}) && t > kJumpLessonFrom)
        a.up = true;
    else if (name.starts_with("Tutorial FreeMove") || name.starts_with("Tut FreeMove"))
        a = all;
    return a;
}

// The allowed directions are read once, before a step is marked done, because marking it empties
// the tile name they depend on.
void GamePlayer::OnSwipeReceived(InputManager*, Swipe::SwipeDirection direction) {
    if (TempData::GameState != GameState::Playing || !Alive() || TempData::IsPaused) return;
    const Allowed allowed = AllowedDirections();
    if (currentPlayerState != PlayerState::Running && currentPlayerState != PlayerState::SuperBoost) return;
    if (!playerMovement) return;
    PlayerMovement& mv = *playerMovement;
    const bool free = !inPipe && !onSlide;
    // Above a time multiplier of 1 lane changes are ignored, while slides and jumps below still go
    // through.
    if (PlayerUpdateTimeMultiplier <= 1.0f) {
        if (direction == Swipe::SwipeDirection::Left && allowed.left && free) {
            m_MovingLeft = true;
            checkSides = true;
            // Lanes lie 1.5 apart at -1.5, 0 and 1.5. Only the target moves here, and the gap
            // between m_tilt and the target is what the forward probe reads as a lane change in
            // progress.
            mv.m_TargetTilt -= 1.5f;
            if (playerAnim) playerAnim->ChangeLane(true, IsOnGround());
            TutorialStepDone({"Swipe Left", "Swipe Left 2"});
        } else if (direction == Swipe::SwipeDirection::Right && allowed.right && free) {
            m_MovingLeft = false;
            checkSides = true;
            mv.m_TargetTilt += 1.5f;
            if (playerAnim) playerAnim->ChangeLane(false, IsOnGround());
            TutorialStepDone({"Swipe Right"});
        }
        // A swipe beyond the outer lanes makes the cat stumble: from 1.5 a swipe to the right sets
        // the target to 3.0.
        if (mv.m_TargetTilt < -1.5f || mv.m_TargetTilt > 1.5f) Stumble(m_MovingLeft, true);
    }
    // With more than 2 seconds of super boost left, slides and jumps are refused, but lane changes
    // are not.
    const bool noHeadStart = TempData::SuperBoostTime <= 2.0f;
    if (direction == Swipe::SwipeDirection::Down && allowed.down && free && noHeadStart) {
        mv.OnSlide(playerAnim.get(), false);
        TutorialStepDone({"Sliding", "Sliding 2"});
    } else if (direction == Swipe::SwipeDirection::Up && allowed.up && free && noHeadStart) {
        OnJump();
        TutorialStepDone({"Jumping", "Jumping 2"});
    }
}

// Jumps from the ground, or once more in the air while the power-up runs and the double jump is
// unused. A refusal in a no-jump zone returns before the double jump is spent.
void GamePlayer::OnJump() {
    const bool ground = IsOnGround();
    if (ground || (doubleJumpPowerup && canDoubleJump)) {
        // Asked for before the no-jump-zone check, so a refused jump still sounds.
        GameAudioController::PlayJump();
        EndTrail();
        const Vector3 at = PlayerTransform ? PlayerTransform->position() : Position;
        if (NoJumpZone::IsInNoJumpZone(at)) {
            engine::Log::Info("Was in no jump zone!");
            return;
        }
        if (ground) {
            ApplyJumpForce(false, 1.0f);
        } else {
            ApplyJumpForce(true, 1.0f);
            canDoubleJump = false;
        }
        // Reached only when a jump really started, so the camera does not follow a refused one.
        if (gameCamera) gameCamera->jumpUp = true;
    } else if (playerMovement && playerMovement->m_PlayerJumpVelocity < 0.0f) {
        QueueableAction a;
        a.Type = QueueableAction::QueueableActionType::JUMP;
        a.TimeOfArrival = engine::Time::time();
        m_ActionQueue.push_back(a);
    }
}

// Shared by normal jumps, double jumps and springs. It also ends a running slide, so the forward
// probe goes back to the standing mask.
void GamePlayer::ApplyJumpForce(bool doubleJump, float jumpMod) {
    timeInAir = 0.0f;
    EndTrail();
    if (!playerMovement) return;
    const float v = 3.96f * jumpMod;
    // Only ever raises the speed, so a faster rise is kept. A normal jump gives 3.96 and a spring
    // 5.94, which WorkOutMaxJumpHeight() puts at heights of about 1.06 and 2.39.
    if (playerMovement->m_PlayerJumpVelocity < v) playerMovement->m_PlayerJumpVelocity = v;
    playerMovement->m_PlayerSlide = 0.0f;
    if (playerAnim) {
        if (doubleJump)
            playerAnim->DoubleJump();
        else
            playerAnim->Jump();
    }
    playerMovement->OnJump();
    GameAudioController::PlayJump();
    // A double jump belongs to the jump before it and does not count for the missions.
    if (!doubleJump) {
        Mission::AddProgressToMissions(MissionType::Jumps, 1.0f);
        Mission::AddProgressToMissions(MissionType::JumpSlide, 1.0f);
    }
}

// Order matters: the double jump is restored on every landing, then a queued jump is tried, and
// only without one does the surface decide between spring, water and a plain landing.
void GamePlayer::OnJumpLanded(engine::Transform* rayTran, const engine::RaycastHit& hit) {
    canDoubleJump = true;
    if (currentPlayerState == PlayerState::DeathRocket) {
        timeInAir = 0.0f;
        return;
    }
    if ((currentPlayerState == PlayerState::Running || currentPlayerState == PlayerState::SuperBoost) &&
        playerAnim)
        playerAnim->JumpLand();
    // Searches from the newest entry and uses up one jump. The return skips the surface checks, so
    // a spring or water under the cat has no effect on this landing.
    for (size_t i = m_ActionQueue.size(); i-- > 0;) {
        if (m_ActionQueue[i].Type != QueueableAction::QueueableActionType::JUMP) continue;
        m_ActionQueue.erase(m_ActionQueue.begin() + static_cast<long>(i));
        ApplyJumpForce(false, 1.0f);
        return;
    }
    const std::string& tag = rayTran ? rayTran->sceneObject()->tag() : hit.tag();
    if (tag == "Spring") {
        if (canSpring) {
            ApplyJumpForce(false, 1.5f);
            canSpring = false;
            Mission::AddProgressToMissions(MissionType::UseSlides, 1.0f);
            StartRoutine(ResetSpring());
        }
    } else if (tag == "Water" && currentPlayerState != PlayerState::SuperBoost) {
        // Set before KillPlayer() so that the swim animation is already chosen when the death
        // begins.
        deathAnim = KDObstacleDefinition::AnimationType::SWIM;
        if (engine::SceneObject* shadow = m_PlayerShadow.get()) shadow->SetActive(false);
        KillPlayer(false, nullptr, true);
        for (const engine::Ref<engine::ParticleSystem>& splash : SplashParticles) {
            if (engine::ParticleSystem* p = splash.get()) {
                p->transform()->setPosition(hit.point);
                p->Play();
            }
        }
    } else if (currentPlayerState != PlayerState::Dead && canJumpLand) {
        // The air time goes to the landing sound first, and is cleared only at the end.
        GameAudioController::PlayLand(timeInAir);
    }
    canJumpLand = false;
    timeInAir = 0.0f;
}

// Sets the shake to full strength; UpdateStumble() then fades it out. Another stumble during the
// fade starts it over.
void GamePlayer::Stumble(bool leftOrRight, bool playAnim) {
    stumbleRot = 0.0f;
    if (playAnim && playerAnim) playerAnim->Stumble(leftOrRight);
    m_Stumble = 1.0f;
}

void GamePlayer::UpdateStumble() {
    if (m_Stumble <= 0.0f) return;
    const float dt = engine::Time::deltaTime();
    // Falls by 2 a second, so at a time multiplier of 1 a stumble lasts half a second.
    m_Stumble = std::max(0.0f, m_Stumble - 2.0f * dt * PlayerUpdateTimeMultiplier);
    const float r = engine::Random::Range(-3.0f * m_Stumble, 3.0f * m_Stumble);
    // Stores the turn for this frame, not the angle reached. At 1/60 s the blend is 0.25, so from
    // 0 with a random target of 1.2 the camera turns by 0.3.
    stumbleRot = math::Lerp(stumbleRot, r, std::min(15.0f * dt, 1.0f)) - stumbleRot;
    if (engine::Camera* cam = engine::Camera::main()) cam->transform()->Rotate(math::Up(), stumbleRot);
}

// Looks for a wall on the left with two rays from different offsets; the second is cast only when
// the first hits nothing. The mask leaves out GRIND_SIDE_LAYER alone.
void GamePlayer::CheckLeft(const Vector3& pos) {
    const Vector3 dir = SideVector(m_PlayerDirection, true);
    if (!engine::Physics::Raycast(pos + PLAYER_RAY_OFFSET_SIDE, dir, 100.0f, m_SideCheckCollisionMask,
                                  scratchHit_) &&
        !engine::Physics::Raycast(pos + PLAYER_RAY_OFFSET_SIDE2, dir, 100.0f, m_SideCheckCollisionMask,
                                  scratchHit_))
        return;
    if (scratchHit_.distance >= 0.2f) return;
    // Undoes the lane change that led into the wall, for example from -1.5 back to 0. A cat moving
    // the other way keeps its target and only stumbles.
    if (m_MovingLeft && playerMovement) playerMovement->m_TargetTilt += 1.5f;
    Stumble(true, true);
    // Turned off after a hit so that one wall is not answered repeatedly; the next lane swipe
    // turns it on again.
    checkSides = false;
}

// Mirrors CheckLeft(): the target goes back by -1.5, and only when the last lane change was to the
// right.
void GamePlayer::CheckRight(const Vector3& pos) {
    const Vector3 dir = SideVector(m_PlayerDirection, false);
    if (!engine::Physics::Raycast(pos + PLAYER_RAY_OFFSET_SIDE, dir, 100.0f, m_SideCheckCollisionMask,
                                  scratchHit_) &&
        !engine::Physics::Raycast(pos + PLAYER_RAY_OFFSET_SIDE2, dir, 100.0f, m_SideCheckCollisionMask,
                                  scratchHit_))
        return;
    if (scratchHit_.distance >= 0.2f) return;
    if (!m_MovingLeft && playerMovement) playerMovement->m_TargetTilt -= 1.5f;
    Stumble(false, true);
    checkSides = false;
}

// On "Tutorial Slow" tiles the run slows between start and stop and then stands still until the
// swipe is made. Marking the step done empties the name, and the last branch restores full speed.
void GamePlayer::UpdateTutorial() {
    const std::string& name = CurrentTileName();
    if (name.starts_with("Tutorial Slow")) {
        const float t = TempData::PlayerTimer;
        float stop = 0.4f, start = 0.2f, k = 5.0f;
        if (EndsWithAny(name, {"Jumping", "Jumping 2"})) {
            stop = 0.36f, start = 0.25f, k = 14.0f;
        } else if (EndsWithAny(name, {"Sliding", "Sliding 2"})) {
            // At 0.35 this gives (0.4 - 0.35) * 10 = half speed, and past 0.4 zero.
            // kSlideLessonFrom and kJumpLessonFrom must stay below their stop values, or the cat
            // would halt before its swipe is accepted.
            stop = 0.4f, start = 0.3f, k = 10.0f;
        }
        if (t > stop)
            tutorialMult = 0.0f;
        else if (t > start)
            tutorialMult = (stop - t) * k;
    } else if (tutorialMult < 1.0f) {
        tutorialMult = 1.0f;
    }
    TempData::TutorialSpeed = tutorialMult;
}

void GamePlayer::OnDoubleTap(InputManager*, const engine::Touch&) {
    if (TempData::GameState == GameState::Playing && !TempData::IsPaused &&
        TempData::InvincibilityCooldown <= 0.0f)
        StartRainbow();
}

// Does nothing while a shield or super boost still runs. On tutorial tiles only the
// "Invincibility" lesson starts a shield, and it costs no helmet; elsewhere one helmet is spent,
// and only after the tutorial is completed.
void GamePlayer::StartRainbow() {
    if (TempData::InvincibilityTimeRemaining > 0.0f || TempData::SuperBoostTime > 0.0f || !Alive()) return;
    const std::string& name = CurrentTileName();
    if (name.starts_with("Tutorial")) {
        if (name.ends_with("Invincibility")) {
            TempData::PlayerCurrentCell->TutorialStepDone = true;
            StartShield();
        }
        return;
    }
    if (SaveData::Helmet() > 0 && SaveData::CompletedTutorial()) {
        SaveData::SetHelmet(SaveData::Helmet() - 1);
        StartShield();
    }
}

// The mask holds GRIND_LAYER alone, so other surfaces cannot be taken for a rail.
void GamePlayer::CheckGrindCurve() {
    if (!IsOnGround() || !PlayerTransform || !playerMovement) return;
    if (!engine::Physics::Raycast(PlayerTransform->position() + PLAYER_RAY_OFFSET_GRIND,
                                  SideVector(m_PlayerDirection, false), 100.0f,
                                  m_GrindCurveCheckCollisionMask, scratchHit_))
        return;
    PlayerMovement& mv = *playerMovement;
    const float p = scratchHit_.point.x + 0.01f;
    // Half a lane, 0.75, decides whether the target moves over, by one lane at most per call. With
    // target 0 and a rail at p = 1.4 the target becomes 1.5 and grindMod -0.1, the remaining
    // offset from the lane to the rail.
    if (p < mv.m_TargetTilt - 0.75f)
        mv.m_TargetTilt -= 1.5f;
    else if (p > mv.m_TargetTilt + 0.75f)
        mv.m_TargetTilt += 1.5f;
    mv.grindMod = p - mv.m_TargetTilt;
}

bool GamePlayer::CheckFutureGrind() {
    if (!PlayerTransform) return false;
    const Vector3 m = PlayerTransform->position();
    // Starts 1 above and 1 ahead of the cat and reaches 3 below it. All layers are included, so
    // the surface hit must itself carry the "Grind" tag.
    return engine::Physics::Raycast(Vector3(m.x, m.y + 1.0f, m.z + 1.0f), math::Down(), 4.0f,
                                    engine::Physics::kAllLayers, scratchHit_) &&
           scratchHit_.tag() == "Grind";
}
