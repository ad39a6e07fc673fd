#pragma once
// A coin arc over a jump. The run keeps only its parameters and builds the arc at the
// speed of the moment; the editor previews it for a chosen current speed.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "run/CoinCurveGenerator.h"

class RECoinCurveData {
public:
    using JumpTypes = CoinCurveGenerator::JumpType;

    RECoinCurveData() = default;
    RECoinCurveData(const RECoinCurveData&) = default;
    // Read from one "CoinCurveData" object; a present "Position" that is not three numbers
    // throws. Missing coin counts take the run's 6 and 12.
    explicit RECoinCurveData(const nlohmann::json& node);

    const engine::Vector3& Position() const { return m_Position; }
    float CurrentSpeed() const { return m_CurrentSpeed; }
    int MinCoins() const { return m_MinCoins; }
    int MaxCoins() const { return m_MaxCoins; }
    bool FromCenter() const { return m_FromCenter; }
    JumpTypes JumpType() const { return m_JumpType; }

    // Store a different value and return whether they did; values that are not finite are refused.
    bool SetPosition(const engine::Vector3& p);
    bool SetCurrentSpeed(float speed);
    bool SetMinCoins(int n);
    bool SetMaxCoins(int n);
    bool SetFromCenter(bool fromCenter);
    bool SetJumpType(JumpTypes t);

    // The preview coins at the current speed. A count of one places that coin at the
    // arc's start; a count below one gives none.
    std::vector<engine::Vector3> CoinPositions() const;

    // Every value quoted: {"Position":"0.00,0.50,0.00","CurrentSpeed":"0.3","MinCoins":"6",...}
    std::string ConstructJSONString() const;

private:
    engine::Vector3 m_Position{0.0f, 0.5f, 0.0f};
    float m_CurrentSpeed = 0.3f;
    int m_MinCoins = 6;
    int m_MaxCoins = 12;
    bool m_FromCenter = false;
    JumpTypes m_JumpType = JumpTypes::STANDARD;
};
