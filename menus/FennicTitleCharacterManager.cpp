/*
 * Builds the title model catalogue on first need and hands out its records by cat position.
 * Clearing unloads the models but keeps the records, so the list is not built again.
 */
#include "menus/FennicTitleCharacterManager.h"

#include "engine/core/Log.h"

void FennicTitleCharacterManager::Initialize() {
    // A filled list doubles as the built mark, which lets GetCharacter call this every time.
    if (!m_CharacterAssetData.empty()) return;
    m_CharacterAssetData = ZibCharaceBikeManager::MakeCatalogue(ZibBikeCharacterPrefabPaths::Titles);
}

ZibCharacterAssetData* FennicTitleCharacterManager::GetCharacter(int pos, int costume) {
    Initialize();
    if (pos < 0 || pos >= static_cast<int>(m_CharacterAssetData.size())) return nullptr;
    auto& costumes = m_CharacterAssetData[static_cast<size_t>(pos)];
    if (costumes.empty()) return nullptr;
    // Negative numbers land here too, so the index below is always 0.
    if (costume != 0) {
        engine::Log::Warning("FennicTitleCharacterManager: cat " + std::to_string(pos) + " has no costume " +
                             std::to_string(costume) + "; showing costume 0");
        costume = 0;
    }
    return &costumes[static_cast<size_t>(costume)];
}

void FennicTitleCharacterManager::ClearCharacters() {
    for (auto& costumes : m_CharacterAssetData)
        for (auto& record : costumes) record.Unload();
}
