/*
 * Turns a tiles document into shared QVTile records and adds them to the registered loader's
 * table, which the segment reader later uses to resolve names. Records are gathered and checked in
 * a local vector first, so the table changes only after the whole document has passed. Successive
 * documents add to the same table. The name converters below share FromName.
 */
#include "run/level/QVTileLoader.h"

#include "run/level/LevelDataReader.h"
#include "run/level/LevelDocument.h"

using LevelData::DocumentName;

engine::Ref<QVTileLoader> QVTileLoader::m_Instance;

namespace {
const char* const kTestEntry = "tempeditorfile_tiles.json";

// E can't be deduced from the argument, so callers name it; the message carries no record or key.
template <class E>
E FromName(const std::string& name) {
    if (auto v = EnumFromName<E>(name)) return *v;
    throw LevelDataError("unknown name \"" + name + "\"");
}
}  // namespace

void QVTileLoader::Awake() {
    m_Instance = this;
}

// Clears the registration only if it is still this loader's, so a newer one survives.
void QVTileLoader::OnDestroy() {
    if (m_Instance.get() == this) m_Instance.reset();
}

void QVTileLoader::Load(const std::string& filename) {
    if (QVTileLoader* loader = m_Instance.get()) loader->LoadNonStatic(filename);
}

// The pointer leads into the loader itself, so it must not be kept beyond the loader's life.
const QVTileLoader::TileTable* QVTileLoader::tileList() {
    QVTileLoader* loader = m_Instance.get();
    return loader ? &loader->dict : nullptr;
}

void QVTileLoader::LoadNonStatic(const std::string& filename) {
    std::vector<std::shared_ptr<QVTile>> tiles;
    // Missing documents, bad records and names already in the table all end in the one catch,
    // which adds the reader and document name.
    try {
        tiles = LevelData::ReadTiles(LevelData::DocumentText(filename, kTestEntry));
        // The table is never cleared: a name it already holds refuses the whole document.
        for (size_t i = 0; i < tiles.size(); ++i)
            if (dict.count(tiles[i]->Name))
                throw LevelDataError("record " + std::to_string(i) + ", key \"Name\": tile \"" +
                                         tiles[i]->Name + "\" is already loaded",
                                     static_cast<int>(i), "Name");
    } catch (const LevelDataError& e) {
        throw LevelData::InDocument(e, "QVTileLoader", DocumentName(filename, kTestEntry));
    }
    // The key is a copy of the name, so emptying a shared tile's Name later does not disturb the
    // lookup. Moving the pointer leaves the record where it is, so t->Name stays valid during the
    // call.
    for (auto& t : tiles) dict.emplace(t->Name, std::move(t));
}

enCellType QVTileLoader::GetTileTypeFromName(const std::string& name) {
    return FromName<enCellType>(name);
}
KDObstacleType QVTileLoader::GetObstacleTypeFromName(const std::string& name) {
    return FromName<KDObstacleType>(name);
}
PowerUpType QVTileLoader::GetPowerupTypeFromName(const std::string& name) {
    return FromName<PowerUpType>(name);
}
CoinCurveGenerator::JumpType QVTileLoader::GetJumpTypeFromName(const std::string& name) {
    return FromName<CoinCurveGenerator::JumpType>(name);
}
KDObstacleDefinition::AnimationType QVTileLoader::GetObstacleAnimationTypeFromName(const std::string& name) {
    return FromName<KDObstacleDefinition::AnimationType>(name);
}
KDObstacleDefinition::HitSound QVTileLoader::GetObstacleHitSoundFromName(const std::string& name) {
    return FromName<KDObstacleDefinition::HitSound>(name);
}
KDObstacleDefinition::IdleSound QVTileLoader::GetObstacleIdleSoundFromName(const std::string& name) {
    return FromName<KDObstacleDefinition::IdleSound>(name);
}
// Only this converter accepts empty text; "Clamp" also ends up as Once, since the two share a
// value.
WrapMode QVTileLoader::GetWrapModeFromName(const std::string& name) {
    return name.empty() ? WrapMode::Once : FromName<WrapMode>(name);
}
engine::Vector3 QVTileLoader::GetVectorFromString(const std::string& text) {
    return LevelData::ParseVector(text);
}
