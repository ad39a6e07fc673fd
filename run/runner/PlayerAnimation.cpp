/*
 * Turns events of the run into clips on the model and keeps the latest choice in
 * m_playerAnimationState. Methods such as Jump, Slide and Stumble start a clip and set that state;
 * CheckRightAnimationPlaying later notices that the clip has ended and falls back to the run.
 * SUPER_BOOST acts as a lock that makes lane changes, jumps and slides do nothing until the ride
 * is over. The Animation component is looked up on each use, so without a model no clip plays, yet
 * the state still changes.
 */
#include "run/runner/PlayerAnimation.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "player/Mission.h"
#include "run/GameAudioController.h"
#include "run/runner/GamePlayer.h"

using AS = PlayerAnimation::AnimationState;

// Slows two jump clips and records the rest pose that StandUp puts back. This has to happen before
// a clip has moved the model, or a bent pose would be stored as the rest.
PlayerAnimation::PlayerAnimation(engine::SceneObject* playerObject, engine::SceneObject* basket)
    : m_PlayerObject(playerObject), currentPlayerState(PlayerState::Running), m_Basket(basket) {
    SetSpeed(JUMP1, 0.2f);
    SetSpeed(JUMP2, 0.5f);
    // The model is fresh: what its clips move stands as it was made.
    engine::Animation* a = animation();
    if (!a) return;
    for (const engine::AnimationState& state : *a) {
        if (!state.clip()) continue;
        for (const engine::AnimationTrack& track : state.clip()->tracks) {
            // An empty track path means the node that holds the Animation itself; other paths are
            // searched below it.
            engine::Transform* t = track.path.empty() ? a->transform() : a->transform()->Find(track.path);
            if (!t) continue;
            // Clips often move the same nodes. A node keyed by both the run and the crash clip is
            // stored once.
            bool known = false;
            for (const RestPose& r : restPose_) known |= r.node.get() == t->sceneObject();
            if (!known)
                restPose_.push_back({engine::Ref<engine::SceneObject>(t->sceneObject()), t->localPosition(),
                                     t->localScale(), t->localRotation()});
        }
    }
}

void PlayerAnimation::StandUp() {
    // The pose goes back before the clip starts, so the run then writes its own keys over a clean
    // base. Nodes that are gone are skipped.
    for (const RestPose& r : restPose_) {
        engine::SceneObject* node = r.node.get();
        if (!node) continue;
        node->transform()->setLocalPosition(r.position);
        node->transform()->setLocalRotation(r.rotation);
        node->transform()->setLocalScale(r.scale);
    }
    PlayPlayerAnimation(RUN, false, 0.0f);
    m_playerAnimationState = AS::RUNNING;
}

engine::Animation* PlayerAnimation::animation() const {
    engine::SceneObject* o = m_PlayerObject.get();
    return o ? o->GetComponentInChildren<engine::Animation>(true) : nullptr;
}

bool PlayerAnimation::Playing(const char* clip) const {
    engine::Animation* a = animation();
    return a && a->IsPlaying(clip);
}

void PlayerAnimation::SetSpeed(const char* clip, float speed) const {
    if (engine::Animation* a = animation())
        if (engine::AnimationState* s = a->GetState(clip)) s->setSpeed(speed);
}

void PlayerAnimation::PlayPlayerAnimation(const char* anim, bool crossfade, float crossFadeDuration) {
    engine::Animation* a = animation();
    if (!a) return;
    if (crossfade)
        a->CrossFade(anim, crossFadeDuration);
    else
        a->Play(anim);
}

// The first call starts the run clip even if it is already playing. Later calls leave a playing
// run alone and return without touching the state, so a caller that needs RUNNING in that case
// must set it itself.
void PlayerAnimation::PlayRun() {
    if (!playedStartRun) {
        playedStartRun = true;
    } else if (Playing(RUN)) {
        return;
    }
    PlayPlayerAnimation(RUN, true, kCrossFade);
    m_playerAnimationState = AS::RUNNING;
}

