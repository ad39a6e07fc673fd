/*
 * Sets up the runner, advances it every frame and tears it down again. CreatePlayer builds the
 * camera target, movement, model and animation, and OnUpdate then drives UpdatePlayer, where
 * CalculateStep splits the frame into short steps of speed, position and collisions, with cell
 * changes in between. Progress lives in TempData as the current cell plus PlayerTimer, the
 * fraction of that cell already covered, and Position is worked out afresh from these in each
 * step. Routines running beside the frame count down the boost and re-enable the spring.
 */
#include "run/runner/GamePlayer.h"

#include "editor/REMain.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/GameAudioController.h"
#include "run/GameCoinManager.h"
#include "run/MenuHooks.h"
#include "run/TempData.h"
#include "run/ZibCharaceBikeManager.h"
#include "run/csPellow.h"
#include "run/input/InputManager.h"
#include "run/runner/GameCamera.h"
#include "run/runner/PlayerAnimation.h"
#include "run/runner/PlayerMovement.h"
#include "run/runner/PlayerPowerups.h"
#include "run/runner/csSmoothFollow.h"
#include "run/stCell.h"

using engine::Vector3;
namespace math = engine::math;

// The runner that static callers reach: set in Awake and cleared in OnDestroy.
engine::Ref<GamePlayer> GamePlayer::m_GamePlayer;

const Vector3 GamePlayer::PLAYER_RAY_OFFSET(0.0f, 0.1f, 0.05f);
const Vector3 GamePlayer::PLAYER_RAY_OFFSET_RIGHT(0.25f, 0.1f, 0.05f);
const Vector3 GamePlayer::PLAYER_RAY_OFFSET_LEFT(-0.25f, 0.1f, 0.05f);
const Vector3 GamePlayer::PLAYER_RAY_OFFSET_SIDE(0.0f, 0.1f, 0.85f);
const Vector3 GamePlayer::PLAYER_RAY_OFFSET_SIDE2(0.0f, 0.1f, -0.1f);
const Vector3 GamePlayer::PLAYER_RAY_OFFSET_GRIND(-0.3f, -0.2f, 0.0f);

GamePlayer::GamePlayer() = default;
GamePlayer::~GamePlayer() = default;

PlayerState GamePlayer::GamePlayerPlayerState() {
    GamePlayer* p = m_GamePlayer.get();
    // Without a runner the answer is Running, so callers need no null check.
    return p ? p->currentPlayerState : PlayerState::Running;
}

void GamePlayer::Awake() {
    pellowClass = engine::Ref<csPellow>(engine::World::FindObjectOfType<csPellow>());
    CoinManager = engine::Ref<GameCoinManager>(engine::World::FindObjectOfType<GameCoinManager>());
    m_InputManager = engine::Ref<InputManager>(engine::World::FindObjectOfType<InputManager>());
    m_GamePlayer = engine::Ref<GamePlayer>(this);
}

void GamePlayer::Start() {
    if (engine::Camera* cam = engine::Camera::main())
        m_CameraSmoothFollow =
            engine::Ref<csSmoothFollow>(cam->sceneObject()->GetComponent<csSmoothFollow>());
    if (InputManager* in = m_InputManager.get()) {
        // Remembers which manager was subscribed to, so that OnDestroy unsubscribes from that one
        // even if m_InputManager changes. The handlers capture this and must not outlive the
        // runner.
        subscribedTo_ = m_InputManager;
        swipeSub_ = in->TouchSwipe.Subscribe(
            [this](InputManager* s, Swipe::SwipeDirection d) { OnSwipeReceived(s, d); });
        tapSub_ =
            in->TouchTap.Subscribe([this](InputManager* s, const engine::Touch& t) { OnTapReceived(s, t); });
        doubleTapSub_ = in->TouchDoubleTap.Subscribe(
            [this](InputManager* s, const engine::Touch& t) { OnDoubleTap(s, t); });
    }
    lerpCameraX = Position.x;
    StartRoutine(UnloadRecaurces());
}

void GamePlayer::OnDestroy() {
    if (InputManager* in = subscribedTo_.get()) {
        in->TouchSwipe.Unsubscribe(swipeSub_);
        in->TouchTap.Unsubscribe(tapSub_);
        in->TouchDoubleTap.Unsubscribe(doubleTapSub_);
    }
    // Clears the reference only if it still points here, so a newer runner that has registered
    // itself is left in place.
    if (m_GamePlayer.get() == this) m_GamePlayer.reset();
}

