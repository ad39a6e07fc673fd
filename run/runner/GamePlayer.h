#pragma once
// The runner: carries the cat along the chain of track cells during a run,
// reacts to swipes and the ground, and drives the run's movement, animation
// and camera objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "run/CellTypes.h"
#include "run/QueueableAction.h"
#include "run/input/Swipe.h"
#include "run/level/QVTile.h"

class csPellow;
class GameCoinManager;
class InputManager;
class csSmoothFollow;
class GameCamera;
class PlayerMovement;
class PlayerAnimation;
class stCell;
class ZibCharaceBikeManager;
class PlayerPowerups;
namespace engine {
struct Touch;
class Material;
class TrailRenderer;
class ParticleSystem;
class BoxCollider;
}  // namespace engine

enum class PlayerState { Dead = 0, Running = 1, DeathRocket = 2, SuperBoost = 3 };

class GamePlayer : public engine::Behaviour {
public:
    GamePlayer();
    ~GamePlayer() override;

    static engine::Ref<GamePlayer> m_GamePlayer;
    // The registered runner's state; Running with no runner.
    static PlayerState GamePlayerPlayerState();
    // The runner's left or right by its direction (any other direction counts as North).
    static engine::Vector3 SideVector(enCellDir direction, bool left);

    // --- probe offsets, layers and masks
    static const engine::Vector3 PLAYER_RAY_OFFSET, PLAYER_RAY_OFFSET_RIGHT, PLAYER_RAY_OFFSET_LEFT,
        PLAYER_RAY_OFFSET_SIDE, PLAYER_RAY_OFFSET_SIDE2, PLAYER_RAY_OFFSET_GRIND;
    static constexpr int UI_LAYER = 9, SLIDE_START_LAYER = 11, BREAKABLE_LAYER = 13, WALKABLE_LAYER = 14,
                         SLIDABLE_LAYER = 15, SPRING_LAYER = 16, RAMP_LAYER = 17, GRIND_SIDE_LAYER = 18,
                         GRIND_LAYER = 19;
    static constexpr float RAY_HEIGHT = 0.55f;
    static constexpr int m_ForwardCollisionMask = -420353;
    static constexpr int m_SlidingCollisionMask = -516609;
    static constexpr int m_BreakableLayerMask = -8193;
    static constexpr int m_SideCheckCollisionMask = -262145;
    static constexpr int m_ShadowCollisionMask = -262145;
    static constexpr int m_GrindCurveCheckCollisionMask = 524288;
    static constexpr float kCellLength = 39.99f;
    static constexpr float kStartZ = -5.758f;
    static constexpr float kMaxSubStep = 1.0f / 60.0f;

    // --- links
    engine::Ref<csPellow> pellowClass;
    engine::Ref<GameCoinManager> CoinManager;
    engine::Ref<InputManager> m_InputManager;
    engine::Ref<csSmoothFollow> m_CameraSmoothFollow;
    std::unique_ptr<GameCamera> gameCamera;
    std::unique_ptr<PlayerMovement> playerMovement;
    std::unique_ptr<PlayerAnimation> playerAnim;

    // --- scene values
    // The catalogue the cat model of a run (or of the menus) is made from.
    engine::Ref<ZibCharaceBikeManager> CharacterBikeManager;
    engine::Ref<engine::SceneObject> BasketPrefab, ShadowPrefab;
    // The shield bubble put on every cat; it draws with rainbowMaterial, whose "_Alpha" shows it.
    engine::Ref<engine::SceneObject> ShieldPrefab;
    engine::Ref<engine::SceneObject> backPlane;
    engine::Ref<engine::SceneObject> CoinParticles;
    engine::Ref<engine::TrailRenderer> trailEmmiter;
    std::vector<engine::Ref<engine::ParticleSystem>> SplashParticles;
    std::shared_ptr<engine::Material> rainbowMaterial;
    float PlayerUpdateTimeMultiplier = 1.0f;

