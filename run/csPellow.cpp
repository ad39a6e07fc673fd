/*
 * Builds the track as a chain of cells ahead of the runner and fills them with models, coins,
 * powerups and obstacles. Tiles wait in TempData::TileSpawnList; CreateNewCellsIfNeeded tops up
 * that queue, releases the cells behind the runner, turns the queued tiles into linked cells and
 * fills them. m_cells runs from the oldest cell to the farthest one. Building an area transition
 * changes the current area and rebuilds the chain from inside that fill, so the steps are guarded
 * by flags on each cell. Restarts, resurrection and the end of a coin sprint cut the chain and
 * refill it the same way.
 */
#include "run/csPellow.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "player/DailyTaskManager.h"
#include "player/SaveData.h"
#include "run/CoinCircleGenerator.h"
#include "run/CoinCurveGenerator.h"
#include "run/GameCoinManager.h"
#include "run/GameConstants.h"
#include "run/KDObstacle.h"
#include "run/KDTrashDumperManager.h"
#include "run/MenuHooks.h"
#include "run/PoolingManager.h"
#include "run/RainbowWall.h"
#include "run/TempData.h"
#include "run/ZibEnvironment.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/QVTile.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"

using engine::Vector3;

engine::Ref<csPellow> csPellow::Instance;

// Entries must stand in the numeric order of KDObstacleType, which CreateMeshForObstacleType casts
// to the index: 0 gives Barricade and 14 gives Ramp. A new type has to go in at its own value.
engine::SceneObject* PellowObstacles::ForType(int value) const {
    const engine::Ref<engine::SceneObject>* table[] = {
        &Barricade,
        &Bench,
        &FlyingBirds,
        &Hydrant,
        &Pond,
        &PostBox,
        &TelephoneLine,
        &TrashCan,
        &Tree,
        &TreeBranch,
        &TreeBranchFlipped,
        &WoodenLog,
        &Bunting,
        &BirdNest,
        &Ramp,
        &Tunnel,
        &Hoop,
        &SignDuck,
        &Slide,
        &RampBlueLong,
        &RampBlueLongDown,
        &RampBlueLongPlatform,
        &RampBlueLongUp,
        &RampBlueSmall,
        &RampBlueSmallDown,
        &RampBlueSmallUp,
        &RampPinkLong,
        &RampPinkLongDown,
        &RampPinkLongPlatform,
        &RampPinkLongUp,
        &RampPinkSmall,
        &RampPinkSmallDown,
        &RampPinkSmallUp,
    };
    // Checks the number of entries only; two swapped rows would still compile.
    static_assert(sizeof(table) / sizeof(table[0]) == kObstacleTypeCount);
    if (value < 0 || value >= kObstacleTypeCount) return nullptr;
    return table[value]->get();
}

namespace {
// Segment locks outlive a run: they run on the menu manager, which stays for the whole game.
engine::Behaviour* SegmentLockHost() {
    return MenuHooks::SegmentLockHost ? MenuHooks::SegmentLockHost() : nullptr;
}

// The runner's own state: at a crash it changes before the runner's frame ends.
bool RunnerInDeathRocket() {
    const GamePlayer* runner = GamePlayer::m_GamePlayer.get();
    return runner && runner->currentPlayerState == PlayerState::DeathRocket;
}

// North is +z and East is +x. ModelRotation has to agree with this, or tiles would be turned away
// from the line they are laid along.
Vector3 Along(enCellDir dir) {
    switch (dir) {
        case enCellDir::East:
            return {1.0f, 0.0f, 0.0f};
        case enCellDir::West:
            return {-1.0f, 0.0f, 0.0f};
        case enCellDir::South:
            return {0.0f, 0.0f, -1.0f};
        default:
            return {0.0f, 0.0f, 1.0f};
    }
}

engine::Quaternion ModelRotation(enCellDir dir) {
    switch (dir) {
        case enCellDir::East:
            return engine::math::Euler(0.0f, 90.0f, 0.0f);
        case enCellDir::West:
            return engine::math::Euler(0.0f, 270.0f, 0.0f);
        case enCellDir::South:
            return engine::math::Euler(0.0f, 180.0f, 0.0f);
        default:
            return engine::math::Identity();
    }
}
}  // namespace