// --- a run

void GamePlayer::ResetPlayerHeight() {
    Position.y = 0.0f;
    if (!playerMovement) return;
    playerMovement->m_PlayerJumpHeight = 0.0f;
    playerMovement->m_PlayerJumpVelocity = 0.0f;
    playerMovement->playerPosAtJump = Vector3(0.0f);
}

void GamePlayer::ResetProbePoints() {
    // So the first sweep of a run never starts from where the last one ended.
    m_PreviousPositionForCoinCalc = Vector3(0.0f);
    previousPlayerPos = Vector3(0.0f);
}

// playerMovement must already exist, because its tilt and slide are written without a check;
// CreatePlayer makes it just before calling this.
void GamePlayer::ResetGameValues() {
    if (AudioManager* sound = AudioManager::Manager.get()) sound->StopAll();
    canSpring = true;
    inPipe = false;
    ResetPlayerHeight();
    Position = Vector3(0.0f);
    playerMovement->m_tilt = playerMovement->m_TargetTilt = playerMovement->m_PlayerSlide = 0.0f;
    ResetProbePoints();
    currentPlayerState = PlayerState::Running;
    if (rainbowMaterial) rainbowMaterial->SetFloat("_Alpha", 0.0f);
    if (InputManager* in = m_InputManager.get()) in->ClearSwipeData();
    TempData::ResetData();
    // The speed curve starts over for every run.
    timeRunning = 0.0f;
    boostMult = 1.0f;
}

void GamePlayer::CreateCharacterModel(bool fromMenu) {
    // The old model is kept only if it was itself built for the menu and the saved character and
    // costume match those CreatePlayer recorded for the last run. In every other case it is
    // destroyed and loaded again.
    if (m_PlayerObject && fromMenu && createdMenuPlayer &&
        SaveData::CurrentCharacter() == TempData::CharacterUsedOnRun &&
        TempData::CurrentCharacterCostume == TempData::CharacterCostumeUsedOnRun)
        return;
    if (engine::SceneObject* old = m_PlayerObject.get()) engine::World::Destroy(old);
    m_PlayerObject.reset();
    PlayerTransform = nullptr;
    createdMenuPlayer = fromMenu;
    ZibCharaceBikeManager* cats = CharacterBikeManager.get();
    // Only one cat stays loaded: the manager drops the others before loading a new one.
    engine::SceneObject* prefab =
        cats ? cats->LoadCharacter(SaveData::CurrentCharacter(), TempData::CurrentCharacterCostume) : nullptr;
    // After a failed load m_PlayerObject and PlayerTransform stay null, which is why code that
    // moves the model checks PlayerTransform first.
    if (!prefab) {
        engine::Log::Error("GamePlayer: no cat model to make");
        return;
    }
    m_PlayerObject = engine::World::Instantiate(prefab, Vector3(-0.177f, 0.018f, kStartZ), math::Identity());
    PlayerTransform = m_PlayerObject ? m_PlayerObject->transform() : nullptr;
    PutOnShield();
    if (fromMenu && PlayerTransform) PlayerTransform->setLocalEulerAngles(Vector3(0.0f, 70.0f, 0.0f));
}

void GamePlayer::PutOnShield() {
    engine::SceneObject* prefab = ShieldPrefab.get();
    // Needs PlayerTransform, so CreateCharacterModel calls this only after setting it. The bubble
    // becomes a child of the model and follows it.
    if (!prefab || !PlayerTransform) return;
    engine::Ref<engine::SceneObject> shield = engine::World::Instantiate(prefab, PlayerTransform);
    if (!shield) return;
    shield->setName("Shield");
    shield->transform()->setLocalPosition(Vector3(0.0f));
    // One material for every bubble: the power-up fades it in and out through "_Alpha".
    if (rainbowMaterial)
        for (auto* r : shield->GetComponentsInChildren<engine::MeshRenderer>(true))
            r->setSharedMaterial(rainbowMaterial);
}