    // --- objects of the current run
    engine::Ref<engine::SceneObject> m_PlayerObject;
    engine::Transform* PlayerTransform = nullptr;
    engine::Ref<engine::SceneObject> m_Basket;
    engine::Ref<engine::SceneObject> m_PlayerShadow;
    engine::Vector3 shadowScale{1.0f};
    bool createdMenuPlayer = false;

    // --- state of motion
    PlayerState currentPlayerState = PlayerState::Dead;
    engine::Vector3 Position{0.0f};
    enCellDir m_PlayerDirection = enCellDir::North;
    enCellDir newDirection = enCellDir::None;
    float yRotation = 0.0f;
    float timeRunning = 0.0f;
    float tutorialMult = 1.0f;
    float boostMult = 1.0f;
    float rocketSpeed = 4.0f;
    float helicopterSpeed = 5.0f;
    float lerpCameraX = 0.0f;
    float timeInAir = 0.0f;
    bool canDoubleJump = true, canSpring = true, canJumpLand = false;
    std::vector<QueueableAction> m_ActionQueue;
    bool m_MovingLeft = false, checkSides = false;
    float m_Stumble = 0.0f, stumbleRot = 0.0f;
    bool inPipe = false, onSlide = false;
    engine::Vector3 previousPlayerPos{0.0f};
    engine::Vector3 m_PreviousPositionForCoinCalc{0.0f};
    KDObstacleDefinition::AnimationType deathAnim = KDObstacleDefinition::AnimationType::DEFAULT;
    bool m_IsInResurrectionMenu = false;
    // Whether the double-jump power-up runs; its timer sets it.
    bool doubleJumpPowerup = false;

    // --- engine moments
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- a run
    void CreatePlayer();
    void CreateCharacterModel(bool fromMenu);
    void ResetGameValues();
    void ResetPlayerHeight();
    // Both sweep probe points back to the origin (a new run, a revival).
    void ResetProbePoints();
    // Removes the run's model, shadow, basket and camera target.
    void CleanupPlayerObjects();
    void OnUpdate();
    void UpdatePlayer();
    // The frame's movement in fixed sub-steps of at most 1/60 s, each swept for what it ran into;
    // false when a sub-step drowned the cat (the frame's sweep ends there).
    bool CalculateStep(float frameTime);
    void UpdateRunSpeed(float s);
    void UpdatePosition(float s);
    void UpdateLeanCamera(float s);
    // The sweep of the stretch the last sub-step covered, standing for `share` seconds of the frame:
    // coins, rings, pick-ups and the forward probe at its start point.
    void UpdateCollisions(float share);
    // After the frame's sub-steps: the power-up timers over the frame, then the distance update.
    void FinishFrameSweep();
    void UpdateDistance();
    bool IsOnGround();
    bool ShouldInstaDrop();
    void MuteRocket(bool) {}

    // --- controls
    void OnSwipeReceived(InputManager* sender, Swipe::SwipeDirection direction);
    void OnTapReceived(InputManager*, const engine::Touch&) {}
    void OnDoubleTap(InputManager* sender, const engine::Touch& touch);
    void StartRainbow();
    void OnJump();
    void ApplyJumpForce(bool doubleJump, float jumpMod);
    static float WorkOutMaxJumpHeight(float velocity, float) { return velocity * velocity / 14.76f; }
    void resetTime() { timeInAir = 0.0f; }
    void OnJumpLanded(engine::Transform* rayTran, const engine::RaycastHit& hit);
    void Stumble(bool leftOrRight, bool playAnim);
    void CheckLeft(const engine::Vector3& pos);
    void CheckRight(const engine::Vector3& pos);
    void UpdateStumble();
    void UpdateTutorial();
    // Grind alignment: lines the lane target up with a grind rail to the right.
    void CheckGrindCurve();
    // Whether a grind surface lies just ahead and below.
    bool CheckFutureGrind();

