/*
 * Holds one tile of the track: its links to neighbouring cells, its model and the things lying on
 * it. The links are weak, so neighbours do not keep each other alive, and a lookup gives null once
 * a cell is gone. Obstacles, coins, pickups, cars, clouds and decoration stay listed here until
 * one of the Remove methods or Release hands them back. Cell sets hold further cells, of which one
 * type can be picked for insertion; the other sets are released with this cell.
 */
#include "run/stCell.h"

#include "engine/core/Random.h"
#include "player/DailyTaskManager.h"
#include "run/Clouds.h"
#include "run/CoinCircleGenerator.h"
#include "run/GameCoinManager.h"
#include "run/KDBreakableObject.h"
#include "run/KDObstacle.h"
#include "run/TempData.h"
#include "run/scenery/CarSceneryObjectManager.h"

int stCell::idIndex = 0;

stCell::stCell(const engine::Vector3& position, enCellDir direction, enCellType type,
               const std::shared_ptr<stCell>& previous)
    : CellPosition(position), CellDirection(direction), CellType(type) {
    m_Previous = previous;
    id = idIndex++;
    // Six cloud places, each taken at 26 in 100; the draws happen even without a cloud maker
    // so that a run's random sequence does not depend on the scenery.
    for (int place = 0; place < 6; ++place) {
        if (engine::Random::Range(0, 100) > CloudChance) continue;
        if (Clouds* clouds = Clouds::m_Instance.get())
            if (auto cloud = clouds->SpawnCloud(CellPosition, engine::math::Identity(), place))
                m_Clouds.push_back(std::move(cloud));
    }
}

const std::string& stCell::TutorialName() const {
    // A static empty string, because the method returns a reference and needs one that outlives
    // the call.
    static const std::string kNone;
    return TileDefinition && !TutorialStepDone ? TileDefinition->Name : kNone;
}

std::shared_ptr<stCell> stCell::GetNextCell() const {
    switch (CellDirection) {
        case enCellDir::North:
            return NeighbourN.lock();
        case enCellDir::East:
            return NeighbourE.lock();
        case enCellDir::West:
            return NeighbourW.lock();
        case enCellDir::South:
            return NeighbourS.lock();
        default:
            return nullptr;
    }
}

// A cell heading north is entered from the south, so this is GetNextCell with the direction
// reversed.
std::shared_ptr<stCell> stCell::EntryNeighbour() const {
    switch (CellDirection) {
        case enCellDir::North:
            return NeighbourS.lock();
        case enCellDir::South:
            return NeighbourN.lock();
        case enCellDir::East:
            return NeighbourW.lock();
        case enCellDir::West:
            return NeighbourE.lock();
        default:
            return nullptr;
    }
}

std::shared_ptr<stCell> stCell::Previous() {
    // The stored link wins; the neighbour is looked up and remembered only when the link is unset
    // or its cell is gone.
    if (auto p = m_Previous.lock()) return p;
    auto p = EntryNeighbour();
    m_Previous = p;
    return p;
}

void stCell::SetPreviousCell() {
    // A direction numbered above 3 keeps the link it has instead of having it overwritten.
    if (static_cast<int>(CellDirection) > 3) return;
    m_Previous = EntryNeighbour();
}

// A cell counts as a corner when a live neighbour lies to the left or right of its heading, even
// if another lies straight ahead.
bool stCell::IsCorner() const {
    switch (CellDirection) {
        case enCellDir::North:
        case enCellDir::South:
            return !NeighbourE.expired() || !NeighbourW.expired();
        case enCellDir::East:
        case enCellDir::West:
            return !NeighbourN.expired() || !NeighbourS.expired();
        default:
            return false;
    }
}

std::shared_ptr<stCell> stCell::CellSet::AddCellToSet(std::shared_ptr<stCell> cell) {
    if (!m_Cells) m_Cells.emplace();
    m_Cells->push_back(cell);
    return cell;
}

void stCell::CellSet::Release() {
    if (m_Cells)
        for (const auto& cell : *m_Cells)
            if (cell) cell->Release();
    m_Cells.reset();
}

stCell::CellSet& stCell::CreateNewInsertionSet(CellSetType type) {
    if (!CellSets) CellSets.emplace();
    CellSets->push_back(CellSet{});
    CellSets->back().Type = type;
    return CellSets->back();
}

// Gives a copy of the list from the first set of the chosen type, or no value when no type is
// chosen or no set matches.
std::optional<std::vector<std::shared_ptr<stCell>>> stCell::GetInsertionCellSet() const {
    if (m_InsertionCellSetType == CellSetType::NONE || !CellSets) return std::nullopt;
    for (const CellSet& s : *CellSets)
        if (s.Type == m_InsertionCellSetType) return s.Cells();
    return std::nullopt;
}

void stCell::CleanUpCellSets() {
    if (!CellSets) return;
    // Taken off the cell first, so a set that holds this cell does not release it twice.
    auto sets = std::move(*CellSets);
    CellSets.reset();
    // The set picked for insertion is spared: this cell lets go of its handles, but the cells in
    // it are not released.
    for (CellSet& s : sets)
        if (s.Type != m_InsertionCellSetType) s.Release();
}