// The order matters: movement comes before ResetGameValues, which writes to it, and the model
// comes before the animation and the camera target, which are given its object and transform.
void GamePlayer::CreatePlayer() {
    gameCamera = std::make_unique<GameCamera>();
    playerMovement = std::make_unique<PlayerMovement>();
    ResetGameValues();
    CreateCharacterModel(false);
    // Recorded so that CreateCharacterModel can tell later whether the menu would show the same
    // character and costume.
    TempData::CharacterUsedOnRun = SaveData::CurrentCharacter();
    TempData::CharacterCostumeUsedOnRun = TempData::CurrentCharacterCostume;

    if (engine::SceneObject* b = m_Basket.get()) engine::World::Destroy(b);
    m_Basket.reset();
    if (engine::SceneObject* bp = BasketPrefab.get()) m_Basket = engine::World::Instantiate(bp);
    playerAnim = std::make_unique<PlayerAnimation>(m_PlayerObject.get(), m_Basket.get());
    if (engine::TrailRenderer* trail = trailEmmiter.get()) {
        trail->transform()->SetParent(PlayerTransform ? PlayerTransform->parent() : nullptr, false);
        trail->transform()->setLocalPosition(Vector3(0.0f, 0.05f, 0.0f));
    }

    gameCamera->CreateNewCameraTarget(PlayerTransform);
    SetupCollisionsAndPowerups();

    csPellow* pellow = pellowClass.get();
    TempData::PlayerCurrentCell = pellow && !pellow->m_cells.empty() ? pellow->m_cells.front() : nullptr;
    // An offset of zero is at 0.5, the middle of the cell, so 0.348 starts the runner 0.152 of a
    // cell length behind it, unless kStartZ moves it forward.
    TempData::PlayerTimer = 0.348f;
    m_PlayerDirection = enCellDir::North;

    if (engine::SceneObject* old = m_PlayerShadow.get()) engine::World::Destroy(old);
    m_PlayerShadow.reset();
    if (engine::SceneObject* sp = ShadowPrefab.get()) {
        // Spawned far out of view; UpdateLeanCamera moves it under the runner in the first step.
        m_PlayerShadow = engine::World::Instantiate(sp, Vector3(-10000.0f), math::Identity());
        // The original scale is kept because UpdateLeanCamera overwrites the shadow's scale from
        // it in each step, and scaling the current value instead would compound.
        if (m_PlayerShadow) shadowScale = m_PlayerShadow->transform()->localScale();
    }

    if (csSmoothFollow* follow = m_CameraSmoothFollow.get()) {
        const CutsceneCameraTransform& preset = CutsceneCameraTransform::KDQ2_MAINMENU;
        follow->transform()->setPosition(preset.CamPosition);
        follow->transform()->setEulerAngles(preset.CamRotation);
        follow->SetLerp(Vector3(0.0f, 1.89f, -9.67848f), Vector3(12.54398f, 0.0f, 0.0f));
        follow->SetNewTarget(gameCamera->cameraTran);
    }
}

void GamePlayer::CleanupPlayerObjects() {
    if (engine::TrailRenderer* trail = trailEmmiter.get()) trail->transform()->SetParent(nullptr, true);
    for (engine::Ref<engine::SceneObject>* o : {&m_PlayerShadow, &m_PlayerObject, &m_Basket}) {
        if (engine::SceneObject* so = o->get()) engine::World::Destroy(so);
        o->reset();
    }
    PlayerTransform = nullptr;
    if (gameCamera) gameCamera->Cleanup();
}

// --- frame

void GamePlayer::OnUpdate() {
    csSmoothFollow* follow = m_CameraSmoothFollow.get();
    if (TempData::DistanceThisRun >= 30) {
        // Past this distance the hook is called on every frame, not once, so its handler has to
        // cope with repeated calls.
        MenuHooks::Call(MenuHooks::OnHideStartingConsumables);
        if (follow) follow->rotationDamping = 5.0f;
    }
    if (follow) follow->distanceDamping = 6.0f;
    UpdatePlayer();
    // Copied after UpdatePlayer so that readers get this frame's position rather than the last
    // one.
    if (PlayerTransform) TempData::PlayerPosition = PlayerTransform->position();
    if (engine::SceneObject* cp = CoinParticles.get(); cp && PlayerTransform) {
        cp->transform()->setRotation(
            math::Euler(PlayerTransform->eulerAngles() + Vector3(320.0f, 290.0f, 180.0f)));
        cp->transform()->setPosition(PlayerTransform->position() + Vector3(0.0f, 0.05f, 0.0f));
    }
    if (follow) follow->TargetDistance = 4.0f;
    if (playerAnim) playerAnim->CheckRightAnimationPlaying(IsOnGround(), currentPlayerState);
    // Rings start from this frame's position, after the runner has moved.
    if ((currentPlayerState == PlayerState::Running || currentPlayerState == PlayerState::DeathRocket ||
         currentPlayerState == PlayerState::SuperBoost) &&
        TempData::CoinSprintTime > 0.0f)
        CreateCoinRings();
    // The offset is along world z, whichever way the camera is turned.
    if (engine::SceneObject* bp = backPlane.get())
        if (engine::Camera* cam = engine::Camera::main())
            bp->transform()->setPosition(cam->transform()->position() + Vector3(0.0f, 0.0f, 130.0f));
}

