#pragma once
// The tile model catalogue: one record per model path, grouped into the five
// area sets, loaded when the start cells are built and dropped when a game ends.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "run/CellTypes.h"

namespace engine {
class ModelAsset;
}
class stCell;

class ZibEnvironmentAssetData {
public:
    ZibEnvironmentAssetData(enCellTheme theme, std::string path);

    enCellTheme Theme;
    std::string Path;

    // The loaded template; logs and gives none before Load.
    engine::SceneObject* ObjectData() const;
    void Load();
    void Unload();
    bool IsLoaded() const { return m_Model != nullptr; }

private:
    std::shared_ptr<engine::ModelAsset> m_Model;
};

class ZibEnvironmentManager {
public:
    static ZibEnvironmentManager& Instance();

    void Initialise();
    void LoadEnvironment(enCellTheme theme);
    void UnloadEnvironment(enCellTheme theme);

    // Every record made, in the order of their making.
    std::vector<ZibEnvironmentAssetData*> AssetData;
    bool m_HasLoadedTheme = false;
    bool m_HasInitialised = false;
    enCellTheme m_CurrentTheme = enCellTheme::NewYork;

    // Back to a fresh catalogue (tests).
    static void Reset();
};

// One area look: its start, straight, crossroad and transition models. Missing
// fields are none.
struct ZibEnvironmentSetData {
    std::unique_ptr<ZibEnvironmentAssetData> StartTile, Straight1, StraightCross, TransitionCity1,
        TransitionCity2, TransitionPark1, TransitionPark2;
    std::array<ZibEnvironmentAssetData*, 1> StraightTiles{};
    std::array<ZibEnvironmentAssetData*, 1> CrossroadTiles{};
};

class ZibEnvironmentSet {
public:
    // Each set's Initialize makes its records in catalogue order.
    struct City1 {
        static ZibEnvironmentSetData Data;
        static void Initialize();
    };
    struct Park1 {
        static ZibEnvironmentSetData Data;
        static void Initialize();
    };
    struct City2 {
        static ZibEnvironmentSetData Data;
        static void Initialize();
    };
    struct Park2 {
        static ZibEnvironmentSetData Data;
        static void Initialize();
    };
    struct Tutorial {
        static ZibEnvironmentSetData Data;
        static void Initialize();
    };
    static std::unique_ptr<ZibEnvironmentAssetData> _Asset(const std::string& path);
};

// Picks the template for a cell by the current area.
class ZibEnvironmentHelper {
public:
    static engine::SceneObject* GetStartTile(const stCell* cell);
    static engine::SceneObject* GetRandomStraightTile(const stCell* cell, bool nextIsStraight);
    static engine::SceneObject* GetRandomCrossroadTile(const stCell* cell, bool nextIsStraight);
    static engine::SceneObject* GetTransition(const stCell* cell, enCellSubTheme newTheme);
};