// Returns -1 for null and for a cell that has left the chain, such as a runner cell still held
// after DestroyAllCells.
int csPellow::IndexOf(const std::shared_ptr<stCell>& cell) const {
    if (!cell) return -1;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i] == cell) return static_cast<int>(i);
    return -1;
}

void csPellow::ReleaseAt(size_t index) {
    std::shared_ptr<stCell> cell = m_cells[index];
    cell->Release();
    // Erasing moves later cells down by one, so loops that release several go from the back to the
    // front.
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(index));
}

void csPellow::EmptyQueueAndTruck() {
    TempData::TileSpawnList.clear();
    KDTrashDumperManager::Release();
}

// ---------------------------------------------------------------- chain

void csPellow::CreateCells() {
    TempData::CurrentTheme = enCellTheme::NewYork;
    // The templates have to be there before the cells ask for them; ObjectData gives null until
    // Load.
    ZibEnvironmentManager::Instance().LoadEnvironment(TempData::CurrentTheme);
    auto start = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::StartTile, nullptr);
    m_cells.push_back(start);
    if (TempData::CurrentSubTheme != enCellSubTheme::Tutorial)
        TempData::TileSpawnList.push_back(QVTile::StraightEmpty);
    CreateNewCellsIfNeeded(true);
}

void csPellow::CreateNewCellsIfNeeded(bool ForceCreate) {
    // The step limit ends the loop even if AddSegments adds nothing. Filling happens on every
    // call, also when the chain itself does not advance.
    for (int step = 0; step < kMaxFillSteps && TempData::TileSpawnList.size() < kQueueTarget &&
                       m_cells.size() <= kMaxCellsForFill;
         ++step) {
        if (TempData::CoinSprintEnabled || RunnerInDeathRocket())
            TempData::TileSpawnList.push_back(QVTile::StraightEmpty);
        else
            KDSegmentManager::AddSegments(1, SegmentLockHost());
    }

    int runnerIndex = IndexOf(TempData::PlayerCurrentCell);
    // A forced call builds whatever the runner's place; a normal one waits until enough cells lie
    // behind the runner and PlayerTimer has passed 0.5.
    bool advance = ForceCreate || (runnerIndex >= CELL_POS_BEFORE_REMOVE && TempData::PlayerTimer > 0.5f);
    if (!advance) return;
    // With the runner at index 3, cells 2, 1 and 0 go and the runner's cell becomes index 0. A
    // forced call leaves the cells behind in place.
    if (!ForceCreate)
        for (int i = runnerIndex - 1; i >= 0; --i) ReleaseAt(static_cast<size_t>(i));

    // Taken after the releases, so it marks where the new cells begin.
    size_t oldCount = m_cells.size();
    if (!m_cells.empty()) CreateNextCell(m_cells.back(), static_cast<int>(m_cells.size()));

    // The area step inside InitializeTile can rebuild the chain: re-read the size at every step.
    for (size_t i = 0; i < m_cells.size() && i < kInitialisedCells; ++i) {
        std::shared_ptr<stCell> cell = m_cells[i];
        InitializeTile(cell);
        // One set for the first cell handled; the flag is set before spawning, so a set skipped by
        // SpawnStartingCoins is not tried again while it stays set.
        if (!spawnedStartingSet) {
            spawnedStartingSet = true;
            SpawnStartingCoins(cell);
        }
    }
    // Obstacles go on every new cell, while models, coins and powerups wait until a cell is among
    // the first kInitialisedCells. Cells already done by a rebuild inside the loop above are
    // skipped by their flag.
    for (size_t i = oldCount; i < m_cells.size(); ++i) InitializeTileObstacles(m_cells[i]);
}