void GamePlayer::UpdatePlayer() {
    const float dt = engine::Time::deltaTime();
    // Counted before the early returns below, so air time also grows while the runner is dead or
    // in the resurrection menu.
    if (!IsOnGround()) timeInAir += dt;
    if (m_IsInResurrectionMenu) return;
    if (!Alive()) {
        SettleDead();
        return;
    }
    Mission::UpdateCurrentTile();
    // False means the runner died while being positioned, and the sweep, animation speeds,
    // tutorial and timers are skipped. A crash found by UpdateCollisions still returns true, so
    // those do run.
    if (!CalculateStep(dt)) return;
    FinishFrameSweep();
    if (playerAnim) playerAnim->UpdateAnimationSpeeds(PlayerUpdateTimeMultiplier);
    UpdateTutorial();
    UpdateStumble();
    UpdateResurrectionTimers();
}

void GamePlayer::SettleDead() {
    if (!PlayerTransform) return;
    Vector3 m = PlayerTransform->position();
    float ground = 0.0f;
    // The ray starts one unit behind Position.z and 0.55 above the model. If it hits nothing, the
    // ground counts as height 0.
    if (engine::Physics::Raycast(Vector3(m.x, m.y + 0.55f, Position.z - 1.0f), math::Down(), 1000.0f,
                                 m_BreakableLayerMask, scratchHit_))
        ground = scratchHit_.point.y;
    // Sinks at 3 units a second and may overshoot, after which the next frame lifts it back
    // exactly. From 0.02 above ground, a 1/60 s frame moves it 0.05 down to -0.03, and the
    // following one sets it to 0.
    if (m.y > ground)
        m.y -= 3.0f * engine::Time::deltaTime();
    else if (m.y < ground)
        m.y = ground;
    PlayerTransform->setPosition(m);
    PlayerTransform->setRotation(math::Identity());
}

bool GamePlayer::CalculateStep(float frameTime) {
    float remaining = frameTime;
    m_SubStepsThisFrame = 0;
    // Each sub-step is swept as it is taken, and a cell the cat leaves in one is left there, so a long
    // frame plays as the same sub-steps do in short frames: launches, slides and crashes come where
    // they come at 60 frames a second, and a cell change never drops more than one sub-step of
    // progress. A crash ends the frame's movement. Float rounding can leave a sliver after whole
    // sub-steps (0.05 - 3 * 1/60); it is not a step.
    while (remaining > 1e-6f && Alive()) {
        const float s = std::min(remaining, kMaxSubStep);
        UpdateRunSpeed(s);
        UpdatePosition(s);
        remaining -= s;
        ++m_SubStepsThisFrame;
        if (!Alive()) return false;  // drowned in the step: the frame is not swept
        UpdateCollisions(s);
        // Changes cell only when another step follows in this frame; the loop itself does no cell
        // change after the last step.
        if (remaining > 1e-6f) UpdateDistance();
    }
    return true;
}

