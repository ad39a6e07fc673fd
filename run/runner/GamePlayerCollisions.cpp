// The runner's sweep of each movement sub-step: coins, coin rings, pickups and the forward probe.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "player/Mission.h"
#include "run/Coin.h"
#include "run/CoinCircleGenerator.h"
#include "run/GameAudioController.h"
#include "run/GameCoinManager.h"
#include "run/MenuHooks.h"
#include "run/ObstacleOverride.h"
#include "run/SmashObstacle.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerAnimation.h"
#include "run/runner/PlayerMovement.h"
#include "run/runner/PlayerPowerups.h"
#include "run/stCell.h"

using engine::Vector3;
namespace math = engine::math;

namespace {

// Obstacles are recognised by the tag of the collider's parent object. A missing transform, parent
// or object yields a shared empty string, so callers can hold the result by reference and compare
// it without a null check.
const std::string& ParentTag(engine::Transform* t) {
    static const std::string none;
    engine::Transform* p = t ? t->parent() : nullptr;
    return p && p->sceneObject() ? p->sceneObject()->tag() : none;
}

const std::string& Tag(engine::Transform* t) {
    static const std::string none;
    return t && t->sceneObject() ? t->sceneObject()->tag() : none;
}

template <class T>
T* ParentComponent(engine::Transform* t) {
    engine::Transform* p = t ? t->parent() : nullptr;
    return p && p->sceneObject() ? p->sceneObject()->GetComponent<T>() : nullptr;
}

void EmitCoinParticle(engine::SceneObject* holder) {
    if (!holder) return;
    if (auto* ps = holder->GetComponent<engine::ParticleSystem>()) ps->Emit(1);
}

}  // namespace

// Takes the magnet controller from the cat model, so m_PlayerObject must exist before this runs.
// With no model or no controller the power-ups start with a null magnet.
void GamePlayer::SetupCollisionsAndPowerups() {
    playerPowerups = std::make_unique<PlayerPowerups>();
    MagnetController* magnet =
        m_PlayerObject ? m_PlayerObject->GetComponentInChildren<MagnetController>(true) : nullptr;
    if (magnet) {
        engine::SceneObject* helmet = nullptr;
        if (engine::SceneObject* prefab = MagnetHelmetPrefab.get())
            helmet = engine::World::Instantiate(prefab, Vector3(0.0f, 0.25f, 0.0f), math::Identity()).get();
        magnet->Setup(helmet, PlayerTransform);
    }
    playerPowerups->Start(magnet, rainbowMaterial);
    doubleJumpPowerup = false;
    timeSinceLastCoin = 0.0f;
    prevLane = 0.0f;
    pipeCollider.reset();
    // A new run starts outside any crash flow, however the last one ended.
    m_InCrashFlow = false;
}

// Runs for one movement sub-step. The pipe is left as soon as either the last probed point or the
// cat's present position is outside its collider; the sweep that follows may set inPipe again.
void GamePlayer::UpdateCollisions(float share) {
    if (inPipe) CheckInPipe(previousPlayerPos);
    if (inPipe && PlayerTransform) CheckInPipe(PlayerTransform->position());
    // The start point of the stretch: its end is the start of the next one.
    sweepShare_ = share;
    CheckSamplePoint(m_PreviousPositionForCoinCalc);
    // A negative share means no sweep is in progress, which makes SweepShare() fall back to the
    // whole frame time.
    sweepShare_ = -1.0f;
    m_PreviousPositionForCoinCalc = PlayerTransform ? PlayerTransform->position() : Position;
}

void GamePlayer::FinishFrameSweep() {
    if (Alive() && playerPowerups) {
        // The timers get the full frame time once per frame; passing it in each sub-step would run
        // them down several times too fast.
        playerPowerups->UpdatePowerups(engine::Time::deltaTime());
        doubleJumpPowerup = playerPowerups->CanDoubleJump;
    }
    m_PreviousPositionForCoinCalc = PlayerTransform ? PlayerTransform->position() : Position;
    UpdateDistance();
}

float GamePlayer::SweepShare() const {
    return sweepShare_ >= 0.0f ? sweepShare_ : engine::Time::deltaTime();
}

// The forward probe comes last because it may end the run, so whatever lies at the crash point is
// still collected. The double-jump flag is copied here as well because a pick-up may just have
// changed it.
void GamePlayer::CheckSamplePoint(const Vector3& p) {
    UpdateCoins(p);
    UpdateCoinRings(p);
    if (playerPowerups) {
        playerPowerups->UpdatePowerUpCollisions(p);
        doubleJumpPowerup = playerPowerups->CanDoubleJump;
    }
    CalculateForwardCollisionForPosition(p);
}

