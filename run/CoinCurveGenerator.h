#pragma once
// Coin arcs along a jump. Only the arc kinds the level data names are declared so far.

class CoinCurveGenerator {
public:
    enum class JumpType { STANDARD = 0, SPRING = 1, RAMP = 2 };
};