void GamePlayer::UpdateRunSpeed(float s) {
    if (TempData::GameState != GameState::Pause && !TempData::InCutscene) {
        timeRunning += s;
        float base;
        // Outside testing the base speed climbs evenly from 0.3 to 0.55 over 240 seconds of
        // running: 120 s gives 0.3 + 0.125 = 0.425. The clamp holds it there afterwards.
        if (REMain::IsInTestingMode && !REMain::IsIncrementingSpeed)
            base = REMain::TestingSpeed;
        else
            base = math::Clamp(0.3f + 0.25f * timeRunning / 240.0f, 0.3f, 0.55f);
        float speed = base * tutorialMult;
        float target = 1.0f, rate = s;
        if (currentPlayerState == PlayerState::SuperBoost) {
            // With under 7 s of boost left the target drops back to 1, so the runner slows down
            // gradually before the boost ends. A fresh 15 s boost therefore speeds up for its
            // first 8 s.
            target = TempData::SuperBoostTime < 7.0f ? 1.0f : helicopterSpeed;
            rate = 0.3f * s;
        } else if (currentPlayerState == PlayerState::DeathRocket) {
            target = rocketSpeed;
            rate = 0.3f * s;
        }
        // Moves a share of the remaining gap each step. The cap at 1 stops a long step from
        // overshooting the target.
        boostMult += (target - boostMult) * std::min(rate, 1.0f);
        speed *= boostMult;
        TempData::PlayerRunSpeed = speed;
        // Speed is in cells per second while the multiplier is 1, so at 0.3 a cell takes about 3.3
        // s. A stumble slows progress by 1.3, but PlayerRunSpeed and the score keep the full
        // speed.
        TempData::PlayerTimer += PlayerUpdateTimeMultiplier * s * (m_Stumble > 0.0f ? speed / 1.3f : speed);
        TempData::AddScoreToRun(s * 100.0f * speed * static_cast<float>(TempData::ScoreMultiplier()));
    }
    // Queued actions expire after 0.4 s. This sits outside the pause check above, so it also runs
    // while paused, and it goes backwards so that erasing does not shift entries still to be
    // checked.
    const float now = engine::Time::time();
    for (size_t i = m_ActionQueue.size(); i-- > 0;)
        if (m_ActionQueue[i].TimeOfArrival < now - 0.4f)
            m_ActionQueue.erase(m_ActionQueue.begin() + static_cast<long>(i));
}

namespace {
// Yaw in degrees for a direction; North and None both give 0.
float Heading(enCellDir d) {
    switch (d) {
        case enCellDir::East:
            return 90.0f;
        case enCellDir::West:
            return 270.0f;
        case enCellDir::South:
            return 180.0f;
        default:
            return 0.0f;
    }
}
}  // namespace

void GamePlayer::UpdatePosition(float s) {
    // newDirection holds the direction last applied, so the yaw is looked up again only after a
    // turn.
    if (m_PlayerDirection != newDirection) {
        yRotation = Heading(m_PlayerDirection);
        newDirection = m_PlayerDirection;
    }
    const std::shared_ptr<stCell>& cell = TempData::PlayerCurrentCell;
    Position = cell ? cell->CellPosition : Vector3(0.0f);
    // Turns the fraction into an offset from the cell's centre: 0 gives the back edge, 0.5 the
    // centre and 1 the front edge.
    const float a = TempData::PlayerTimer * kCellLength - kCellLength / 2.0f;
    switch (m_PlayerDirection) {
        case enCellDir::East:
            Position.x += a;
            break;
        case enCellDir::West:
            Position.x -= a;
            break;
        case enCellDir::South:
            Position.z -= a;
            break;
        default:
            Position.z += a;
            break;
    }
    // Keeps the runner from standing behind the starting line on the first cell.
    if (Position.z < kStartZ) Position.z = kStartZ;
    const engine::Quaternion rotation =
        math::Euler(playerMovement ? playerMovement->GetXRot() : 0.0f, yRotation, 0.0f);
    // Height starts from zero in every step, and UpdatePlayerMovement is handed the runner itself,
    // so the model takes whatever Position holds after that call.
    Position.y = 0.0f;
    if (playerMovement)
        playerMovement->UpdatePlayerMovement(s, *this, playerAnim.get(),
                                             playerAnim ? playerAnim->animation() : nullptr);
    // Until the last 2 s of a boost the height is held at 0, whatever the movement worked out.
    if (TempData::SuperBoostTime > 2.0f) Position.y = 0.0f;
    if (PlayerTransform) {
        PlayerTransform->setPosition(Position);
        PlayerTransform->setRotation(rotation);
    }
    // The model already has its sideways position, and only now is x dropped, so the camera target
    // stays centred. Code after this must read the model's x from PlayerTransform.
    Position = Vector3(0.0f, Position.y, Position.z);
    if (gameCamera)
        gameCamera->UpdatePosition(Position, rotation, IsOnGround(),
                                   playerMovement ? playerMovement->m_PlayerSlide : 0.0f, s,
                                   currentPlayerState, m_CameraSmoothFollow.get(), false, onSlide);
    // Must follow the camera update, which sets the look-at point outright and would wipe out the
    // sideways shift added here.
    UpdateLeanCamera(s);
    SuperBoostRequest();
}

