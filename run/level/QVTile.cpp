/*
 * Builds the one empty Run tile during static initialisation; the pointer is const, the record is
 * not.
 */
#include "run/level/QVTile.h"

namespace {
std::shared_ptr<QVTile> MakeStraightEmpty() {
    auto t = std::make_shared<QVTile>();
    t->Name = "Straight empty";
    t->Type = enCellType::Run;
    return t;
}
}  // namespace

const std::shared_ptr<QVTile> QVTile::StraightEmpty = MakeStraightEmpty();