    // How far along its tile the cat must be before a slide or jump lesson takes its swipe (and
    // its prompt asks for it).
    static constexpr float kSlideLessonFrom = 0.25f, kJumpLessonFrom = 0.3f;
    // The current cell's tile name as the controls see it: empty once this cell's
    // tutorial step is done, without touching the shared tile definition. It refers to the tile
    // definition's own name, so it is read every frame without a copy.
    const std::string& CurrentTileName() const;
    // Allowed swipe directions (Up, Down, Left, Right) on the current tile.
    struct Allowed {
        bool up = false, down = false, left = false, right = false;
    };
    Allowed AllowedDirections() const;
    // Marks the current cell's step done when its name is a tutorial name with one of the endings.
    void TutorialStepDone(std::initializer_list<const char*> endings);

    // collisions, crash and revival
    std::unique_ptr<PlayerPowerups> playerPowerups;
    engine::Ref<engine::SceneObject> MagnetHelmetPrefab;
    engine::Ref<engine::ParticleSystem> m_Smoke;
    engine::Ref<engine::SceneObject> Rate1;
    engine::RaycastHit m_FrontRayCast;
    engine::Ref<engine::BoxCollider> pipeCollider;
    KDObstacleDefinition::HitSound obsHitSound = KDObstacleDefinition::HitSound::DEFAULT;
    float timeSinceLastCoin = 0.0f;
    float prevLane = 0.0f;
    // Set from the crash until the revival or the end of the run.
    bool m_InCrashFlow = false;
    // Counted over the process for the headless summary.
    static int CrashesThisProcess, RevivalsThisProcess;

    void SetupCollisionsAndPowerups();
    // Seconds of the frame the current sweep point stands for (the magnet pulls by it); outside a
    // sweep, the whole frame.
    float SweepShare() const;
    void CheckSamplePoint(const engine::Vector3& p);
    void CalculateForwardCollisionForPosition(const engine::Vector3& playerPosition);
    void CheckFrontRayTran(engine::Transform* frontRayTran, bool canHarm, bool hitBoth);
    void CheckInPipe(const engine::Vector3& playerPos);
    void UpdateCoins(const engine::Vector3& playerPosition);
    void CheckCoins(const engine::Vector3& playerPosition, const std::shared_ptr<stCell>& cell);
    void UpdateCoinRings(const engine::Vector3& playerPosition);
    void UpdateCoinRingsForCell(const engine::Vector3& playerPosition, const std::shared_ptr<stCell>& cell);
    void CreateCoinRings();
    void KillPlayer(bool forceDeath, engine::Transform* hitObject, bool instantKill);
    void StartShield();
    void OpenResurrectionPrompt();
    void OnMenuResurrect();
    void ActivatePaidResurrection();
    void UpdateResurrectionTimers();
    void OnUsedResurrection();
    void SendToDeathMenu();
    void SavePlayerData();
    void ResetPlayerData();
    engine::Routine PlayDeathAnimation();
    engine::Routine StartRocketUp();
    engine::Routine EndRocket();
    engine::Routine WaitForResurrection();
    engine::Routine UnloadRecaurces();
    void ResurrectionDecision();
    // The menu calls of the crash flow; the menu manager sets them when it wakes (an unset one does
    // nothing).
    struct RunEndMenus {
        static std::function<void()> OpenResurrectionMenu, OpenResurrectionWhiteBack,
            CloseResurrectionWhiteBack, OnResurrectionUsed, OnDeathMenuShow, PushDeathMenu;
        static std::function<void(bool)> PopMenu, PushGiftBoxMenu, PushMegaGiftBoxMenu;
        static void Reset();
    };
    // end of collisions, crash and revival

    // Movement sub-steps run in the last frame.
    int m_SubStepsThisFrame = 0;

private:
    engine::Routine ResetSpring();
    engine::Routine EndSuperBoost();
    // Waits seconds of run clock; false when the run stopped meanwhile.
    engine::Routine WaitRunClock(float seconds, bool& keepGoing);
    void SuperBoostRequest();
    void SettleDead();
    bool Alive() const { return currentPlayerState != PlayerState::Dead; }
    void EndTrail();
    void PutOnShield();

    int swipeSub_ = 0, tapSub_ = 0, doubleTapSub_ = 0;
    engine::Ref<InputManager> subscribedTo_;
    engine::RaycastHit scratchHit_;
    float sweepShare_ = -1.0f;
};
