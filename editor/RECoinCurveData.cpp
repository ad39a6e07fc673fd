/*
 * Holds the parameters of a coin arc, reads them from JSON with a fallback for missing ones and
 * writes them back as quoted text. The setters report whether the stored value changed, so callers
 * can skip work when it did not. The coins themselves are not stored: CoinPositions works them out
 * from the parameters on each call.
 */
#include "editor/RECoinCurveData.h"

#include <array>
#include <cmath>

#include "editor/REUtility.h"
#include "foundation/utility/QVUtility.h"
#include "run/level/LevelEnums.h"

using JP = REUtility::JSONParsing;

RECoinCurveData::RECoinCurveData(const nlohmann::json& node) {
    m_Position = JP::SafeParse(&node, "Position", engine::Vector3(0.0f));
    m_CurrentSpeed = JP::SafeParse(&node, "CurrentSpeed", 0.0f);
    m_MinCoins = JP::SafeParse(&node, "MinCoins", 6);
    m_MaxCoins = JP::SafeParse(&node, "MaxCoins", 12);
    m_JumpType = JumpTypes::STANDARD;
    // A missing, non-text or unknown name leaves STANDARD in place.
    auto type = node.find("JumpType");
    if (type != node.end() && type->is_string())
        if (auto t = EnumFromName<JumpTypes>(type->get_ref<const std::string&>())) m_JumpType = *t;
    m_FromCenter = JP::SafeParse(&node, "FromCenter", false);
}

bool RECoinCurveData::SetPosition(const engine::Vector3& p) {
    if (!JP::IsFinite(p) || JP::SameVector(p, m_Position)) return false;
    m_Position = p;
    return true;
}
bool RECoinCurveData::SetCurrentSpeed(float speed) {
    // NaN compares unequal even to itself, so without the finite test it would count as a new
    // value on every call.
    if (!std::isfinite(speed) || speed == m_CurrentSpeed) return false;
    m_CurrentSpeed = speed;
    return true;
}
bool RECoinCurveData::SetMinCoins(int n) {
    if (n == m_MinCoins) return false;
    m_MinCoins = n;
    return true;
}
bool RECoinCurveData::SetMaxCoins(int n) {
    if (n == m_MaxCoins) return false;
    m_MaxCoins = n;
    return true;
}
bool RECoinCurveData::SetFromCenter(bool fromCenter) {
    if (fromCenter == m_FromCenter) return false;
    m_FromCenter = fromCenter;
    return true;
}
bool RECoinCurveData::SetJumpType(JumpTypes t) {
    if (t == m_JumpType) return false;
    m_JumpType = t;
    return true;
}

std::vector<engine::Vector3> RECoinCurveData::CoinPositions() const {
    float lengthFactor = 1.0f, height = 1.25f;
    if (m_JumpType == JumpTypes::SPRING) {
        lengthFactor = 2.5f;
        height = 5.3f;
    } else if (m_JumpType == JumpTypes::RAMP) {
        lengthFactor = 1.6f;
        height = 1.95f;
    }
    // At speed 0.3 a standard arc is 7.5 long, a ramp arc 12 and a spring arc 18.75.
    const float length = m_CurrentSpeed * 25.0f * lengthFactor;
    engine::Vector3 start = m_Position;
    // Moving the start back by half the length puts the middle of the arc at m_Position.
    if (m_FromCenter) start -= engine::Vector3(0.0f, 0.0f, length / 2.0f);

    // With counts 6 and 12, speed 0.3 gives 0.1 * 6 = 0.6, truncated to 0, so 6 coins; speed 0.5
    // gives 0.9 * 6 = 5.4, so 11.
    const float grow = ((m_CurrentSpeed - 0.3f) * 4.0f + 0.1f) * static_cast<float>(m_MaxCoins - m_MinCoins);
    std::vector<engine::Vector3> coins;
    if (!std::isfinite(grow)) return coins;
    // Summed as double because a large speed could push the count past the range of int.
    const double count = static_cast<double>(m_MinCoins) + std::trunc(static_cast<double>(grow));
    if (count < 1.0) return coins;
    // A single coin returns here, as the step below would divide by n - 1 = 0.
    if (count < 2.0) return {start};
    // The cap bounds the list and keeps the conversion to int in range.
    const int n = static_cast<int>(std::min(count, 10000.0));

    const engine::Vector3 end = start + engine::Vector3(0.0f, 0.0f, length);
    const engine::Vector3 up(0.0f, height, 0.0f);
    const std::array<engine::Vector3, 4> points = {start, engine::math::Lerp(start, end, 0.33f) + up,
                                                   engine::math::Lerp(start, end, 0.66f) + up, end};
    // Dividing by n - 1 puts the first coin at 0 and the last at 1: six coins are 0.2 apart along
    // the curve parameter.
    const float step = 1.0f / static_cast<float>(n - 1);
    coins.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) coins.push_back(QVUtility::Bezier(points, step * i));
    return coins;
}

std::string RECoinCurveData::ConstructJSONString() const {
    std::string b = "{";
    JP::AppendKeyValueJSONPair(
        "Position",
        JP::FixedText(m_Position.x) + "," + JP::FixedText(m_Position.y) + "," + JP::FixedText(m_Position.z),
        b);
    b += ',';
    JP::AppendKeyValueJSONPair("CurrentSpeed", JP::FloatText(m_CurrentSpeed), b);
    b += ',';
    JP::AppendKeyValueJSONPair("MinCoins", std::to_string(m_MinCoins), b);
    b += ',';
    JP::AppendKeyValueJSONPair("MaxCoins", std::to_string(m_MaxCoins), b);
    b += ',';
    JP::AppendKeyValueJSONPair("JumpType", EnumToName(m_JumpType), b);
    b += ',';
    JP::AppendKeyValueJSONPair("FromCenter", m_FromCenter ? "True" : "False", b);
    b += '}';
    return b;
}
