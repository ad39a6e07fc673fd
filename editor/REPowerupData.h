#pragma once
// One power-up slot of a tile: which pickup the run may place, where, with what chance,
// and whether the run's global chance applies instead.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/maths/Maths.h"
#include "run/level/LevelEnums.h"

class REPowerupData {
public:
    REPowerupData() = default;
    REPowerupData(const REPowerupData&) = default;
    // Read from one "Powerups" object; never fails. Each key is read on its own, and a
    // missing key takes the value the run gives it (chance 100, the global chance used).
    explicit REPowerupData(const nlohmann::json& node);

    PowerUpType PowType() const { return m_Type; }
    float SpawnChance() const { return m_SpawnChance; }
    const engine::Vector3& Position() const { return m_Position; }
    bool UseGlobalChance() const { return m_UseGlobalChance; }

    // Store a different value and return whether they did; values that are not finite are refused.
    bool SetPowType(PowerUpType t);
    bool SetSpawnChance(float chance);
    bool SetPosition(const engine::Vector3& p);
    bool SetUseGlobalChance(bool use);

    // {"type":"Magnet","chance":"50","location":"1.50,1.00,20.00","UseGlobalChance":"False"}
    std::string ConstructJSONString() const;

private:
    PowerUpType m_Type = PowerUpType::Invincibility;
    float m_SpawnChance = 0.0f;
    engine::Vector3 m_Position{0.0f};
    bool m_UseGlobalChance = false;
};
