#include "run/GameConstants.h"

#include "run/TempData.h"

const std::vector<enCellType> GameConstants::TutorialCells = {enCellType::Run};

float GameConstants::GlobalPowerupChance() {
    // Compared in double precision with the single-precision threshold, both widened.
    return static_cast<double>(TempData::PlayerRunSpeed) < static_cast<double>(0.64f) ? 95.0f : 75.0f;
}
