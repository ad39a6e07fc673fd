#pragma once
// The track editor's record of one tile: name, cell type and the power-ups, obstacles,
// coin rows, coin curves and single coins placed on it. It writes itself as one object
// of the tiles document (and the record text uploaded for a changed tile) and reads
// itself back from the same object.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/RECoinCurveData.h"
#include "editor/RECoinData.h"
#include "editor/RECoinSetData.h"
#include "editor/REObstacleData.h"
#include "editor/REPowerupData.h"
#include "run/CellTypes.h"

class RETileInstance;

class RETileData {
public:
    // The views of this record, told of every change in list order (not owned).
    std::vector<RETileInstance*> SubscribedTiles;

    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    std::string Name;
    std::string CameraEffect;
    List<REPowerupData> Powerups;
    List<REObstacleData> Obstacles;
    List<RECoinData> CoinData;
    List<RECoinSetData> CoinSetData;
    List<RECoinCurveData> CoinCurveData;

    enCellType Type() const { return m_Type; }
    // A different type is stored and marks the record dirty; the same type does nothing.
    void SetType(enCellType type);
    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool dirty) { m_IsDirty = dirty; }

    // Each appends a new (or copied) child and marks the record dirty.
    RECoinData* CreateNewCoin();
    RECoinData* DuplicateCoin(const RECoinData& src);
    RECoinSetData* CreateNewCoinSet();
    RECoinSetData* DuplicateCoinSet(const RECoinSetData& src);
    RECoinCurveData* CreateNewCoinCurve();
    RECoinCurveData* DuplicateCoinCurve(const RECoinCurveData& src);
    REObstacleData* CreateNewObstacle();
    REObstacleData* DuplicateObstacle(const REObstacleData& src);
    REPowerupData* CreateNewPowerup();
    REPowerupData* DuplicatePowerup(const REPowerupData& src);
    // Each removes the child when the list holds it (returning whether it did) and marks
    // the record dirty in every case.
    bool RemoveCoin(const RECoinData* child);
    bool RemoveCoinSet(const RECoinSetData* child);
    bool RemoveCoinCurve(const RECoinCurveData* child);
    bool RemoveObstacle(const REObstacleData* child);
    bool RemovePowerup(const REPowerupData* child);

    // Coin texts read from a tile without coin rows; written again ahead of the rows' coins.
    std::vector<std::string> KeptCoinLocations;

    // The record as one JSON object, no white space. Single coins are not written.
    std::string ConstructJSONString() const;
    // Reads one tile object. An obstacle that cannot be read is logged and left out; a coin
    // row or curve whose "Position" is not three numbers throws std::runtime_error.
    // The record returned is clean.
    static std::unique_ptr<RETileData> CreateFromJSONNode(const nlohmann::json& node);
    // Reads one tile record's text; throws std::runtime_error when it is not a JSON object.
    static std::unique_ptr<RETileData> CreateFromJSONText(const std::string& text);
    // dest takes source's type (as by SetType), camera effect and child records (the same
    // records, shared); it keeps its name.
    static void Copy(const RETileData& source, RETileData& dest);

private:
    enCellType m_Type = enCellType::StartTile;
    bool m_IsDirty = true;
};