bool csPellow::CreateNextCell(std::shared_ptr<stCell> previous, int) {
    bool made = false;
    while (!TempData::TileSpawnList.empty() && previous) {
        std::shared_ptr<QVTile> tile = TempData::TileSpawnList.front();
        TempData::TileSpawnList.erase(TempData::TileSpawnList.begin());
        enCellDir dir = previous->CellDirection;
        // Each cell lies one CellSpacing beyond the previous one and keeps its direction: going
        // north from z = 0, the third new cell is at z = 3 * CellSpacing.
        Vector3 position = previous->CellPosition + Along(dir) * GameConstants::CellSpacing;
        auto cell = std::make_shared<stCell>(position, enCellDir::North, tile ? tile->Type : enCellType::Run,
                                             previous);
        cell->TileDefinition = tile;
        // Theme and area are stamped on the cell because the current ones can change later;
        // DestroyAndCreate reads the area back.
        cell->CellTheme = TempData::CurrentTheme;
        cell->CellSubTheme = TempData::CurrentSubTheme;
        cell->CellDirection = dir;
        cell->SetPrevious(previous);
        switch (dir) {
            case enCellDir::North:
                previous->NeighbourN = cell;
                cell->NeighbourS = previous;
                break;
            case enCellDir::South:
                previous->NeighbourS = cell;
                cell->NeighbourN = previous;
                break;
            case enCellDir::East:
                previous->NeighbourE = cell;
                cell->NeighbourW = previous;
                break;
            case enCellDir::West:
                previous->NeighbourW = cell;
                cell->NeighbourE = previous;
                break;
            default:
                break;
        }
        m_cells.push_back(cell);
        previous = cell;
        made = true;
    }
    return made;
}

void csPellow::InitializeTile(const std::shared_ptr<stCell>& cell) {
    if (cell->HasInitialized()) return;
    // Set first: the model step may rebuild the chain and come back here.
    cell->SetHasInitialized(true);
    // For an area transition, this returns only after the chain ahead has been rebuilt; the coins
    // and powerups of this cell come after that.
    CreateCellModel(cell);
    CreateCoins(cell);
    InitializeTilePowerups(cell);
}

void csPellow::InitializeTilePowerups(const std::shared_ptr<stCell>& cell) {
    if (cell->HasInitializedPowerups()) return;
    CreatePowerups(cell);
    cell->SetHasInitializedPowerups(true);
}

void csPellow::InitializeTileObstacles(const std::shared_ptr<stCell>& cell) {
    if (cell->HasInitializedObstacles()) return;
    CreateObstacles(cell);
    cell->SetHasInitializedObstacles(true);
}

// No list contains the area it belongs to, so a draw does not return the current area. From City1,
// draws 0, 1 and 2 give Park1, City2 and Park2.
enCellSubTheme csPellow::DrawNextArea(enCellSubTheme current) {
    using S = enCellSubTheme;
    static constexpr S fromCity1[] = {S::Park1, S::City2, S::Park2};
    static constexpr S fromPark1[] = {S::City1, S::City2, S::Park2};
    static constexpr S fromCity2[] = {S::Park2, S::City1, S::Park1};
    static constexpr S fromPark2[] = {S::Park1, S::City2, S::City1};
    int i = engine::Random::Range(0, 3);
    switch (current) {
        case S::Park1:
            return fromPark1[i];
        case S::City2:
            return fromCity2[i];
        case S::Park2:
        case S::Tutorial:
            return fromPark2[i];
        default:
            return fromCity1[i];
    }
}

void csPellow::CreateCellModel(const std::shared_ptr<stCell>& cell) {
    engine::Quaternion rotation = ModelRotation(cell->CellDirection);
    auto place = [&](engine::SceneObject* model, const char* what) {
        // A missing model is only logged; the cell stays in the chain and can still get its coins,
        // powerups and obstacles.
        if (!model) {
            engine::Log::Warning(std::string("csPellow: no ") + what + " model for cell " +
                                 std::to_string(cell->id) + "; the cell shows none");
            return;
        }
        cell->SetCellModel(PoolingManager::Create(model, cell->CellPosition, rotation));
    };
    std::shared_ptr<stCell> next = cell->GetNextCell();
    bool nextIsStraight = next && next->CellType == enCellType::Run;
    switch (cell->CellType) {
        case enCellType::StartTile:
            place(ZibEnvironmentHelper::GetStartTile(cell.get()), "start");
            return;
        case enCellType::Run:
            place(ZibEnvironmentHelper::GetRandomStraightTile(cell.get(), nextIsStraight), "straight");
            return;
        case enCellType::CrossRoad:
            place(ZibEnvironmentHelper::GetRandomCrossroadTile(cell.get(), nextIsStraight), "crossroad");
            return;
        case enCellType::CoinBurst:
            return;
        case enCellType::AreaTransition: {
            // The order matters: GetTransition reads CurrentSubTheme as the area being left, so
            // the new area is stored after it. From then on new cells are stamped with the new
            // area, and the unfilled cells laid for the old one are replaced.
            enCellSubTheme to = DrawNextArea(TempData::CurrentSubTheme);
            place(ZibEnvironmentHelper::GetTransition(cell.get(), to), "transition");
            cell->SetToTheme(to);
            TempData::CurrentSubTheme = to;
            ClearUninitilized();
            return;
        }
    }
}

