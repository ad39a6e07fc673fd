#pragma once
// One obstacle on a tile: everything the run reads of it, plus its own coin rows and a
// scale that only the editor uses.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/RECoinSetData.h"
#include "engine/maths/Maths.h"
#include "run/level/QVTile.h"

class REObstacleData {
public:
    using Animation = KDObstacleDefinition::AnimationType;
    using Hit = KDObstacleDefinition::HitSound;
    using Idle = KDObstacleDefinition::IdleSound;

    REObstacleData() = default;
    // A copy of every value; the coin rows are not copied.
    REObstacleData(const REObstacleData& other);
    REObstacleData& operator=(const REObstacleData&) = delete;
    // Read from one "Obstacles" object. A missing or unknown "type", no position node, or a
    // node or coin row "Position" that is not three numbers, throws std::runtime_error.
    explicit REObstacleData(const nlohmann::json& node);

    KDObstacleType ObsType() const { return m_Type; }
    Hit HitSound() const { return m_HitSound; }
    Idle IdleSound() const { return m_IdleSound; }
    Animation AnimationOverride() const { return m_AnimationOverride; }
    float Scale() const { return m_Scale; }
    float Speed() const { return m_Speed; }
    float RotationSpeed() const { return m_RotationSpeed; }
    float ActivationDistance() const { return m_ActivationDistance; }
    float RotationActivationDistance() const { return m_RotationActivationDistance; }
    const engine::Vector3& StartPosition() const { return m_StartPosition; }
    const engine::Vector3& EndPosition() const { return m_EndPosition; }
    const engine::Vector3& StartRotation() const { return m_StartRotation; }
    const engine::Vector3& EndRotation() const { return m_EndRotation; }
    // The node path's repeat mode, kept as read ("" for a new obstacle: play once).
    const std::string& WrapModeText() const { return m_WrapMode; }

    // Store a different value and return whether they did; values that are not finite are refused.
    bool SetObsType(KDObstacleType t);
    bool SetHitSound(Hit s);
    bool SetIdleSound(Idle s);
    bool SetAnimationOverride(Animation a);
    bool SetScale(float v);
    bool SetSpeed(float v);
    bool SetRotationSpeed(float v);
    bool SetActivationDistance(float v);
    bool SetRotationActivationDistance(float v);
    bool SetStartPosition(const engine::Vector3& p);
    bool SetEndPosition(const engine::Vector3& p);
    bool SetStartRotation(const engine::Vector3& r);
    bool SetEndRotation(const engine::Vector3& r);

    RECoinSetData* CreateNewCoinSet();
    RECoinSetData* DuplicateCoinSet(const RECoinSetData& src);
    // False when the list does not hold the row.
    bool RemoveCoinSet(const RECoinSetData* row);
    const std::vector<std::unique_ptr<RECoinSetData>>& CoinSetData() const { return m_CoinSetData; }

    // Coin texts read from "CoinLocations" of an obstacle without coin rows; written again
    // ahead of the rows' coins so the run keeps them.
    const std::vector<std::string>& KeptCoinLocations() const { return m_KeptCoinLocations; }

    std::string ConstructJSONString() const;

private:
    std::vector<std::unique_ptr<RECoinSetData>> m_CoinSetData;
    std::vector<std::string> m_KeptCoinLocations;
    KDObstacleType m_Type = KDObstacleType::BARRICADE;
    Hit m_HitSound = Hit::DEFAULT;
    Idle m_IdleSound = Idle::DEFAULT;
    float m_Scale = 1.0f;
    float m_Speed = 1.0f;
    float m_RotationSpeed = 1.0f;
    float m_ActivationDistance = 0.0f;
    float m_RotationActivationDistance = 0.0f;
    engine::Vector3 m_StartPosition{0.0f};
    engine::Vector3 m_EndPosition{0.0f};
    engine::Vector3 m_StartRotation{0.0f};
    engine::Vector3 m_EndRotation{0.0f};
    Animation m_AnimationOverride = Animation::HIT_LARGE;
    std::string m_WrapMode;
};

namespace RECoinLocations {
// The "CoinLocations" texts of a record that has no coin rows, as read (empty and
// non-text elements dropped). With rows, the rows explain every coin and nothing is kept.
std::vector<std::string> Kept(const nlohmann::json& node, bool hasRows);
// The array's content: the kept texts, then every row's coins; no empty elements.
std::string Join(const std::vector<std::string>& kept, const std::vector<const RECoinSetData*>& rows);
template <class Ptr>
std::string Join(const std::vector<std::string>& kept, const std::vector<Ptr>& rows) {
    std::vector<const RECoinSetData*> raw;
    raw.reserve(rows.size());
    for (const auto& r : rows) raw.push_back(r.get());
    return Join(kept, raw);
}
}  // namespace RECoinLocations
