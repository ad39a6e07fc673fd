#pragma once
// A single coin placed on a tile. It lives only while the editor runs: the tile record
// neither writes it nor reads it back.
#include <string>

#include "engine/maths/Maths.h"

class RECoinData {
public:
    RECoinData() = default;
    RECoinData(const RECoinData&) = default;

    const engine::Vector3& Position() const { return m_Position; }
    // Stores a position 0.00001 or more away (and finite); returns whether it did.
    bool SetPosition(const engine::Vector3& p);

    // The position as one quoted vector text.
    std::string ConstructJSONString() const;

private:
    engine::Vector3 m_Position{0.0f, 0.5f, 0.0f};
};
