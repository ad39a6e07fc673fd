#pragma once
// The catalogue of the twelve cat models, loaded by path only when needed and
// at most one at a time: a cat that is not loaded yet drops every loaded one first.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Model.h"

// The cat positions.
struct ZibCharacterBikeIds {
    static constexpr int CHARACTER_ONE = 0, CHARACTER_TWO = 1, CHARACTER_THREE = 2, CHARACTER_FOUR = 3,
                         CHARACTER_FIVE = 4, CHARACTER_SIX = 5, CHARACTER_SEVEN = 6, CHARACTER_EIGHT = 7,
                         CHARACTER_NINE = 8, CHARACTER_TEN = 9, CHARACTER_ELEVEN = 10, CHARACTER_TWELVE = 11;
};

// The resource paths of the cat models and of their title-screen animations.
struct ZibBikeCharacterPrefabPaths {
    static constexpr const char* CHAR_ONE = "Characters/Cat1";
    static constexpr const char* CHAR_TWO = "Characters/Cat2";
    static constexpr const char* CHAR_THREE = "Characters/Cat3";
    static constexpr const char* CHAR_FOUR = "Characters/Cat4";
    static constexpr const char* CHAR_FIVE = "Characters/Cat5";
    static constexpr const char* CHAR_SIX = "Characters/Cat6";
    static constexpr const char* CHAR_SEVEN = "Characters/Cat7";
    static constexpr const char* CHAR_EIGHT = "Characters/Cat8";
    static constexpr const char* CHAR_NINE = "Characters/Cat9";
    static constexpr const char* CHAR_TEN = "Characters/Cat10";
    static constexpr const char* CHAR_ELEVEN = "Characters/Cat11";
    static constexpr const char* CHAR_TWELVE = "Characters/Cat12";
    static constexpr const char* CHAR_ONE_TITLE = "Characters/TitleAnims/Cat1Title";
    static constexpr const char* CHAR_TWO_TITLE = "Characters/TitleAnims/Cat2Title";
    static constexpr const char* CHAR_THREE_TITLE = "Characters/TitleAnims/Cat3Title";
    static constexpr const char* CHAR_FOUR_TITLE = "Characters/TitleAnims/Cat4Title";
    static constexpr const char* CHAR_FIVE_TITLE = "Characters/TitleAnims/Cat5Title";
    static constexpr const char* CHAR_SIX_TITLE = "Characters/TitleAnims/Cat6Title";
    static constexpr const char* CHAR_SEVEN_TITLE = "Characters/TitleAnims/Cat7Title";
    static constexpr const char* CHAR_EIGHT_TITLE = "Characters/TitleAnims/Cat8Title";
    static constexpr const char* CHAR_NINE_TITLE = "Characters/TitleAnims/Cat9Title";
    static constexpr const char* CHAR_TEN_TITLE = "Characters/TitleAnims/Cat10Title";
    static constexpr const char* CHAR_ELEVEN_TITLE = "Characters/TitleAnims/Cat11Title";
    static constexpr const char* CHAR_TWELVE_TITLE = "Characters/TitleAnims/Cat12Title";

    static constexpr std::array<const char*, 12> Models{CHAR_ONE,  CHAR_TWO, CHAR_THREE,  CHAR_FOUR,
                                                        CHAR_FIVE, CHAR_SIX, CHAR_SEVEN,  CHAR_EIGHT,
                                                        CHAR_NINE, CHAR_TEN, CHAR_ELEVEN, CHAR_TWELVE};
    static constexpr std::array<const char*, 12> Titles{
        CHAR_ONE_TITLE,  CHAR_TWO_TITLE, CHAR_THREE_TITLE,  CHAR_FOUR_TITLE,
        CHAR_FIVE_TITLE, CHAR_SIX_TITLE, CHAR_SEVEN_TITLE,  CHAR_EIGHT_TITLE,
        CHAR_NINE_TITLE, CHAR_TEN_TITLE, CHAR_ELEVEN_TITLE, CHAR_TWELVE_TITLE};
};

// One model template by resource path, loaded on demand.
class ZibCharacterAssetData {
public:
    explicit ZibCharacterAssetData(std::string path) : Path(std::move(path)) {}

    std::string Path;

    // The loaded template; none, with an error line, while not loaded.
    engine::SceneObject* ObjectData() const;
    bool IsLoaded() const { return model_ != nullptr; }
    // A missing resource, or one that is not a model, leaves the record unloaded (logged).
    void Load();
    void Unload() { model_.reset(); }

private:
    std::shared_ptr<engine::ModelAsset> model_;
};

// Positions, each with its costumes (only costume 0 exists).
using ZibCharacterCatalogue = std::vector<std::vector<ZibCharacterAssetData>>;

class ZibCharaceBikeManager : public engine::Behaviour {
public:
    void Awake() override { Initialize(); }

    // Builds the catalogue once; later calls keep it.
    void Initialize();
    // The record of a position and costume; none outside the catalogue.
    ZibCharacterAssetData* GetCharacter(int pos, int costume);
    // Every record drops its template.
    void ClearCharacters();
    void DestroyAll() { ClearCharacters(); }

    // The template of a cat, loaded alone when it was not loaded yet. A position
    // or costume outside the catalogue (saved values can be anything) means the
    // first cat; none when the model is missing, so nothing is instantiated.
    engine::SceneObject* LoadCharacter(int pos, int costume);
    // A copy of that template in the scene, or none.
    engine::Ref<engine::SceneObject> InstantiateCharacter(int pos, int costume,
                                                          engine::Transform* parent = nullptr);

    // One record per path, costume 0 only (the title screen builds its own over the title paths).
    static ZibCharacterCatalogue MakeCatalogue(const std::array<const char*, 12>& paths);

private:
    ZibCharacterCatalogue m_CharacterAssetData;
};