void PlayerAnimation::CheckRightAnimationPlaying(bool isOnGround, PlayerState currentState) {
    // Stored ahead of the early return, because Stumble and JumpDrop test this copy and would
    // otherwise judge by an old state.
    currentPlayerState = currentState;
    if (currentState != PlayerState::Running && currentState != PlayerState::SuperBoost) return;
    auto none = [this](std::initializer_list<const char*> clips) {
        for (const char* c : clips)
            if (Playing(c)) return false;
        return true;
    };
    switch (m_playerAnimationState) {
        case AS::RUNNING:
            if (none({RUN, HEAD_TURN, MOVE_LEFT, MOVE_RIGHT})) PlayRun();
            break;
        case AS::FALLING:
            // JUMP1 is in this list because JumpDrop sets FALLING while the jump clip may still be
            // playing. The drop clip is not, so on the ground it gives way to the run.
            if (isOnGround && none({RUN, HEAD_TURN, MOVE_LEFT, MOVE_RIGHT, JUMP1, SLIDE1})) PlayRun();
            break;
        case AS::SLIDING:
            if (isOnGround && none({SLIDE1, SLIDE2, SLIDE3})) PlayRun();
            break;
        case AS::STUMBLE_LEFT:
        case AS::STUMBLE_RIGHT:
            if (isOnGround && !Playing(STUMBLE)) PlayRun();
            break;
        case AS::HELMET_HIT:
            if (isOnGround && !Playing(RUN)) PlayRun();
            break;
        case AS::SUPER_BOOST:
            PlayBoost();
            break;
        // Jump, ramp and hit states have no fallback here. JumpDrop is what moves a jump on to
        // FALLING.
        default:
            break;
    }
}

// Leaves the state as it is; the RUNNING case of CheckRightAnimationPlaying accepts both turn
// clips and returns to the run after them.
void PlayerAnimation::ChangeLane(bool left, bool isOnGround) {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    GameAudioController::PlayDodge();
    const char* clip = left ? MOVE_LEFT : MOVE_RIGHT;
    // A second move to the same side during the first one rewinds the clip, so it starts over. A
    // fresh turn cuts in at once on the ground and blends over 0.3 seconds in the air.
    if (Playing(clip)) {
        if (engine::Animation* a = animation()) a->Rewind(clip);
        PlayPlayerAnimation(clip, true, kCrossFade);
    } else {
        PlayPlayerAnimation(clip, !isOnGround, kCrossFade);
    }
}

void PlayerAnimation::Jump() {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    PlayPlayerAnimation(JUMP1, false, 0.0f);
    m_playerAnimationState = AS::JUMPING;
}

void PlayerAnimation::DoubleJump() {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    Mission::AddProgressToMissions(MissionType::DoubleJump, 1.0f);
    PlayPlayerAnimation(JUMP2, false, 0.0f);
    m_playerAnimationState = AS::DOUBLE_JUMPING;
}

// A belly slide always uses SLIDE2; otherwise a roll of 0 gives SLIDE1, 1 gives SLIDE2 and the
// rest SLIDE3. The choice affects play, as PlayerMovement::UpdateSlide keeps a slide going while
// "slide1" runs.
void PlayerAnimation::Slide(bool onBelly) {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    engine::Animation* a = animation();
    if (a && a->isPlaying()) a->Stop();
    const int r = engine::Random::Range(0, 3);
    const char* clip = (onBelly || r == 1) ? SLIDE2 : (r == 0 ? SLIDE1 : SLIDE3);
    PlayPlayerAnimation(clip, true, kCrossFade);
    m_playerAnimationState = AS::SLIDING;
}

// Tests the player state rather than the animation state, so it relies on the last
// CheckRightAnimationPlaying call.
void PlayerAnimation::Stumble(bool) {
    if (currentPlayerState == PlayerState::SuperBoost) return;
    m_playerAnimationState = AS::STUMBLE_RIGHT;
    PlayPlayerAnimation(STUMBLE, true, kCrossFade);
}

void PlayerAnimation::HelmetHit() {
    m_playerAnimationState = AS::HELMET_HIT;
    PlayPlayerAnimation(RUN, false, 0.0f);
}