void GamePlayer::SuperBoostRequest() {
    if (!TempData::IsSuperBoosting) return;
    // Level 1 starts the boost and its countdown routine. Other levels only add 5 s to the running
    // countdown, so a request made at 12 s gives 17 s and no second routine.
    if (TempData::SuperBoostLevel == 1) {
        currentPlayerState = PlayerState::SuperBoost;
        if (playerAnim) playerAnim->StartBoost();
        TempData::SuperBoostTime = 15.0f;
        StartRoutine(EndSuperBoost());
    } else {
        TempData::SuperBoostTime += 5.0f;
    }
    // Clearing the flag makes each request count once, as this runs in every step.
    TempData::IsSuperBoosting = false;
}

engine::Routine GamePlayer::EndSuperBoost() {
    // The countdown has two stages. Down to 2 s the boost is in full effect; then its sound and
    // animation stop, UpdatePosition no longer holds the height at 0 and GameCamera begins to ease
    // its push away. Paused frames do not count in either stage.
    while (TempData::SuperBoostTime > 2.0f) {
        co_await engine::EndOfFrame();
        if (!TempData::IsPaused) TempData::SuperBoostTime -= engine::Time::deltaTime();
    }
    // The state may have changed during the wait, in which case the boost's sound and animation
    // are left alone.
    if (currentPlayerState == PlayerState::SuperBoost) {
        GameAudioController::StopHeadStart();
        if (playerAnim) playerAnim->EndBoost();
    }
    while (TempData::SuperBoostTime > 0.0f) {
        co_await engine::EndOfFrame();
        if (!TempData::IsPaused) TempData::SuperBoostTime -= engine::Time::deltaTime();
    }
    currentPlayerState = PlayerState::Running;
}

// Waits in run time: paused frames are not counted, and any state besides Playing and Pause ends
// the wait with keepGoing false. keepGoing is a reference, so the caller's variable must live
// until the wait is over, as the local in ResetSpring does. Even a wait of 0 s takes one frame.
engine::Routine GamePlayer::WaitRunClock(float seconds, bool& keepGoing) {
    float count = 0.0f;
    keepGoing = true;
    while (true) {
        co_await engine::EndOfFrame();
        if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) {
            keepGoing = false;
            co_return;
        }
        if (TempData::GameState != GameState::Pause) count += engine::Time::deltaTime();
        if (count >= seconds) co_return;
    }
}

engine::Routine GamePlayer::ResetSpring() {
    bool go = false;
    co_await WaitRunClock(0.5f, go);
    // If the run ended during the wait the spring stays off here; ResetGameValues turns it on for
    // the next run.
    if (go) canSpring = true;
}

// Left and right are as seen by a runner facing that direction: facing North left is -x, facing
// East it is +z. None is treated as North.
Vector3 GamePlayer::SideVector(enCellDir d, bool left) {
    switch (d) {
        case enCellDir::East:
            return left ? Vector3(0, 0, 1) : Vector3(0, 0, -1);
        case enCellDir::West:
            return left ? Vector3(0, 0, -1) : Vector3(0, 0, 1);
        case enCellDir::South:
            return left ? Vector3(1, 0, 0) : Vector3(-1, 0, 0);
        default:
            return left ? Vector3(-1, 0, 0) : Vector3(1, 0, 0);
    }
}

