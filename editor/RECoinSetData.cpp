/*
 * Holds the parameters of one coin row and turns them into coin positions and JSON text. Values
 * arrive through the JSON constructor, which stores them as read, or through the setters, which
 * filter them and report whether anything changed. CoinPositions derives the coins afresh on each
 * call from these fields and the global RESettings, so nothing has to be invalidated when a
 * setting changes. ConstructJSONString bakes that result, while ConstructEditorJSONString writes
 * the raw parameters back.
 */
#include "editor/RECoinSetData.h"

#include <array>
#include <cmath>

#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "foundation/utility/QVUtility.h"

using JP = REUtility::JSONParsing;

RECoinSetData::RECoinSetData(const nlohmann::json& node) {
    m_Position = JP::SafeParse(&node, "Position", engine::Vector3(0.0f));
    m_Curved = JP::SafeParse(&node, "Curved", false);
    m_LaneXOffset = JP::SafeParse(&node, "XOffset", 0.0f);
    m_LaneYOffset = JP::SafeParse(&node, "YOffset", 0.0f);
    m_LaneZOffset = JP::SafeParse(&node, "ZOffset", 0.0f);
    m_CoinNumOffset = JP::SafeParse(&node, "CoinNumOffset", 0);
}

namespace {
template <class T>
bool Store(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
// The finite test comes first because NaN never equals itself: Store would take it as a new value
// on every call.
bool StoreFloat(float& field, float value) {
    return std::isfinite(value) && Store(field, value);
}
}  // namespace

bool RECoinSetData::SetPosition(const engine::Vector3& p) {
    if (!JP::IsFinite(p) || JP::SameVector(p, m_Position)) return false;
    m_Position = p;
    return true;
}
bool RECoinSetData::SetCurved(bool curved) {
    return Store(m_Curved, curved);
}
bool RECoinSetData::SetXOffset(float v) {
    return StoreFloat(m_LaneXOffset, v);
}
bool RECoinSetData::SetYOffset(float v) {
    return StoreFloat(m_LaneYOffset, v);
}
bool RECoinSetData::SetZOffset(float v) {
    return StoreFloat(m_LaneZOffset, v);
}
bool RECoinSetData::SetCoinNumOffset(int v) {
    // The sum is widened so that an offset near the int limits cannot overflow. With 5 coins per
    // spawn, -4 is kept and leaves one coin, while -5 is stored as 0.
    if (static_cast<long long>(v) + RESettings::CoinNumberPerSpawn <= 0) v = 0;
    return Store(m_CoinNumOffset, v);
}

std::vector<engine::Vector3> RECoinSetData::CoinPositions() const {
    const long long count = static_cast<long long>(RESettings::CoinNumberPerSpawn) + m_CoinNumOffset;
    std::vector<engine::Vector3> coins;
    // Still needed although the setter guards the offset: the constructor stores any number, and
    // CoinNumberPerSpawn may shrink later.
    if (count <= 0) return coins;
    // A single coin returns here because the step below would divide by n - 1 = 0.
    if (count == 1) return {m_Position};
    // The cap of 10000 bounds the memory and models a huge offset can ask for.
    const int n = static_cast<int>(std::min<long long>(count, 10000));
    // Both ends get a coin, so n coins span n - 1 gaps: 5 coins give a step of 0.25 and parameters
    // 0, 0.25, 0.5, 0.75 and 1.
    const float step = 1.0f / static_cast<float>(n - 1);
    const engine::Vector3 end =
        m_Position + engine::Vector3(m_LaneXOffset, m_LaneYOffset, RESettings::CoinLength + m_LaneZOffset);
    coins.reserve(static_cast<size_t>(n));
    if (!m_Curved) {
        for (int i = 0; i < n; ++i) coins.push_back(engine::math::Lerp(m_Position, end, step * i));
        return coins;
    }
    const engine::Vector3 up(0.0f, 1.0f, 0.0f);
    const std::array<engine::Vector3, 4> points = {
        m_Position,
        engine::math::Lerp(m_Position, end, 0.33f) + up * RESettings::CoinHeightCurve,
        engine::math::Lerp(m_Position, end, 0.66f) + up * (RESettings::CoinHeightCurve + m_LaneYOffset),
        end,
    };
    for (int i = 0; i < n; ++i) coins.push_back(QVUtility::Bezier(points, step * i));
    return coins;
}

std::string RECoinSetData::ConstructEditorJSONString() const {
    // The keys must stay the same as those the constructor reads, or a written row no longer reads
    // back.
    std::string b = "{";
    JP::AppendKeyValueJSONPair(
        "Position",
        JP::FixedText(m_Position.x) + "," + JP::FixedText(m_Position.y) + "," + JP::FixedText(m_Position.z),
        b);
    b += ',';
    JP::AppendKeyValueJSONPair("Curved", m_Curved ? "True" : "False", b);
    b += ',';
    JP::AppendKeyValueJSONPair("XOffset", JP::FixedText(m_LaneXOffset), b);
    b += ',';
    JP::AppendKeyValueJSONPair("YOffset", JP::FixedText(m_LaneYOffset), b);
    b += ',';
    JP::AppendKeyValueJSONPair("ZOffset", JP::FixedText(m_LaneZOffset), b);
    b += ',';
    JP::AppendKeyValueJSONPair("CoinNumOffset", std::to_string(m_CoinNumOffset), b);
    b += '}';
    return b;
}

std::string RECoinSetData::ConstructJSONString() const {
    std::string b;
    for (const auto& c : CoinPositions()) {
        if (!b.empty()) b += ',';
        b += JP::Vec3ToJSON(c);
    }
    return b;
}
