#pragma once
// What a tile view holds of its tile's content: one child view per power-up, obstacle, single
// coin, coin row and coin curve of the record, the inspector's "+" buttons, and the record's
// created and removed callbacks that keep the child views in step with it on every view of the tile.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RETileInstance;
class RETileData;
class REBaseInstance;
class REPowerupInstance;
class REObstacleInstance;
class RECoinInstance;
class RECoinSetInstance;
class RECoinCurveInstance;
class REPowerupData;
class REObstacleData;
class RECoinData;
class RECoinSetData;
class RECoinCurveData;

class RETileContent {
public:
    explicit RETileContent(RETileInstance& tile) : m_Tile(tile) {}
    ~RETileContent();
    RETileContent(const RETileContent&) = delete;
    RETileContent& operator=(const RETileContent&) = delete;

    // Owned child views, in the record's list order.
    std::vector<std::shared_ptr<REPowerupInstance>> EditorPowerups;
    std::vector<std::shared_ptr<REObstacleInstance>> EditorObstacles;
    std::vector<std::shared_ptr<RECoinInstance>> EditorCoins;
    std::vector<std::shared_ptr<RECoinSetInstance>> EditorCoinSets;
    std::vector<std::shared_ptr<RECoinCurveInstance>> EditorCoinCurves;
    // The next child made by a created callback is selected (with the left Shift held).
    bool m_SelectNextCreatedObject = false;

    // One child view per child record: single coins, obstacles, power-ups, coin rows, coin curves.
    void Build();
    // Places every child under the tile's model, each at its record's position.
    void PlaceAll();
    void RemoveAllFromScene();
    // The rows of every child: power-ups, obstacles, single coins, coin rows, coin curves.
    void DrawExpanded(int level);
    // "+ Powerup", "+ Obstacle", "+ Coin Set" and "+ Coin Curve".
    void DrawButtons();
    int PolyCount() const;
    // The inspector's table: "Coins", each obstacle's kind, "Powerups", in first-added order.
    void AddPolyCounts(std::vector<std::pair<std::string, int>>& table) const;

    // The record's callbacks.
    void OnPowerupCreated(const std::shared_ptr<REPowerupData>& d);
    void OnPowerupRemoved(const REPowerupData* d);
    void OnObstacleCreated(const std::shared_ptr<REObstacleData>& d);
    void OnObstacleRemoved(const REObstacleData* d);
    void OnCoinCreated(const std::shared_ptr<RECoinData>& d);
    void OnCoinRemoved(const RECoinData* d);
    void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& d);
    void OnCoinSetRemoved(const RECoinSetData* d);
    void OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>& d);
    void OnCoinCurveRemoved(const RECoinCurveData* d);

    // Removal and duplicate requests of the child views. Removing is queued; duplicating makes the
    // record append a copy, whose view every view of the tile then builds.
    void RemoveFromTile(REBaseInstance* child);
    void RemoveChild(REBaseInstance* obj) { RemoveFromTile(obj); }
    void Duplicate(const REPowerupData& d);
    void Duplicate(const REObstacleData& d);
    void Duplicate(const RECoinData& d);
    void Duplicate(const RECoinSetData& d);
    void Duplicate(const RECoinCurveData& d);

    // The record's child operations, each telling every view of the tile.
    static void CreateNewPowerup(RETileData& tile);
    static void CreateNewObstacle(RETileData& tile);
    static void CreateNewCoin(RETileData& tile);
    static void CreateNewCoinSet(RETileData& tile);
    static void CreateNewCoinCurve(RETileData& tile);

private:
    void SelectChildObject(REBaseInstance& child);
    template <class View>
    void Created(std::vector<std::shared_ptr<View>>& list, std::shared_ptr<View> view);

    RETileInstance& m_Tile;
};