// Finds what the cat ran into between the last probed point and p and hands it to
// CheckFrontRayTran(). A point test at p comes first; if it finds nothing, a ray from the previous
// point catches obstacles stepped over in between.
void GamePlayer::CalculateForwardCollisionForPosition(const Vector3& p) {
    if (TempData::IsSuperBoosting || !playerMovement) return;
    PlayerMovement& mv = *playerMovement;
    // Compared with the forward mask, the sliding mask also ignores SLIDABLE_LAYER and
    // SPRING_LAYER, so a sliding cat passes under what would stop a standing one, but it does see
    // SLIDE_START_LAYER.
    const int mask = mv.m_PlayerSlide > 0.0f ? m_SlidingCollisionMask : m_ForwardCollisionMask;
    // While the cat rises the probe sits 0.25 higher, which lets it clear low edges early in a
    // jump.
    const Vector3 up = mv.m_PlayerJumpVelocity > 0.0f ? Vector3(0.0f, 0.25f, 0.0f) : Vector3(0.0f);
    const Vector3 forward = PlayerTransform ? PlayerTransform->forward() : math::Forward();
    csPellow* pellow = pellowClass.get();
    auto CheckIfCollides = [pellow](const Vector3& point) {
        return pellow ? pellow->CheckIfCollides(point) : nullptr;
    };

    // In these states nothing can hurt the cat, so the probe only looks for the start of a slide
    // and returns before the crash tests.
    if (currentPlayerState == PlayerState::DeathRocket || currentPlayerState == PlayerState::SuperBoost ||
        TempData::InvincibilityTimeRemaining > 0.0f) {
        // Kept current even though nothing can hurt, so that the first harmful sweep afterwards
        // starts here and not far behind.
        previousPlayerPos = p;
        const Vector3 q = p + PLAYER_RAY_OFFSET + up;
        engine::Transform* t = CheckIfCollides(q);
        if (!t && engine::Physics::Raycast(q, forward, 1000.0f, mask, m_FrontRayCast))
            t = m_FrontRayCast.transform();
        if (t && ParentTag(t) == "SlideStart") {
            mv.OnSlide(playerAnim.get(), true);
            engine::Log::Info("slide start");
        }
        return;
    }

    // The origin stands for "no previous point yet"; without this the first stretch would run from
    // the origin to the cat.
    if (previousPlayerPos == Vector3(0.0f)) previousPlayerPos = p;
    // True means a full hit, false a graze. A cat within 0.15 of its target lane always hits in
    // full. In mid-change, say at 0.6 on the way to 1.5, a second point on the side it moves
    // towards must also be inside an obstacle.
    bool hitBoth = std::abs(mv.m_tilt - mv.m_TargetTilt) <= 0.15f;
    if (!hitBoth) {
        const Vector3 side = m_MovingLeft ? PLAYER_RAY_OFFSET_LEFT : PLAYER_RAY_OFFSET_RIGHT;
        hitBoth = CheckIfCollides(p + side + Vector3(0.0f, 0.0f, 0.9f) + up) != nullptr;
    }
    const Vector3 q = p + PLAYER_RAY_OFFSET + up;
    const Vector3 q0 = p + PLAYER_RAY_OFFSET;
    // The rays are 1000 long, so a hit counts only if it is close to the ray's start or nearer to
    // the probe at p than the previous point is. At distance 0.15 a hit passes the front probe's
    // limit of 0.2 at once, but under the pipe probe's 0.1 it needs the second test.
    auto onCoveredStretch = [&](float nearDistance) {
        return m_FrontRayCast.distance < nearDistance ||
               math::Distance(m_FrontRayCast.point, q0) < math::Distance(previousPlayerPos, q0);
    };
    if (engine::Transform* t = CheckIfCollides(q)) {
        CheckFrontRayTran(t, true, hitBoth);
    } else if (engine::Physics::Raycast(previousPlayerPos + PLAYER_RAY_OFFSET + up, forward, 1000.0f, mask,
                                        m_FrontRayCast) &&
               onCoveredStretch(0.2f)) {
        CheckFrontRayTran(m_FrontRayCast.transform(), true, hitBoth);
    }
    // A sliding cat looks for a pipe with the standing mask, since the sliding mask would skip
    // SLIDABLE_LAYER. Alive() is asked again because the probe above may have killed the cat.
    if (mv.m_PlayerSlide > 0.0f && Alive() &&
        engine::Physics::Raycast(previousPlayerPos + PLAYER_RAY_OFFSET, forward, 1000.0f,
                                 m_ForwardCollisionMask, m_FrontRayCast) &&
        onCoveredStretch(0.1f) && ParentTag(m_FrontRayCast.transform()) == "Pipe") {
        inPipe = true;
        pipeCollider = engine::Ref<engine::BoxCollider>(
            m_FrontRayCast.sceneObject() ? m_FrontRayCast.sceneObject()->GetComponent<engine::BoxCollider>()
                                         : nullptr);
    }
    previousPlayerPos = p;
}

