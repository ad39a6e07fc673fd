/*
 * Finds, loads and clones cat models from a catalogue indexed by position and costume.
 * InstantiateCharacter goes through LoadCharacter, which looks up the record, drops the other
 * templates when this one is not loaded yet, loads it and returns its template. Initialize has to
 * build the catalogue first; until then each request ends in null.
 */
#include "run/ZibCharaceBikeManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

engine::SceneObject* ZibCharacterAssetData::ObjectData() const {
    if (!model_) {
        engine::Log::Error(" Returning a GameObject that hasn't yet been loaded! [" + Path + "]");
        return nullptr;
    }
    return model_->templateObject();
}

void ZibCharacterAssetData::Load() {
    model_ = engine::Resources::Load<engine::ModelAsset>(Path);
    // A model without a template counts as a failed load: the reset keeps IsLoaded true only for
    // records whose template was there at load time.
    if (!model_ || !model_->templateObject()) {
        model_.reset();
        engine::Log::Error(" Issue loading GameObject from path: " + Path);
    }
}

ZibCharacterCatalogue ZibCharaceBikeManager::MakeCatalogue(const std::array<const char*, 12>& paths) {
    ZibCharacterCatalogue catalogue;
    catalogue.reserve(paths.size());
    for (const char* path : paths) catalogue.push_back({ZibCharacterAssetData(path)});
    return catalogue;
}

void ZibCharaceBikeManager::Initialize() {
    // Rebuilding would destroy the records that GetCharacter's pointers refer to.
    if (!m_CharacterAssetData.empty()) return;
    m_CharacterAssetData = MakeCatalogue(ZibBikeCharacterPrefabPaths::Models);
}

ZibCharacterAssetData* ZibCharaceBikeManager::GetCharacter(int pos, int costume) {
    if (pos < 0 || pos >= static_cast<int>(m_CharacterAssetData.size())) return nullptr;
    auto& costumes = m_CharacterAssetData[static_cast<size_t>(pos)];
    if (costume < 0 || costume >= static_cast<int>(costumes.size())) return nullptr;
    return &costumes[static_cast<size_t>(costume)];
}

void ZibCharaceBikeManager::ClearCharacters() {
    for (auto& costumes : m_CharacterAssetData)
        for (auto& record : costumes) record.Unload();
}

engine::SceneObject* ZibCharaceBikeManager::LoadCharacter(int pos, int costume) {
    ZibCharacterAssetData* record = GetCharacter(pos, costume);
    if (!record) {
        engine::Log::Warning("ZibCharaceBikeManager: no cat at position " + std::to_string(pos) +
                             ", costume " + std::to_string(costume) + "; using the first cat");
        record = GetCharacter(ZibCharacterBikeIds::CHARACTER_ONE, 0);
        // Null here means the catalogue is still empty, since position 0 with costume 0 exists in
        // any built one.
        if (!record) return nullptr;
    }
    if (!record->IsLoaded()) {
        // Dropping comes before loading, so a failed load leaves no cat loaded at all.
        ClearCharacters();
        record->Load();
    }
    return record->ObjectData();
}

engine::Ref<engine::SceneObject> ZibCharaceBikeManager::InstantiateCharacter(int pos, int costume,
                                                                             engine::Transform* parent) {
    engine::SceneObject* model = LoadCharacter(pos, costume);
    if (!model) return nullptr;
    return engine::World::Instantiate(model, parent);
}
