/*
 * Lays coins along an arc that runs in the +z direction. The jump kind sets height, length and how
 * much of each end stays bare, while the run speed sets the number of coins. Each coin is spawned
 * by the manager, added to the cell's list and marked as coming from a curve.
 */
#include "run/CoinCurveGenerator.h"

#include <array>

#include "foundation/utility/QVUtility.h"
#include "run/GameCoinManager.h"
#include "run/GameConstants.h"
#include "run/TempData.h"
#include "run/stCell.h"

float CoinCurveGenerator::curveStartOffset = 0.0f;
float CoinCurveGenerator::curveEndOffset = 0.0f;

int CoinCurveGenerator::CoinCount(int minCoins, int maxCoins, float boostMult) {
    // At speed 0.4 and boost 1 the factor is 0.5, so limits of 5 and 14 give 5 + 4 = 9 coins, the
    // half being cut off. Ratios below 0.275 make the factor negative and go under minCoins;
    // boostMult must not be zero.
    float factor = (TempData::PlayerRunSpeed / boostMult - 0.3f) * 4.0f + 0.1f;
    return minCoins + static_cast<int>(factor * static_cast<float>(maxCoins - minCoins));
}

void CoinCurveGenerator::GenerateCurve(engine::Vector3 Position, float length,
                                       const std::shared_ptr<stCell>& cell, GameCoinManager* coinManager,
                                       int minCoins, int maxCoins, JumpType jumpType, bool fromCenter,
                                       float boostMult) {
    if (TempData::CoinSprintEnabled) return;
    float h = GameConstants::CoinCurveHeightJump;
    float offset = 0.0f;
    switch (jumpType) {
        case JumpType::SPRING:
            offset = 0.2f;
            h = GameConstants::CoinCurveHeightSpring;
            length *= GameConstants::CoinCurveLengthSpring;
            break;
        case JumpType::RAMP:
            offset = 0.1f;
            h = GameConstants::CoinCurveHeightRamp;
            length *= GameConstants::CoinCurveLengthRamp;
            break;
        case JumpType::STANDARD:
            break;
    }
    curveStartOffset = curveEndOffset = offset;
    // Must follow the switch, since it needs the length already scaled for the jump kind to centre
    // the arc.
    if (fromCenter) Position -= engine::Vector3(0.0f, 0.0f, length * 0.5f);
    int n = CoinCount(minCoins, maxCoins, boostMult);

    engine::Vector3 p3 = Position + engine::Vector3(0.0f, 0.0f, length);
    // The inner two points are handles that the arc does not reach: a cubic Bezier peaks at about
    // 0.75 h above its ends.
    std::array<engine::Vector3, 4> points{
        Position,
        engine::math::LerpUnclamped(Position, p3, 0.33f) + engine::Vector3(0.0f, h, 0.0f),
        engine::math::LerpUnclamped(Position, p3, 0.66f) + engine::Vector3(0.0f, h, 0.0f),
        p3,
    };
    if (n <= 0 || !coinManager || !cell) return;
    float span = 1.0f - (curveStartOffset + curveEndOffset);
    // With four coins and an offset of 0.2, t takes the values 0.2, 0.4, 0.6 and 0.8. The single
    // coin needs its own case because n - 1 would be zero.
    for (int i = 0; i < n; ++i) {
        // A single coin goes to the middle of the arc.
        float t = n == 1 ? curveStartOffset + span * 0.5f
                         : span / static_cast<float>(n - 1) * static_cast<float>(i) + curveStartOffset;
        Coin* c = coinManager->SpawnCoin(QVUtility::Bezier(points, t));
        cell->m_Coins.push_back(c);
        c->FromCurve = true;
    }
}