// Sorts the hit object by its own tag and its parent's into harmless or harmful, then turns a
// harmful full hit into a crash and a harmful graze into a stumble.
void GamePlayer::CheckFrontRayTran(engine::Transform* t, bool canHarm, bool hitBoth) {
    if (!t) return;
    const std::string& parentTag = ParentTag(t);
    const std::string& tag = Tag(t);
    bool harm;
    if (tag == "Spring") {
        if (canSpring) {
            Mission::AddProgressToMissions(MissionType::UseSlides, 1.0f);
            ApplyJumpForce(false, 1.5f);
            // Blocks further launches until ResetSpring() has run; OnJumpLanded() uses the same
            // flag, so touching and landing on one spring do not both launch the cat.
            canSpring = false;
            StartRoutine(ResetSpring());
        }
        harm = false;
    } else if (IsOnGround() && parentTag == "Pipe") {
        // A pipe is entered only from the ground; hit in the air, it stays an ordinary obstacle
        // and can harm.
        inPipe = true;
        pipeCollider =
            engine::Ref<engine::BoxCollider>(t->sceneObject()->GetComponent<engine::BoxCollider>());
        harm = false;
    } else {
        harm = canHarm;
        if (parentTag == "SlideStart") {
            if (playerMovement) playerMovement->OnSlide(playerAnim.get(), true);
            harm = false;
        }
    }

    // Smashing and the choice of death animation happen on a full hit even when it does no harm,
    // and must precede KillPlayer() so that deathAnim already fits this obstacle.
    if (tag != "HarmlessObstacle" && hitBoth) {
        if (SmashObstacle* smash = ParentComponent<SmashObstacle>(t)) smash->OnHit(true);
        KDObstacleDefinition::HitSound sound = KDObstacleDefinition::HitSound::DEFAULT;
        deathAnim = KDObstacleDefinition::AnimationType::DEFAULT;
        if (ObstacleOverride* o = ParentComponent<ObstacleOverride>(t)) {
            deathAnim = o->animationToPlay;
            sound = o->hitSoundToPlay;
        }
        obsHitSound = sound;
        if (harm) GameAudioController::PlayObstacleHit(sound);
    } else if (tag == "HarmlessObstacle" || tag == "Grind") {
        // A grazed "Grind" object does no harm, while a full hit on one takes the branch above and
        // keeps its harm.
        harm = false;
    }

    if (harm && hitBoth) {
        engine::Log::Info("DBG crash into " + t->sceneObject()->name() + " parent " +
                          (t->parent() ? t->parent()->sceneObject()->name() : std::string("-")) + " at " +
                          std::to_string(t->position().x) + "," + std::to_string(t->position().y) + "," +
                          std::to_string(t->position().z));
        Mission::AddProgressToMissions(MissionType::Crash, 1.0f);
        KillPlayer(false, nullptr, false);
    } else if (harm) {
        Stumble(true, true);
    }
}

void GamePlayer::CheckInPipe(const Vector3& playerPos) {
    engine::BoxCollider* box = pipeCollider.get();
    // Tests 0.1 ahead of the cat, so the pipe ends slightly before its far edge. A missing
    // collider also ends it; otherwise inPipe would go on blocking swipes.
    if (!box || !box->bounds().Contains(playerPos + Vector3(0.0f, 0.0f, 0.1f))) inPipe = false;
}

void GamePlayer::UpdateCoins(const Vector3& p) {
    const std::shared_ptr<stCell> cell = TempData::PlayerCurrentCell;
    if (!cell) return;
    // The neighbouring cells are searched too, because the magnet reaches 10 units and can cross a
    // cell border.
    CheckCoins(p, cell->Previous());
    CheckCoins(p, cell);
    CheckCoins(p, cell->GetNextCell());
}