void csPellow::ClearUninitilized() {
    EmptyQueueAndTruck();
    // Initialised cells stay, which includes the transition cell that started this, since
    // InitializeTile marks it first. The runner's cell stays even if it is not marked.
    for (size_t i = m_cells.size(); i-- > 0;) {
        if (m_cells[i] == TempData::PlayerCurrentCell || m_cells[i]->HasInitialized()) continue;
        ReleaseAt(i);
    }
    TempData::TileSpawnList.clear();
    // Runs inside the outer fill loop. Cells marked so far are passed over, so each nested round
    // begins its work further along the chain.
    CreateNewCellsIfNeeded(true);
}

void csPellow::DestroyAllCells() {
    EmptyQueueAndTruck();
    for (size_t i = m_cells.size(); i-- > 0;) ReleaseAt(i);
    m_cells = {};
}

void csPellow::RecreateCells() {
    DestroyAllCells();
    CreateCells();
}

// Keeps the runner's cell and the two after it and replaces the rest: with cells 0 to 6 and the
// runner on 2, cells 2, 3 and 4 stay.
void csPellow::DestroyAndCreate(bool endTutorial, bool fromCoinSprint) {
    EmptyQueueAndTruck();
    std::shared_ptr<stCell> runner = TempData::PlayerCurrentCell;
    std::shared_ptr<stCell> second = runner ? runner->GetNextCell() : nullptr;
    std::shared_ptr<stCell> third = second ? second->GetNextCell() : nullptr;
    for (size_t i = m_cells.size(); i-- > 0;) {
        const auto& c = m_cells[i];
        if (c != runner && c != second && c != third) ReleaseAt(i);
    }
    if (endTutorial && !m_cells.empty()) TempData::CurrentSubTheme = enCellSubTheme::Default;

    if (fromCoinSprint) {
        engine::Log::Info("COIN SPRINT");
        std::shared_ptr<stCell> last = runner;
        // Walks to the farthest kept cell, since the new cells join on there and take their area
        // from it.
        for (auto c = runner; c && IndexOf(c) >= 0; c = c->GetNextCell()) last = c;
        if (last && last->CellType == enCellType::AreaTransition) {
            engine::Log::Info("Area Transition");
            // Beyond a transition cell lies the area it leads to, not the one stamped on it.
            TempData::CurrentSubTheme = last->ToTheme();
        } else if (last && !endTutorial) {
            engine::Log::Info("correcting area Transition");
            TempData::CurrentSubTheme = last->CellSubTheme;
        }
    }
    TempData::TileSpawnList.clear();
    // Two StraightEmpty tiles come ahead of whatever the fill step adds; after a coin sprint the
    // queue starts with the fill step's own tiles.
    if (!fromCoinSprint) {
        TempData::TileSpawnList.push_back(QVTile::StraightEmpty);
        TempData::TileSpawnList.push_back(QVTile::StraightEmpty);
    }
    CreateNewCellsIfNeeded(true);
}

void csPellow::CreateResurrectionCells() {
    enCellTheme theme =
        TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellTheme : enCellTheme::NewYork;
    DestroyAllCells();
    TempData::TileSpawnList.clear();
    auto first = std::make_shared<stCell>(Vector3(0.0f), enCellDir::North, enCellType::Run, nullptr);
    first->CellTheme = theme;
    m_cells.push_back(first);
    TempData::TileSpawnList.push_back(QVTile::StraightEmpty);
    TempData::TileSpawnList.push_back(QVTile::StraightEmpty);
    CreateNewCellsIfNeeded(true);
    // Until here PlayerCurrentCell still names the old cell, which is no longer in the chain; the
    // forced call above advances without needing the runner's index.
    TempData::PlayerCurrentCell = first;
}

// ---------------------------------------------------------------- placement

