#pragma once
// Arcs of ordinary coins over a jump, shaped by the jump kind and counted by the run speed.
#include <memory>

#include "engine/maths/Maths.h"

class GameCoinManager;
class stCell;

class CoinCurveGenerator {
public:
    enum class JumpType { STANDARD = 0, SPRING = 1, RAMP = 2 };

    // Places one arc on the cell (its coins go to the cell's coin list); nothing during a coin sprint.
    static void GenerateCurve(engine::Vector3 Position, float length, const std::shared_ptr<stCell>& cell,
                              GameCoinManager* coinManager, int minCoins, int maxCoins, JumpType jumpType,
                              bool fromCenter, float boostMult);
    // The number of coins an arc gets at the current run speed; not clamped to [minCoins, maxCoins].
    static int CoinCount(int minCoins, int maxCoins, float boostMult);

private:
    static float curveStartOffset;
    static float curveEndOffset;
};