void GamePlayer::CheckCoins(const Vector3& p, const std::shared_ptr<stCell>& cell) {
    if (!cell) return;
    const bool grounded = IsOnGround();
    const float dt = SweepShare();
    auto& coins = cell->m_Coins;
    // Walking backwards keeps the unvisited lower indices valid after an erase; the bounds test
    // covers a list that became shorter during the walk.
    for (size_t i = coins.size(); i-- > 0;) {
        if (i >= coins.size()) continue;
        Coin* coin = coins[i];
        if (!coin || !coin->IsActive) continue;
        const Vector3 c = coin->Position;
        const Vector3 d = p - c;
        // A cat on the ground takes only coins at or above its own height, while one in the air
        // takes them from either side.
        if (std::abs(d.x) <= 1.0f && std::abs(d.z) <= 1.0f && std::abs(d.y) <= 1.0f &&
            (!grounded || p.y <= c.y)) {
            TempData::AddCoinsToRun(coin->MonetaryValue, coin->isShiny);
            MenuHooks::Call(MenuHooks::UpdateCoinDisplay);
            TempData::AddScoreToRun(static_cast<float>(TempData::ScoreMultiplier()) * 10.0f);
            coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
            GameAudioController::PlayCoin(coin->FromCurve);
            if (GameCoinManager* cm = CoinManager.get())
                cm->DestroyCoin(coin, CoinDestroyReason::PLAYER_PICKUP);
            else
                coin->Deactivate();
            EmitCoinParticle(CoinParticles.get());
        } else if (TempData::MagnetTimeRemaining > 0.0f && std::abs(d.x) <= 10.0f && std::abs(d.y) <= 10.0f &&
                   std::abs(d.z) <= 10.0f) {
            // 10 units a second, stopping at the cat rather than flying past it.
            const float dist = math::Magnitude(d);
            if (dist <= 0.0f || !coin->m_ObjectTransform) continue;
            // Moves the coin towards the cat by the share of the gap it can cover. With dt = 1/60
            // the step is about 0.167, so a coin 4 away closes some 4% of its gap, and one 0.1
            // away lands exactly on the cat.
            const Vector3 moved = c + d * (std::min(10.0f * dt, dist) / dist);
            coin->m_ObjectTransform->setPosition(moved);
            coin->UpdatePosition(coin->m_ObjectTransform->position());
        }
    }
}

void GamePlayer::UpdateCoinRings(const Vector3& p) {
    std::shared_ptr<stCell> cell = TempData::PlayerCurrentCell;
    // Covers the current cell and the two after it, which includes the cell where
    // CreateCoinRings() puts new rings.
    for (int k = 0; k < 3 && cell; ++k) {
        UpdateCoinRingsForCell(p, cell);
        cell = cell->GetNextCell();
    }
}

void GamePlayer::UpdateCoinRingsForCell(const Vector3& p, const std::shared_ptr<stCell>& cell) {
    if (!cell) return;
    for (const auto& ring : cell->m_CoinCircles) {
        if (!ring || !ring->active) continue;
        const Vector3 r = ring->GetRingPos();
        const Vector3 d = p - r;
        if (TempData::MagnetTimeRemaining > 0.0f && std::abs(d.x) <= 10.0f && std::abs(d.y) <= 10.0f &&
            std::abs(d.z) <= 10.0f) {
            // With the magnet running, a ring in reach is left wholly to ApplyMagnet(); the touch
            // test below is not tried for it.
            ring->ApplyMagnet(p, SweepShare());
        } else if (std::abs(d.x) <= 1.0f && std::abs(d.z) <= 2.0f && std::abs(d.y) <= 1.0f) {
            if (!ring->Collected()) ring->CollectAllCoins(CoinManager.get());
            EmitCoinParticle(CoinParticles.get());
        }
    }
}

void GamePlayer::CreateCoinRings() {
    timeSinceLastCoin += engine::Time::deltaTime();
    if (timeSinceLastCoin <= 0.9f) return;
    // Reset before the checks below, so a failed attempt also waits another 0.9 seconds.
    timeSinceLastCoin = 0.0f;
    const std::shared_ptr<stCell> current = TempData::PlayerCurrentCell;
    if (!current || !current->TileDefinition) return;
    const float r = engine::Random::Range(-1.5f, 1.5f);
    // Each third of the range gives a step of -1, 0 or 1, and the lane changes by one at most:
    // from 1.5 a step of -1 gives 0.5, which becomes the middle lane 0, while a step of 1 stays at
    // 1.5.
    const float step = r < -0.5f ? -1.0f : (r > 0.5f ? 1.0f : 0.0f);
    const float lane = step + prevLane >= 1.0f ? 1.5f : (step + prevLane <= -1.0f ? -1.5f : 0.0f);
    const float height = engine::Random::Range(0.0f, 3.0f) < 1.0f ? 1.5f : 0.7f;
    // The ring goes 55 units ahead of the cat, or 75 above a run speed of 0.425.
    float z = TempData::PlayerPosition.z + 25.0f + 30.0f;
    if (TempData::PlayerRunSpeed > 0.425f) z += 20.0f;
    std::shared_ptr<stCell> next = current->GetNextCell();
    std::shared_ptr<stCell> cell = next ? next->GetNextCell() : nullptr;
    if (!cell) return;  // a ring with no cell to hold it would never be released
    auto ring = std::make_shared<CoinCircleGenerator>();
    ring->OnStart(cell, CoinManager.get(), 5, Vector3(lane, height, z));
    cell->m_CoinCircles.push_back(ring);
    prevLane = lane;
}