namespace {
// The rotation that turns world up onto a surface normal.
engine::Quaternion UpOnto(const Vector3& normal) {
    const Vector3 n = math::Normalize(normal);
    // A normal that cannot be brought to unit length, such as a zero one, gives no rotation.
    if (math::SqrMagnitude(n) < 0.5f) return math::Identity();
    const float c = math::Dot(math::Up(), n);
    // For a normal pointing straight down the cross product vanishes and leaves no axis, so a half
    // turn about the right axis is used.
    if (c < -0.9999f) return math::AngleAxis(180.0f, math::Right());
    const Vector3 axis = math::Cross(math::Up(), n);
    // With w = 1 + cosine and the cross product as the vector part, normalising gives the full
    // rotation without trigonometry. A normal along +x gives (1, 0, 0, -1), w first, which
    // normalises to 90 degrees about -z.
    engine::Quaternion q(1.0f + c, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}
}  // namespace

void GamePlayer::UpdateLeanCamera(float s) {
    const float tilt = playerMovement ? playerMovement->m_tilt : 0.0f;
    // Closes about 13% of the gap in a 1/60 s step. The 0.9 here and the one in the next line
    // multiply, so a steady tilt of 1 shifts the camera target by 0.81.
    lerpCameraX += (tilt * 0.9f - lerpCameraX) * std::min(8.0f * s, 1.0f);
    if (gameCamera) gameCamera->Translate(Vector3(lerpCameraX * 0.9f, 0.0f, 0.0f));
    if (!PlayerTransform) return;
    const Vector3 model = PlayerTransform->position();
    if (checkSides) {
        if (m_MovingLeft)
            CheckLeft(model);
        else
            CheckRight(model);
    }
    if (engine::SceneObject* shadow = m_PlayerShadow.get()) {
        engine::Transform* st = shadow->transform();
        if (engine::Physics::Raycast(model + Vector3(0, RAY_HEIGHT, 0), math::Down(), 100.0f,
                                     m_ShadowCollisionMask, scratchHit_)) {
            st->setPosition(scratchHit_.point + Vector3(0, 0.01f, 0));
            // The ray starts RAY_HEIGHT above the model, so subtracting it leaves the height over
            // the ground. The shadow has its own size on the ground and 1.5 times that at 0.5
            // units up.
            st->setLocalScale(shadowScale * (scratchHit_.distance - RAY_HEIGHT + 1.0f));
            st->setRotation(UpOnto(scratchHit_.normal));
        } else {
            // With no ground below, the shadow goes to height 0 and keeps its last scale and
            // rotation.
            st->setPosition(Vector3(model.x, 0.0f, model.z));
        }
    }
}

void GamePlayer::UpdateDistance() {
    // A reference to the shared pointer, so assigning to it below moves the runner to another cell
    // for all readers of TempData.
    std::shared_ptr<stCell>& cell = TempData::PlayerCurrentCell;
    if (TempData::PlayerTimer >= 1.0f) {
        TempData::AddDistanceToRun(25);
        TempData::PlayerTimer = 0.0f;
        if (cell) {
            if (cell->RezUsedOnCell) OnUsedResurrection();
            std::weak_ptr<stCell> next;
            // The way out follows the cell's own direction rather than m_PlayerDirection, which
            // this branch leaves unchanged.
            switch (cell->CellDirection) {
                case enCellDir::East:
                    next = cell->NeighbourE;
                    break;
                case enCellDir::West:
                    next = cell->NeighbourW;
                    break;
                case enCellDir::South:
                    next = cell->NeighbourS;
                    break;
                default:
                    next = cell->NeighbourN;
                    break;
            }
            // Neighbours are weak references, so one that is unset or already freed gives null,
            // and the fallback below then takes over.
            cell = next.lock();
        }
    }
    if (cell) {
        cell->Visited = true;
    } else if (csPellow* pellow = pellowClass.get(); pellow && !pellow->m_cells.empty()) {
        // With no current cell the runner is put on the first one in the list, facing North. If
        // there are no cells either, it stays null and UpdatePosition measures from the origin.
        cell = pellow->m_cells.front();
        m_PlayerDirection = enCellDir::North;
    }
}

bool GamePlayer::ShouldInstaDrop() {
    // Stores the result in onSlide as well, which UpdatePosition passes on to the camera.
    onSlide =
        playerMovement && playerMovement->m_GroundHit && playerMovement->m_GroundRayCast.tag() == "Slide";
    return onSlide;
}

// More than a query: each call refreshes onSlide and, when the runner is in the air, stops the
// trail. The ground may be up to 0.56 away, or 0.75 on a slide, so a distance of 0.6 counts as
// grounded only on a slide.
bool GamePlayer::IsOnGround() {
    const bool slide = ShouldInstaDrop();
    if (playerMovement && playerMovement->m_GroundHit &&
        playerMovement->m_GroundRayCast.distance <= (slide ? 0.75f : 0.56f))
        return true;
    EndTrail();
    return false;
}

void GamePlayer::EndTrail() {
    engine::TrailRenderer* trail = trailEmmiter.get();
    // Testing emitting first makes the repeated calls during a jump do nothing after the first.
    if (trail && trail->isActiveAndEnabled() && trail->emitting) trail->emitting = false;
}
