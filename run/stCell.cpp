#include "run/stCell.h"

#include "engine/core/Random.h"
#include "run/Clouds.h"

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

std::shared_ptr<stCell> stCell::GetNextCell() const {
    switch (CellDirection) {
        case enCellDir::North: return NeighbourN.lock();
        case enCellDir::East: return NeighbourE.lock();
        case enCellDir::West: return NeighbourW.lock();
        case enCellDir::South: return NeighbourS.lock();
        default: return nullptr;
    }
}

std::shared_ptr<stCell> stCell::EntryNeighbour() const {
    switch (CellDirection) {
        case enCellDir::North: return NeighbourS.lock();
        case enCellDir::South: return NeighbourN.lock();
        case enCellDir::East: return NeighbourW.lock();
        case enCellDir::West: return NeighbourE.lock();
        default: return nullptr;
    }
}

std::shared_ptr<stCell> stCell::Previous() {
    if (auto p = m_Previous.lock()) return p;
    auto p = EntryNeighbour();
    m_Previous = p;
    return p;
}

void stCell::SetPreviousCell() {
    if (static_cast<int>(CellDirection) > 3) return;
    m_Previous = EntryNeighbour();
}

bool stCell::IsCorner() const {
    switch (CellDirection) {
        case enCellDir::North:
        case enCellDir::South: return !NeighbourE.expired() || !NeighbourW.expired();
        case enCellDir::East:
        case enCellDir::West: return !NeighbourN.expired() || !NeighbourS.expired();
        default: return false;
    }
}

std::shared_ptr<stCell> stCell::CellSet::AddCellToSet(std::shared_ptr<stCell> cell) {
    if (!m_Cells) m_Cells.emplace();
    m_Cells->push_back(cell);
    return cell;
}

void stCell::CellSet::Release() {
    m_Cells.reset();
}

stCell::CellSet& stCell::CreateNewInsertionSet(CellSetType type) {
    if (!CellSets) CellSets.emplace();
    CellSets->push_back(CellSet{});
    CellSets->back().Type = type;
    return CellSets->back();
}

std::optional<std::vector<std::shared_ptr<stCell>>> stCell::GetInsertionCellSet() const {
    if (m_InsertionCellSetType == CellSetType::NONE || !CellSets) return std::nullopt;
    for (const CellSet& s : *CellSets)
        if (s.Type == m_InsertionCellSetType) return s.Cells();
    return std::nullopt;
}

void stCell::CleanUpCellSets() {
    if (!CellSets) return;
    for (CellSet& s : *CellSets)
        if (s.Type != m_InsertionCellSetType) s.Release();
    CellSets.reset();
}