namespace {
// x is the sideways offset and distance runs along z from the cell's position: {1.5, 15} on a cell
// at z = 0 gives a coin at (1.5, 0.5, 15).
struct StartCoin {
    float x, distance;
};
const std::vector<std::vector<StartCoin>> kStartingSets = {
    {{0, 10}, {1.5f, 15}, {0, 20}, {-1.5f, 25}, {0, 30}, {1.5f, 35}, {0, 40}},
    {{0, 10}, {0, 13}, {1.5f, 16}, {1.5f, 19}, {0, 22}, {0, 25}, {-1.5f, 28}, {-1.5f, 31}, {0, 34}, {0, 37}},
    {{0, 10}, {-1.5f, 14}, {0, 18}, {-1.5f, 22}, {0, 26}, {1.5f, 30}, {0, 34}, {-1.5f, 38}, {0, 42}},
};
}  // namespace

void csPellow::SpawnStartingCoins(const std::shared_ptr<stCell>& cell) {
    if (!SaveData::CompletedTutorial()) return;
    // The range has to match the number of rows in kStartingSets.
    int set = engine::Random::Range(0, 3);
    GameCoinManager* coins = GameCoinManager::GetInstance();
    if (!coins) return;
    for (const StartCoin& c : kStartingSets[static_cast<size_t>(set)])
        cell->m_Coins.push_back(coins->SpawnCoin(Vector3(c.x, 0.5f, cell->CellPosition.z + c.distance)));
}

void csPellow::CreateCoins(const std::shared_ptr<stCell>& cell) {
    if (!cell || !cell->TileDefinition || TempData::CoinSprintEnabled) return;
    const QVTile& tile = *cell->TileDefinition;
    GameCoinManager* coins = GameCoinManager::GetInstance();
    if (!coins) return;
    cell->m_Coins.reserve(cell->m_Coins.size() + tile.CoinLocations.size());
    for (const Vector3& p : tile.CoinLocations)
        cell->m_Coins.push_back(coins->SpawnCoin(cell->CellPosition + p));
    // Read from the runner itself: at a crash its state has changed before its frame ends.
    const GamePlayer* runner = GamePlayer::m_GamePlayer.get();
    const float timeMult = runner ? runner->PlayerUpdateTimeMultiplier : 1.0f;
    const float boostMult = runner ? runner->boostMult : 1.0f;
    // The boost is divided out here and handed to the generator separately. With a time multiplier
    // of 1, a run speed of 1.2 and a boost of 1.5, the length is 1.2 / 1.5 * 25 = 20.
    float length = timeMult * (TempData::PlayerRunSpeed / boostMult) * 25.0f;
    for (const QVCoinCurveDefinition& curve : tile.CoinCurves)
        CoinCurveGenerator::GenerateCurve(cell->CellPosition + curve.Position, length, cell, coins,
                                          curve.MinCoins, curve.MaxCoins, curve.JumpType, curve.FromCenter,
                                          boostMult);
}

