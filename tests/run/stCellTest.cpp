/*
 * Builds run cells by hand, links them through their four neighbour pointers, and checks how a
 * cell finds the next and previous one, counts ids, manages its cell sets and makes its clouds.
 * The tests own the cells through shared_ptr while the neighbour links are weak_ptr, so a cell
 * stays reachable only as long as a local variable or a container holds it. The id counter and the
 * random numbers are shared by all cells, so how many cells a test makes, and in what order, is
 * part of what it checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/Clouds.h"
#include "run/PoolingManager.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

namespace {

std::shared_ptr<stCell> Cell(enCellDir dir, const std::shared_ptr<stCell>& previous = nullptr) {
    return std::make_shared<stCell>(engine::Vector3(0.0f), dir, enCellType::Run, previous);
}

TEST(stCellTest, NextAndPreviousFollowTheDirection) {
    struct Case {
        enCellDir dir;
        // Pointers to data members let one loop body write a different neighbour field for each
        // row: for North, ahead is NeighbourN and behind is NeighbourS.
        std::weak_ptr<stCell> stCell::*ahead;
        std::weak_ptr<stCell> stCell::*behind;
    };
    const Case cases[] = {
        {enCellDir::North, &stCell::NeighbourN, &stCell::NeighbourS},
        {enCellDir::South, &stCell::NeighbourS, &stCell::NeighbourN},
        {enCellDir::East, &stCell::NeighbourE, &stCell::NeighbourW},
        {enCellDir::West, &stCell::NeighbourW, &stCell::NeighbourE},
    };
    for (const Case& c : cases) {
        auto cell = Cell(c.dir);
        auto next = Cell(c.dir);
        auto prev = Cell(c.dir);
        (*cell).*c.ahead = next;
        (*cell).*c.behind = prev;
        EXPECT_EQ(cell->GetNextCell(), next);
        EXPECT_EQ(cell->Previous(), prev) << "no stored previous: the entry neighbour";
    }
    // These directions name no single way out, so the linked north neighbour must not be taken for
    // the next or the previous cell.
    for (enCellDir d : {enCellDir::NorthSouth, enCellDir::EastWest, enCellDir::None}) {
        auto cell = Cell(d);
        cell->NeighbourN = Cell(d);
        EXPECT_EQ(cell->GetNextCell(), nullptr);
        EXPECT_EQ(cell->Previous(), nullptr);
    }
}

TEST(stCellTest, StartCellHasNoPreviousAndIdsCount) {
    // Only reads the coming id: if it is 7, start takes 7 and second takes 8, which is first + 1.
    int first = stCell::NextId();
    auto start = Cell(enCellDir::North);
    EXPECT_EQ(start->Previous(), nullptr);
    // Asked twice on purpose, as the first lookup must not change the answer of the second.
    EXPECT_EQ(start->Previous(), nullptr);
    auto second = Cell(enCellDir::North, start);
    EXPECT_EQ(second->Previous(), start);
    EXPECT_EQ(second->id, first + 1);
    EXPECT_EQ(start->DeathReason, "UnknownCause");
}

TEST(stCellTest, ALetGoCellIsFreedWhileItsNeighbourStaysReadable) {
    auto behind = Cell(enCellDir::North);
    auto runner = Cell(enCellDir::North, behind);
    behind->NeighbourN = runner;
    runner->NeighbourS = behind;
    std::weak_ptr<stCell> watch = behind;
    behind.reset();  // the chain drops it
    EXPECT_TRUE(watch.expired()) << "links must not keep passed cells alive";
    // The stored previous and the south link both pointed at the freed cell, so each lookup has to
    // give null and not a dangling pointer.
    EXPECT_EQ(runner->Previous(), nullptr);
    EXPECT_EQ(runner->NeighbourS.lock(), nullptr);
}

TEST(stCellTest, CornersAndCellSets) {
    auto c = Cell(enCellDir::North);
    EXPECT_FALSE(c->IsCorner());
    auto side = Cell(enCellDir::East);
    c->NeighbourE = side;
    EXPECT_TRUE(c->IsCorner());

    EXPECT_FALSE(c->GetInsertionCellSet().has_value()) << "NONE gives none";
    auto& left = c->CreateNewInsertionSet(stCell::CellSetType::JUNCTION_LEFT);
    // A new set has no list at all, which differs from an empty list; the first added cell creates
    // it.
    EXPECT_FALSE(left.Cells().has_value());
    left.AddCellToSet(side);
    c->SetInsertionCellSetType(stCell::CellSetType::JUNCTION_LEFT);
    ASSERT_TRUE(c->GetInsertionCellSet().has_value());
    EXPECT_EQ(c->GetInsertionCellSet()->size(), 1u);
    c->SetInsertionCellSetType(stCell::CellSetType::JUNCTION_RIGHT);
    EXPECT_FALSE(c->GetInsertionCellSet().has_value()) << "no set of that type";
    // Releasing the cell releases the cells of its other sets, in order.
    side->m_deco.push_back(std::make_shared<QVManagedGameObject>(engine::SceneObject::Create("Deco")));
    c->CreateNewInsertionSet(stCell::CellSetType::JUNCTION_LEFT).AddCellToSet(side);
    auto& right = c->CreateNewInsertionSet(stCell::CellSetType::JUNCTION_RIGHT);
    auto a = Cell(enCellDir::North), b = Cell(enCellDir::North);
    for (auto& cell : {a, b}) {
        cell->m_deco.push_back(std::make_shared<QVManagedGameObject>(engine::SceneObject::Create("Deco")));
        right.AddCellToSet(cell);
    }
    // Release on c meets c again through this set, so it has to end there and not call itself
    // without end.
    right.AddCellToSet(c);  // a set that holds its own cell
    c->SetInsertionCellSetType(stCell::CellSetType::JUNCTION_LEFT);
    c->Release();
    EXPECT_FALSE(c->CellSets.has_value());
    EXPECT_TRUE(a->m_deco.empty());
    EXPECT_TRUE(b->m_deco.empty());
    EXPECT_EQ(side->m_deco.size(), 1u) << "the insertion set is left to the chain";
}

TEST(stCellTest, CloudsAverageOneAndAHalfPerCell) {
    auto* clouds = engine::SceneObject::Create("Clouds")->AddComponent<Clouds>();
    engine::SceneObject::Create("Pools")->AddComponent<PoolingManager>();
    clouds->CloudObjects.emplace_back(engine::SceneObject::CreateTemplate("Cloud"));
    // Six draws for six tries: 25, 0 and 25 pass, while 26, 99 and 100 fail, which leaves three
    // clouds.
    engine::Random::ScriptInts({25, 26, 0, 99, 100, 25});
    EXPECT_EQ(Cell(enCellDir::North)->m_Clouds.size(), 3u) << "25 or less makes a cloud";
    size_t total = 0;
    const int cells = 4000;
    std::vector<std::shared_ptr<stCell>> keep;
    for (int i = 0; i < cells; ++i) {
        auto c = Cell(enCellDir::North);
        total += c->m_Clouds.size();
        for (auto& cl : c->m_Clouds) PoolingManager::Recycle(cl);
    }
    // Six tries at about 0.26 give 1.56 on average. Over 4000 cells the standard error is near
    // 0.017, so a margin of 0.06 rarely fails by chance.
    EXPECT_NEAR(static_cast<double>(total) / cells, 1.56, 0.06);
}

}  // namespace
