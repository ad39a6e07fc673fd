#pragma once
// The catalogue of the twelve title-screen cat models, loaded from the resources one at
// a time: the title menu and the character select's preview take their models from it.
#include "engine/core/Behaviour.h"
#include "run/ZibCharaceBikeManager.h"

class FennicTitleCharacterManager : public engine::Behaviour {
public:
    static constexpr int NumberOfCharacters = 12;

    void Awake() override { Initialize(); }

    // Builds the list once ("Characters/TitleAnims/Cat1Title" .. "Cat12Title"); later calls keep it.
    void Initialize();
    // The record of a cat; none for a position outside 0 .. 11. Each cat has one costume:
    // any other costume number gives costume 0.
    ZibCharacterAssetData* GetCharacter(int pos, int costume);
    // Every record drops its loaded model, so only the next one loaded stays resident.
    void ClearCharacters();
    void DestroyAll() { ClearCharacters(); }

private:
    ZibCharacterCatalogue m_CharacterAssetData;
};
