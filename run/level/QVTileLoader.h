#pragma once
// Reads the tiles document into the table of tiles by name.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "run/level/QVTile.h"

class QVTileLoader : public engine::Behaviour {
public:
    using TileTable = std::map<std::string, std::shared_ptr<QVTile>>;

    // The loader of the current scene, or none.
    static engine::Ref<QVTileLoader> m_Instance;

    // Reads the document through the registered loader; nothing without one.
    // Throws LevelDataError; the table is then left as it was.
    static void Load(const std::string& filename);
    // The registered loader's table, or none.
    static const TileTable* tileList();

    void LoadNonStatic(const std::string& filename);
    const TileTable& table() const { return dict; }

    static enCellType GetTileTypeFromName(const std::string& name);
    static KDObstacleType GetObstacleTypeFromName(const std::string& name);
    static PowerUpType GetPowerupTypeFromName(const std::string& name);
    static CoinCurveGenerator::JumpType GetJumpTypeFromName(const std::string& name);
    static KDObstacleDefinition::AnimationType GetObstacleAnimationTypeFromName(const std::string& name);
    static KDObstacleDefinition::HitSound GetObstacleHitSoundFromName(const std::string& name);
    static KDObstacleDefinition::IdleSound GetObstacleIdleSoundFromName(const std::string& name);
    // The empty text gives Once.
    static WrapMode GetWrapModeFromName(const std::string& name);
    static engine::Vector3 GetVectorFromString(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TileTable dict;
};