// ---------------------------------------------------------------- contents

void stCell::SetCellModel(std::shared_ptr<QVManagedGameObject> model) {
    m_CellModel = std::move(model);
    // Breakables points into the model, so it is emptied before the early return; otherwise a null
    // model would leave pointers to the old one.
    Breakables.clear();
    if (!m_CellModel || !m_CellModel->gameObject()) return;
    Breakables = m_CellModel->gameObject()->GetComponentsInChildren<KDBreakableObject>(true);
    // A pooled model may come with pieces moved by earlier use.
    for (KDBreakableObject* b : Breakables) b->ResetPosition();
}

void stCell::OnUpdate() {
    // Going down from the end, an obstacle that leaves the list during its own update does not
    // upset the indices still to come.
    for (size_t i = m_ObstacleList.size(); i-- > 0;) m_ObstacleList[i]->OnUpdate();
    for (size_t i = m_CoinCircles.size(); i-- > 0;) m_CoinCircles[i]->OnUpdate();
}

void stCell::StopSounds() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) m_ObstacleList[i]->StopIdleSounds();
}

void stCell::StopMovement() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) m_ObstacleList[i]->StopMovement();
}

void stCell::Mute(bool mute) {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        if (mute)
            m_ObstacleList[i]->Mute();
        else
            m_ObstacleList[i]->UnMute();
    }
}

void stCell::Pause(bool paused) {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        if (paused)
            m_ObstacleList[i]->Pause();
        else
            m_ObstacleList[i]->UnPause();
    }
}

engine::Transform* stCell::CheckIfCollideWithAnObstacle(const engine::Vector3& pos) {
    // The end of the list is asked first, and the first hit ends the search.
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        if (engine::Transform* t = m_ObstacleList[i]->CheckIfCollides(pos)) return t;
    return nullptr;
}

namespace {
void ReleasePowerUp(PowerUpObject& p) {
    // The manager hears of the letter before its object is released.
    if (p.type == PowerUpType::DailyTaskLetter)
        if (DailyTaskManager* d = DailyTaskManager::Manager.get()) d->KillLetter();
    p.Release();
}
}  // namespace

void stCell::RemoveObstacles() {
    for (size_t i = PowerUps.size(); i-- > 0;) {
        ReleasePowerUp(*PowerUps[i]);
        PowerUps.erase(PowerUps.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (CarManager) {
        CarManager->Release();
        CarManager = nullptr;
    }
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        m_ObstacleList[i]->Release();
        m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = m_CoinCircles.size(); i-- > 0;) {
        m_CoinCircles[i]->Release();
        m_CoinCircles[i].reset();
        m_CoinCircles.erase(m_CoinCircles.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = m_Coins.size(); i-- > 0;) {
        GameCoinManager::RecycleCoin(m_Coins[i], CoinDestroyReason::RECYCLING_TILE);
        m_Coins.erase(m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void stCell::RemoveObstaclesIfNear() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        // Only the distance along z counts: with the runner at z 100, obstacles strictly between
        // 40 and 160 go, whatever their x.
        if (std::abs(m_ObstacleList[i]->WorldPosition().z - TempData::PlayerPosition.z) >= 60.0f) continue;
        m_ObstacleList[i]->Release();
        m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void stCell::RemoveObstaclesIfPastRainbow(const engine::Vector3& rainbowLocation) {
    const float z = rainbowLocation.z;
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        // Strictly beyond only; an obstacle exactly at the rainbow's z stays.
        if (!(m_ObstacleList[i]->WorldPosition().z > z)) continue;
        m_ObstacleList[i]->Release();
        m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = m_Coins.size(); i-- > 0;) {
        if (!(m_Coins[i]->Position.z > z)) continue;
        if (GameCoinManager* m = GameCoinManager::GetInstance()) m->DestroyCoin(m_Coins[i]);
        // The entry goes even when there is no coin manager to tell.
        m_Coins.erase(m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = PowerUps.size(); i-- > 0;) {
        PowerUpObject& p = *PowerUps[i];
        // A pickup without a mesh or transform has no position to compare and stays listed.
        if (!p.mesh || !p.mesh->transform() || !(p.mesh->transform()->position().z > z)) continue;
        ReleasePowerUp(p);
        PowerUps.erase(PowerUps.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Empties lists and handles as it goes, so a second call recycles nothing twice. The cell sets go
// first, and releasing them runs this same method on their cells.
void stCell::Release() {
    CleanUpCellSets();
    RemoveObstacles();
    for (size_t i = m_deco.size(); i-- > 0;) {
        PoolingManager::Recycle(m_deco[i]);
        m_deco.erase(m_deco.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = m_Clouds.size(); i-- > 0;) {
        PoolingManager::Recycle(m_Clouds[i]);
        m_Clouds.erase(m_Clouds.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The model may serve another cell from now on, so the handle goes too.
    if (m_CellModel) PoolingManager::Recycle(m_CellModel);
    m_CellModel.reset();
    Breakables.clear();
    m_HasInitialized = false;
    m_HasInitializedObstacles = false;
}
