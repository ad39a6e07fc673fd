#pragma once
// One cell of the track: one tile of the level data laid at a position, with
// its links to the neighbouring cells.
//
// Ownership: the chain holds cells by shared_ptr; links between cells are weak,
// so a released cell stays readable by whoever still holds it (the runner's
// cell in the run state) while the cells behind it are freed as the run goes on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/CellTypes.h"
#include "run/PoolingManager.h"

class QVTile;
class Coin;
class KDObstacle;
class CoinCircleGenerator;
class CarSceneryObjectManager;
class KDBreakableObject;

class stCell : public std::enable_shared_from_this<stCell> {
public:
    enum class CellSetType { NONE = 0, JUNCTION_LEFT = 1, JUNCTION_RIGHT = 2, JUNCTION_FORWARD = 3 };
    class CellSet {
    public:
        CellSetType Type = CellSetType::NONE;
        // A copy of the set's cells; none when it has no list yet.
        std::optional<std::vector<std::shared_ptr<stCell>>> Cells() const { return m_Cells; }
        std::shared_ptr<stCell> AddCellToSet(std::shared_ptr<stCell> cell);
        void Release();

    private:
        std::optional<std::vector<std::shared_ptr<stCell>>> m_Cells;
    };

    static constexpr int CloudChance = 25;

    // Also draws the cell's clouds (when the scene has a cloud maker).
    stCell(const engine::Vector3& position, enCellDir direction, enCellType type,
           const std::shared_ptr<stCell>& previous);

    std::shared_ptr<QVTile> TileDefinition;
    engine::Vector3 CellPosition{0.0f};
    enCellDir CellDirection = enCellDir::North;
    enCellDir CellDirectionSecondary = enCellDir::None;
    enCellDir CellDirectionTertiary = enCellDir::None;
    enCellType CellType = enCellType::Run;
    bool CheckedForMission = false;
    enCellTheme CellTheme = enCellTheme::NewYork;
    enCellSubTheme CellSubTheme = enCellSubTheme::Default;
    std::weak_ptr<stCell> NeighbourN, NeighbourS, NeighbourE, NeighbourW;
    bool Visited = false;
    bool RezUsedOnCell = false;
    // The tutorial step this cell's tile teaches has been done here. The tile is shared by every cell
    // made from it, so the mark stays with the cell and the next pass of the course teaches again.
    bool TutorialStepDone = false;
    bool LeftRightSoundUsed = false;
    std::string DeathReason = "UnknownCause";
    bool ForcedCellType = false;
    int id = 0;
    std::optional<std::vector<CellSet>> CellSets;
    std::vector<std::shared_ptr<QVManagedGameObject>> m_deco;
    std::vector<std::shared_ptr<QVManagedGameObject>> m_Clouds;
    std::vector<Coin*> m_Coins;
    std::vector<std::shared_ptr<KDObstacle>> m_ObstacleList;
    std::vector<std::shared_ptr<CoinCircleGenerator>> m_CoinCircles;
    std::vector<std::shared_ptr<PowerUpObject>> PowerUps;
    CarSceneryObjectManager* CarManager = nullptr;
    std::vector<KDBreakableObject*> Breakables;

    const std::shared_ptr<QVManagedGameObject>& CellModel() const { return m_CellModel; }
    // Also puts every breakable part of the model back in place.
    void SetCellModel(std::shared_ptr<QVManagedGameObject> model);

    // Per-frame update of the obstacles, then of the coin rings.
    void OnUpdate();
    void StopSounds();
    void StopMovement();
    void Mute(bool mute);
    void Pause(bool paused);
    engine::Transform* CheckIfCollideWithAnObstacle(const engine::Vector3& pos);
    // Takes the power-ups, cars, obstacles, coin rings and coins off the cell.
    void RemoveObstacles();
    void RemoveObstaclesIfNear();
    // Takes off what lies beyond the wall's z (things exactly at it stay).
    void RemoveObstaclesIfPastRainbow(const engine::Vector3& rainbowLocation);
    // Gives everything on the cell back to the pools; links, position and tile stay.
    void Release();

    enCellSubTheme ToTheme() const { return m_ToTheme; }
    void SetToTheme(enCellSubTheme t) { m_ToTheme = t; }
    bool HasInitialized() const { return m_HasInitialized; }
    void SetHasInitialized(bool v) { m_HasInitialized = v; }
    bool HasInitializedObstacles() const { return m_HasInitializedObstacles; }
    void SetHasInitializedObstacles(bool v) { m_HasInitializedObstacles = v; }
    bool HasInitializedPowerups() const { return m_HasInitializedPowerups; }
    void SetHasInitializedPowerups(bool v) { m_HasInitializedPowerups = v; }
    CellSetType InsertionCellSetType() const { return m_InsertionCellSetType; }
    void SetInsertionCellSetType(CellSetType t) { m_InsertionCellSetType = t; }

    // The tile's name as the tutorial reads it: empty without a tile or once the step is done here.
    const std::string& TutorialName() const;
    // The neighbour in the cell's direction; none for the compound directions.
    std::shared_ptr<stCell> GetNextCell() const;
    // The stored previous cell, else the neighbour it is entered from (which is then stored).
    std::shared_ptr<stCell> Previous();
    void SetPrevious(const std::shared_ptr<stCell>& previous) { m_Previous = previous; }
    void SetPreviousCell();
    bool IsCorner() const;

    CellSet& CreateNewInsertionSet(CellSetType type);
    std::optional<std::vector<std::shared_ptr<stCell>>> GetInsertionCellSet() const;
    void DetermineInsertionSetCellLink() {}
    void CleanUpCellSets();

    static int NextId() { return idIndex; }
    static void ResetIds() { idIndex = 0; }

private:
    std::shared_ptr<stCell> EntryNeighbour() const;

    static int idIndex;
    std::weak_ptr<stCell> m_Previous;
    std::shared_ptr<QVManagedGameObject> m_CellModel;
    enCellSubTheme m_ToTheme = enCellSubTheme::Default;
    bool m_HasInitialized = false;
    bool m_HasInitializedObstacles = false;
    bool m_HasInitializedPowerups = false;
    CellSetType m_InsertionCellSetType = CellSetType::NONE;
};