// Slows jumps and slides with the game but never speeds them up: 0.5 gives jumps 0.5 and slides
// 0.35, while 1.4 is capped and gives 1 and 0.7. Exactly 1 returns early, so the constructor's
// jump speeds hold until another value comes.
void PlayerAnimation::UpdateAnimationSpeeds(float multiplier) {
    SetSpeed(RUN, 1.0f);
    if (multiplier == 1.0f) return;
    const float m = std::min(multiplier, 1.0f);
    for (const char* c : {JUMP1, JUMP2, JUMP3}) SetSpeed(c, m);
    for (const char* c : {SLIDE1, SLIDE2, SLIDE3}) SetSpeed(c, 0.7f * m);
}

// UpdateJump calls this on every update that finds ground, so a drop or slide clip already playing
// must end it early or the drop would restart each time.
void PlayerAnimation::JumpDrop(float jumpVelocity, bool isDead, float distance) {
    if (isDead) return;
    for (const char* c : {SLIDE1, JUMP_DROP, SLIDE2, SLIDE3})
        if (Playing(c)) return;
    if (m_playerAnimationState == AS::SUPER_BOOST || m_playerAnimationState == AS::RIDE_DEATH_ROCKET) return;
    if (Playing(RUN)) return;
    if (currentPlayerState == PlayerState::Running || currentPlayerState == PlayerState::SuperBoost) {
        // The drop clip needs a real fall: moving down and more than 0.75 above the ground.
        // FALLING is set even without it, so a short hop still finds its way back to the run.
        if (jumpVelocity < 0.0f && distance > 0.75f) PlayPlayerAnimation(JUMP_DROP, true, 0.175f);
        m_playerAnimationState = AS::FALLING;
    }
}

void PlayerAnimation::CheckSlide() {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    if (Playing(SLIDE1) || Playing(SLIDE2) || Playing(SLIDE3)) return;
    PlayRun();
}

// The kind of hit mostly picks the state; the clip is CRASH except for SWIM, which keeps the run
// clip. Types not listed end as HIT_LARGE.
void PlayerAnimation::PlayDeathAnim(KDObstacleDefinition::AnimationType deathAnim) {
    using AT = KDObstacleDefinition::AnimationType;
    const char* clip = CRASH;
    AS state = AS::HIT_LARGE;
    switch (deathAnim) {
        case AT::HIT_MOVING:
            GameAudioController::PlayCarSkid();
            state = AS::HIT_MOVING;
            break;
        case AT::HIT_BANANA:
            state = AS::HIT_MOVING;
            break;
        case AT::HIT_DUCK:
            state = AS::HIT_DUCK;
            break;
        case AT::HIT_JUMP:
            state = AS::HIT_JUMP;
            break;
        case AT::SWIM:
            clip = RUN;
            state = AS::HIT_MOVING;
            break;
        default:
            break;
    }
    PlayPlayerAnimation(clip, false, 0.0f);
    m_playerAnimationState = state;
}

// The run clip plays through the air here, and JumpDrop backs off while it does, so the state
// stays RAMP_JUMP.
void PlayerAnimation::RampJump() {
    PlayPlayerAnimation(RUN, false, 0.0f);
    m_playerAnimationState = AS::RAMP_JUMP;
}

void PlayerAnimation::JumpLand() {
    if (!Playing(JUMP_DROP)) return;
    PlayPlayerAnimation(RUN, false, 0.0f);
    m_playerAnimationState = AS::RUNNING;
}

void PlayerAnimation::PlayBoost() {
    if (Playing(BOOST)) PlayPlayerAnimation(BOOST, false, 0.0f);
}

// Takes the lock and hangs the basket at the model's origin, so it moves along with the model.
void PlayerAnimation::StartBoost() {
    m_playerAnimationState = AS::SUPER_BOOST;
    PlayPlayerAnimation(BOOST, false, 0.0f);
    engine::SceneObject* b = m_Basket.get();
    engine::SceneObject* model = m_PlayerObject.get();
    if (b) {
        b->SetActive(true);
        if (model) b->transform()->SetParent(model->transform(), false);
        b->transform()->setLocalPosition(engine::Vector3(0.0f));
    }
}

// RUNNING is set before PlayRun, which may return without setting it; the lock would then stay on.
// The basket serves one ride, as it is destroyed here.
void PlayerAnimation::EndBoost() {
    m_playerAnimationState = AS::RUNNING;
    PlayRun();
    if (engine::SceneObject* b = m_Basket.get()) {
        b->transform()->SetParent(nullptr, true);
        engine::World::Destroy(b);
    }
}
