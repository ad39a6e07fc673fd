#pragma once
// The run controller: the chain of track cells ahead of the runner and what is
// placed on them. Its start-up and frame loop build on these members.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/CellTypes.h"
#include "run/CutsceneCameraTransform.h"
#include "run/level/LevelEnums.h"

class stCell;
class QVTile;
class GamePlayer;
class GameCoinManager;
namespace engine {
class Transform;
class UIRoot;
}  // namespace engine

// One template per obstacle kind, by the kind's value.
struct PellowObstacles {
    engine::Ref<engine::SceneObject> Barricade, Bench, FlyingBirds, Hydrant, Pond, PostBox, TelephoneLine,
        TrashCan, Tree, TreeBranch, TreeBranchFlipped, WoodenLog, Bunting, BirdNest, Ramp, Tunnel, Hoop,
        SignDuck, Slide, RampBlueLong, RampBlueLongDown, RampBlueLongPlatform, RampBlueLongUp, RampBlueSmall,
        RampBlueSmallDown, RampBlueSmallUp, RampPinkLong, RampPinkLongDown, RampPinkLongPlatform,
        RampPinkLongUp, RampPinkSmall, RampPinkSmallDown, RampPinkSmallUp;

    // The template of a kind value; none outside 0..32.
    engine::SceneObject* ForType(int value) const;
};

struct Powerups {
    engine::Ref<engine::SceneObject> MagnetPrefab, ScoreMultiplierPrefab, MonthlyCollectable, MysteryBox,
        DoubleJump, InvincibilityPrefab;
};

class csPellow : public engine::Behaviour {
public:
    static constexpr int CELL_POS_BEFORE_REMOVE = 1;
    static constexpr size_t kQueueTarget = 7;
    static constexpr int kMaxFillSteps = 100;
    static constexpr size_t kMaxCellsForFill = 6;
    static constexpr size_t kInitialisedCells = 6;

    static engine::Ref<csPellow> Instance;

    std::vector<std::shared_ptr<stCell>> m_cells;
    // The cells as the frame began, kept between frames so that updating them allocates nothing.
    std::vector<std::shared_ptr<stCell>> m_cellsUpdating;
    bool spawnedStartingSet = false;
    PellowObstacles Obstacles;
    Powerups PowerupPrefabs;
    engine::Ref<engine::SceneObject> RainbowObject;
    static constexpr std::array<PowerUpType, 3> randomPowerupsForSpawn{
        PowerUpType::Magnet, PowerUpType::ScoreMultiplier, PowerUpType::DoubleJump};

    // start-up, frame loop and game flow
    engine::Ref<engine::UIRoot> UICanvas;
    static constexpr float bannerPadding = 2.0f;
    engine::Ref<GamePlayer> m_GamePlayer;
    engine::Ref<GameCoinManager> m_CoinManager;
    static bool isOnline;
    static bool houseAdsOnline;
    // The level data read at start-up; without it no run starts.
    bool levelDataLoaded = false;

    static float BannerHeightMultiplier();
    static float BannerWidthMultiplier();
    static float BannerHeight();
    static float BannerWidth();
    static float PaddedBannerHeight();
    static float PaddedBannerWidth();
    static engine::Rect screenRect(float tx, float ty, float tw, float th);

    void StartNewGame();
    void EndGame();
    void RunAgain();
    void CreateCharacter(bool fromCoroutine, bool fromMenu);
    void ApplyCameraTransform(const CutsceneCameraTransform& trans);
    void ApplyCameraTransform(const CutsceneCameraTransform& trans, float time);
    void ApplyInstantCameraTransform(const CutsceneCameraTransform& trans, bool useCoroutine);
    void StopObstacleSounds();
    void StopObstacleMovement();
    void MuteObstacles(bool mute);
    void PauseObstacleAudio(bool paused);
    engine::Transform* CheckIfCollides(const engine::Vector3& pos);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // end of start-up, frame loop and game flow

    // --- the chain
    void CreateCells();
    void CreateNewCellsIfNeeded(bool ForceCreate);
    bool CreateNextCell(std::shared_ptr<stCell> previous, int cellCount);
    void InitializeTile(const std::shared_ptr<stCell>& cell);
    void InitializeTileObstacles(const std::shared_ptr<stCell>& cell);
    void InitializeTilePowerups(const std::shared_ptr<stCell>& cell);
    void CreateCellModel(const std::shared_ptr<stCell>& cell);
    void DestroyAllCells();
    void RecreateCells();
    void ClearUninitilized();
    void DestroyAndCreate(bool endTutorial, bool fromCoinSprint);
    void CreateResurrectionCells();

    // --- placement
    void SpawnStartingCoins(const std::shared_ptr<stCell>& cell);
    void CreateCoins(const std::shared_ptr<stCell>& cell);
    void CreatePowerups(const std::shared_ptr<stCell>& cell);
    void CreateObstacles(const std::shared_ptr<stCell>& cell);
    std::shared_ptr<QVManagedGameObject> CreateMeshForObstacleType(KDObstacleType type);
    void CreateCoinsFromObstacle(const std::shared_ptr<stCell>& cell, engine::SceneObject* parentObject,
                                 const engine::Vector3& pos);
    PowerUpType GetRandomPowerupIndexFromArray();
    engine::SceneObject* GetPowerupGameObject(PowerUpType type) const;
    void ShowRainbow();
    void RemoveObstaclesPastRainbow(const engine::Vector3& rainbowLocation);
    void RemoveNearbyObstacles();

    // The area an area-transition cell leads into, drawn for the given current area.
    static enCellSubTheme DrawNextArea(enCellSubTheme current);
    // Index of a cell in the chain, or -1.
    int IndexOf(const std::shared_ptr<stCell>& cell) const;

private:
    void EmptyQueueAndTruck();
    void ReleaseAt(size_t index);

    // start-up, frame loop and game flow
    void LoadLevelData();
    void CheckMoreGamesReady();
    void CheckHouseAdsReady();
    void CreatePlayer();
    void ResetData();
    engine::Routine PeriodicallyCheckHouseAdDownload();
    engine::Routine CreateChar(bool fromMenu);
    engine::Routine LateCameraMove(CutsceneCameraTransform trans);
    // end of start-up, frame loop and game flow

    // What the more-games check found last (entries, entries with a picture).
    std::pair<size_t, size_t> moreGamesSeen_{0, 0};
};