std::shared_ptr<QVManagedGameObject> csPellow::CreateMeshForObstacleType(KDObstacleType type) {
    engine::SceneObject* prefab = Obstacles.ForType(static_cast<int>(type));
    if (!prefab) {
        engine::Log::Warning("csPellow: no template for obstacle type " +
                             std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    // Created at the origin; CreateObstacles then passes model, definition and cell to KDObstacle.
    return PoolingManager::Create(prefab, Vector3(0.0f), engine::math::Identity());
}

void csPellow::CreateObstacles(const std::shared_ptr<stCell>& cell) {
    if (!cell || !cell->TileDefinition) return;
    for (const KDObstacleDefinition& def : cell->TileDefinition->Obstacles) {
        std::shared_ptr<QVManagedGameObject> model = CreateMeshForObstacleType(def.Type);
        // Without a model the obstacle's coins are left out too, as they need its object as
        // parent.
        if (!model) continue;
        auto obstacle = std::make_shared<KDObstacle>(model, def, cell);
        cell->m_ObstacleList.push_back(obstacle);
        for (const Vector3& p : def.CoinLocations) CreateCoinsFromObstacle(cell, model->gameObject(), p);
    }
}

void csPellow::CreateCoinsFromObstacle(const std::shared_ptr<stCell>& cell, engine::SceneObject* parentObject,
                                       const Vector3& pos) {
    if (GameCoinManager* coins = GameCoinManager::GetInstance())
        cell->m_Coins.push_back(coins->SpawnCoin(pos, parentObject));
}

PowerUpType csPellow::GetRandomPowerupIndexFromArray() {
    // randomPowerupsForSpawn needs at least three entries for the draws 0 to 2.
    return randomPowerupsForSpawn[static_cast<size_t>(engine::Random::Range(0, 3))];
}

engine::SceneObject* csPellow::GetPowerupGameObject(PowerUpType type) const {
    switch (type) {
        case PowerUpType::Magnet:
            return PowerupPrefabs.MagnetPrefab.get();
        case PowerUpType::ScoreMultiplier:
            return PowerupPrefabs.ScoreMultiplierPrefab.get();
        case PowerUpType::MonthlyCollectable:
            return PowerupPrefabs.MonthlyCollectable.get();
        case PowerUpType::MysteryBox:
            return PowerupPrefabs.MysteryBox.get();
        case PowerUpType::DoubleJump:
            return PowerupPrefabs.DoubleJump.get();
        case PowerUpType::Invincibility:
            return PowerupPrefabs.InvincibilityPrefab.get();
        default:
            return nullptr;
    }
}

void csPellow::CreatePowerups(const std::shared_ptr<stCell>& cell) {
    if (!cell || !cell->TileDefinition || TempData::CoinSprintEnabled) return;
    for (const QVPowerupDefinition& slot : cell->TileDefinition->Powerups) {
        // The draw runs from 0 to 99 and the slot is used when it is not above the chance: with a
        // chance of 30, the 31 values 0 to 30 pass.
        int a = engine::Random::Range(0, 100);
        float chance = slot.UseGlobalPowerupChance ? GameConstants::GlobalPowerupChance() : slot.Chance;
        if (static_cast<float>(a) > chance) continue;
        // Of the four draws, 1 asks for a letter, 2 and 3 give a powerup, and 0 stops the whole
        // cell, leaving its later slots empty.
        int b = engine::Random::Range(0, 4);
        Vector3 pos = cell->CellPosition + slot.Position;
        if (b == 1) {
            if (DailyTaskManager* d = DailyTaskManager::Manager.get()) d->SpawnLetter(cell, pos);
            continue;
        }
        if (b == 0) return;
        PowerUpType type = GetRandomPowerupIndexFromArray();
        engine::SceneObject* prefab = GetPowerupGameObject(type);
        if (!prefab) continue;
        if (auto model = PoolingManager::Create(prefab, pos, engine::math::Identity()))
            cell->PowerUps.push_back(std::make_shared<PowerUpObject>(model, type));
    }
}

void csPellow::ShowRainbow() {
    engine::SceneObject* wall = RainbowObject.get();
    std::shared_ptr<stCell> cell = TempData::PlayerCurrentCell;
    if (!wall || !cell) {
        engine::Log::Warning("csPellow: no rainbow wall or no runner cell to show it on");
        return;
    }
    wall->SetActive(true);
    const Vector3 ahead(0.0f, 0.0f, 59.985f);
    const auto& model = cell->CellModel();
    // Under the model the offset is local and turns with the tile; without one it is added along
    // world z, so a cell at z = 100 puts the wall at 159.985.
    if (model && model->transform()) {
        wall->transform()->SetParent(model->transform(), false);
        wall->transform()->setLocalPosition(ahead);
    } else {
        // A cell without a model (a coin-burst tile): the same place, in the world.
        wall->transform()->SetParent(nullptr, true);
        wall->transform()->setPosition(cell->CellPosition + ahead);
    }
    if (auto* r = wall->GetComponent<RainbowWall>()) r->StartRainbow();
}

void csPellow::RemoveObstaclesPastRainbow(const Vector3& rainbowLocation) {
    // The check is left to each cell; the chain itself is not shortened here.
    for (size_t i = 0; i < m_cells.size(); ++i) m_cells[i]->RemoveObstaclesIfPastRainbow(rainbowLocation);
}

void csPellow::RemoveNearbyObstacles() {
    for (size_t i = m_cells.size(); i-- > 0;) m_cells[i]->RemoveObstaclesIfNear();
}
