#pragma once
// A coin row: a line or arc of evenly spread coins given by its first coin, a few offsets
// and the global coin settings. It writes two forms: the editor object that keeps the
// parameters, and the baked coin list the run reads.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

class RECoinSetData {
public:
    RECoinSetData() = default;
    RECoinSetData(const RECoinSetData&) = default;
    // Read from one "CoinSetData" object; a present "Position" that is not three numbers throws.
    explicit RECoinSetData(const nlohmann::json& node);

    const engine::Vector3& Position() const { return m_Position; }
    bool Curved() const { return m_Curved; }
    float XOffset() const { return m_LaneXOffset; }
    float YOffset() const { return m_LaneYOffset; }
    float ZOffset() const { return m_LaneZOffset; }
    int CoinNumOffset() const { return m_CoinNumOffset; }

    // Each setter stores only a different value and returns whether it did; values that
    // are not finite are refused.
    bool SetPosition(const engine::Vector3& p);
    bool SetCurved(bool curved);
    bool SetXOffset(float v);
    bool SetYOffset(float v);
    bool SetZOffset(float v);
    // An offset that would leave no coin with the current coins per row is stored as 0.
    bool SetCoinNumOffset(int v);

    // The coins as the current global coin settings place them. A row of one coin has it
    // at Position; a count of zero or less gives none.
    std::vector<engine::Vector3> CoinPositions() const;

    // {"Position":"...","Curved":"False","XOffset":"0.00",...}
    std::string ConstructEditorJSONString() const;
    // The coins as quoted vector texts joined by ",", no brackets; empty for a row without coins.
    std::string ConstructJSONString() const;

private:
    engine::Vector3 m_Position{0.0f, 0.5f, 0.0f};
    bool m_Curved = false;
    float m_LaneXOffset = 0.0f;
    float m_LaneYOffset = 0.0f;
    float m_LaneZOffset = 0.0f;
    int m_CoinNumOffset = 0;
};
