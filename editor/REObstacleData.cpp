/*
 * Turns one obstacle record of a tile's JSON into typed, editable values and writes them back as
 * JSON text. The reading constructor throws on a record without a known type or a position node,
 * while absent or unknown sounds and animations fall back to defaults. Setters go through the
 * Store helpers, whose result tells the caller whether anything changed. The obstacle owns its
 * coin rows and hands out raw pointers that hold until the row is removed. Coin texts from a
 * record without rows are kept aside and joined with the rows' coins on writing.
 */
#include "editor/REObstacleData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "editor/REUtility.h"

using JP = REUtility::JSONParsing;

namespace RECoinLocations {

// Reads only when there are no rows, since otherwise the rows' own coins, which Join also writes
// to this array, would be collected a second time.
std::vector<std::string> Kept(const nlohmann::json& node, bool hasRows) {
    std::vector<std::string> kept;
    if (hasRows) return kept;
    auto it = node.find("CoinLocations");
    if (it == node.end() || !it->is_array()) return kept;
    for (const auto& e : *it)
        if (e.is_string() && !e.get_ref<const std::string&>().empty()) kept.push_back(e.get<std::string>());
    return kept;
}

// Kept texts are quoted here, while a row's text goes in as it comes and may hold several
// elements. The comma depends on what is already in the text, not on an index: with no kept texts
// and rows giving "", A and B the result is A,B without a leading comma.
std::string Join(const std::vector<std::string>& kept, const std::vector<const RECoinSetData*>& rows) {
    std::string b;
    for (const auto& text : kept) {
        if (!b.empty()) b += ',';
        b += JP::Quoted(text);
    }
    for (const auto& row : rows) {
        std::string coins = row->ConstructJSONString();
        if (coins.empty()) continue;  // a row without coins adds no element
        if (!b.empty()) b += ',';
        b += coins;
    }
    return b;
}

}  // namespace RECoinLocations

namespace {

// A missing key and a value that is not a text both give an empty result, so a caller that treats
// them differently has to test for the key itself, as the sounds do.
template <class E>
std::optional<E> NamedEnum(const nlohmann::json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_string()) return std::nullopt;
    return EnumFromName<E>(it->get_ref<const std::string&>());
}

// The first two nodes of a node list; one node gives both, none leaves both at zero.
void ReadNodes(const nlohmann::json& node, const char* key, engine::Vector3& start, engine::Vector3& end) {
    // With a missing or empty list the outputs are left untouched, so they keep the zeros of the
    // member initialisers.
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->empty()) return;
    auto vec = [&](const nlohmann::json& e) {
        if (!e.is_string())
            throw std::runtime_error(std::string("\"") + key + "\" holds a node that is not a text");
        return JP::JSONToVec3(e.get_ref<const std::string&>());
    };
    start = vec((*it)[0]);
    // A path of one node becomes a path that stays in place. From three nodes on, the third and
    // later ones are not read.
    end = it->size() >= 2 ? vec((*it)[1]) : start;
}

// The result drives the views: true means a real change, false lets the caller skip every refresh.
// The comparison is exact, so even a tiny difference in a float counts as a change.
template <class T>
bool Store(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
bool StoreFloat(float& field, float value) {
    // The finite test has to come first: NaN differs from everything, itself included, so Store
    // alone would accept it and report a change each time.
    return std::isfinite(value) && Store(field, value);
}
bool StoreVector(engine::Vector3& field, const engine::Vector3& value) {
    if (!JP::IsFinite(value) || JP::SameVector(field, value)) return false;
    field = value;
    return true;
}

}  // namespace

// Written out by hand because the list of unique pointers rules out a generated copy. A field
// added to the class has to be added here too, or copies silently get its default.
REObstacleData::REObstacleData(const REObstacleData& o)
    : m_Type(o.m_Type),
      m_HitSound(o.m_HitSound),
      m_IdleSound(o.m_IdleSound),
      m_Scale(o.m_Scale),
      m_Speed(o.m_Speed),
      m_RotationSpeed(o.m_RotationSpeed),
      m_ActivationDistance(o.m_ActivationDistance),
      m_RotationActivationDistance(o.m_RotationActivationDistance),
      m_StartPosition(o.m_StartPosition),
      m_EndPosition(o.m_EndPosition),
      m_StartRotation(o.m_StartRotation),
      m_EndRotation(o.m_EndRotation),
      m_AnimationOverride(o.m_AnimationOverride),
      m_WrapMode(o.m_WrapMode) {}

REObstacleData::REObstacleData(const nlohmann::json& node) {
    auto type = NamedEnum<KDObstacleType>(node, "type");
    if (!type) throw std::runtime_error("obstacle \"type\" is missing or names no obstacle");
    m_Type = *type;

    // Both sounds fall back together when either name is unknown.
    auto hit =
        node.contains("hitSound") ? NamedEnum<Hit>(node, "hitSound") : std::optional<Hit>(Hit::DEFAULT);
    auto idle =
        node.contains("idleSound") ? NamedEnum<Idle>(node, "idleSound") : std::optional<Idle>(Idle::DEFAULT);
    if (hit && idle) {
        m_HitSound = *hit;
        m_IdleSound = *idle;
    } else {
        m_HitSound = Hit::DEFAULT;
        m_IdleSound = Idle::DEFAULT;
    }
    // The fallback differs from that of a newly created obstacle, which starts with HIT_LARGE.
    m_AnimationOverride = NamedEnum<Animation>(node, "animation").value_or(Animation::DEFAULT);

    // A record without a speed gets 0 here, while an obstacle created in the editor starts at 1.
    m_Speed = JP::SafeParse(&node, "speed", 0.0f);
    // As the run reads it: an obstacle without a rotation speed turns at 1.
    m_RotationSpeed = JP::SafeParse(&node, "rotationSpeed", 1.0f);
    m_ActivationDistance = JP::SafeParse(&node, "activationDistance", 0.0f);
    m_RotationActivationDistance = JP::SafeParse(&node, "rotationActivationDistance", 0.0f);

    // The run cannot place an obstacle without a position node and leaves it out; written
    // back with the zero nodes it would appear at the tile's origin.
    auto nodes = node.find("locationNodes");
    if (nodes == node.end() || !nodes->is_array() || nodes->empty())
        throw std::runtime_error("obstacle has no \"locationNodes\"");
    ReadNodes(node, "locationNodes", m_StartPosition, m_EndPosition);
    ReadNodes(node, "rotationNodes", m_StartRotation, m_EndRotation);

    auto rows = node.find("CoinSetData");
    if (rows != node.end() && rows->is_array())
        for (const auto& r : *rows)
            if (r.is_object()) m_CoinSetData.push_back(std::make_unique<RECoinSetData>(r));
    // Has to follow the loop above, because the decision rests on the rows actually read: a
    // "CoinSetData" that is empty or holds no objects still lets the coin texts be kept.
    m_KeptCoinLocations = RECoinLocations::Kept(node, !m_CoinSetData.empty());

    auto wrap = node.find("wrapMode");
    if (wrap != node.end() && wrap->is_string()) m_WrapMode = wrap->get<std::string>();
}

bool REObstacleData::SetObsType(KDObstacleType t) {
    return Store(m_Type, t);
}
bool REObstacleData::SetHitSound(Hit s) {
    return Store(m_HitSound, s);
}
bool REObstacleData::SetIdleSound(Idle s) {
    return Store(m_IdleSound, s);
}
bool REObstacleData::SetAnimationOverride(Animation a) {
    return Store(m_AnimationOverride, a);
}
bool REObstacleData::SetScale(float v) {
    return StoreFloat(m_Scale, v);
}
bool REObstacleData::SetSpeed(float v) {
    return StoreFloat(m_Speed, v);
}
bool REObstacleData::SetRotationSpeed(float v) {
    return StoreFloat(m_RotationSpeed, v);
}
bool REObstacleData::SetActivationDistance(float v) {
    return StoreFloat(m_ActivationDistance, v);
}
bool REObstacleData::SetRotationActivationDistance(float v) {
    return StoreFloat(m_RotationActivationDistance, v);
}
bool REObstacleData::SetStartPosition(const engine::Vector3& p) {
    return StoreVector(m_StartPosition, p);
}
bool REObstacleData::SetEndPosition(const engine::Vector3& p) {
    return StoreVector(m_EndPosition, p);
}
bool REObstacleData::SetStartRotation(const engine::Vector3& r) {
    return StoreVector(m_StartRotation, r);
}
bool REObstacleData::SetEndRotation(const engine::Vector3& r) {
    return StoreVector(m_EndRotation, r);
}

// The returned pointer survives later additions, since the vector moves only the unique pointers
// and not the rows themselves.
RECoinSetData* REObstacleData::CreateNewCoinSet() {
    m_CoinSetData.push_back(std::make_unique<RECoinSetData>());
    return m_CoinSetData.back().get();
}

// The source may be one of this obstacle's own rows: the copy is complete before the vector grows,
// and rows do not move in memory.
RECoinSetData* REObstacleData::DuplicateCoinSet(const RECoinSetData& src) {
    m_CoinSetData.push_back(std::make_unique<RECoinSetData>(src));
    return m_CoinSetData.back().get();
}

// Erasing destroys the row, so whoever still points at it, such as a view, must let go before this
// call. The pointer is only compared, never followed.
bool REObstacleData::RemoveCoinSet(const RECoinSetData* row) {
    auto it = std::find_if(m_CoinSetData.begin(), m_CoinSetData.end(),
                           [&](const auto& p) { return p.get() == row; });
    if (it == m_CoinSetData.end()) return false;
    m_CoinSetData.erase(it);
    return true;
}

std::string REObstacleData::ConstructJSONString() const {
    // Every value is formed before the text is built: a refused number leaves no half record.
    std::string b = "{";
    JP::AppendKeyValueJSONPair("type", EnumToName(m_Type), b);
    // Both ends are written even when they are equal, so a record read with a single node comes
    // back with two identical ones.
    b +=
        ",\"locationNodes\":[" + JP::Vec3ToJSON(m_StartPosition) + "," + JP::Vec3ToJSON(m_EndPosition) + "],";
    b += "\"rotationNodes\":[" + JP::Vec3ToJSON(m_StartRotation) + "," + JP::Vec3ToJSON(m_EndRotation) + "],";
    // The rows' coins are written twice: flattened here and as editable rows below. When the text
    // is read again, the rows win and this array is skipped.
    b += "\"CoinLocations\":[" + RECoinLocations::Join(m_KeptCoinLocations, m_CoinSetData) + "],";
    b += "\"CoinSetData\":[";
    for (size_t i = 0; i < m_CoinSetData.size(); ++i) {
        // Every row adds an element here, even one without coins, so the index is enough to place
        // the commas, unlike in Join.
        if (i) b += ',';
        b += m_CoinSetData[i]->ConstructEditorJSONString();
    }
    b += "],";
    JP::AppendKeyValueJSONPair("scale", m_Scale, b);
    b += ',';
    JP::AppendKeyValueJSONPair("activationDistance", m_ActivationDistance, b);
    b += ',';
    JP::AppendKeyValueJSONPair("rotationActivationDistance", m_RotationActivationDistance, b);
    b += ',';
    JP::AppendKeyValueJSONPair("wrapMode", m_WrapMode, b);
    b += ',';
    JP::AppendKeyValueJSONPair("speed", m_Speed, b);
    b += ',';
    JP::AppendKeyValueJSONPair("rotationSpeed", m_RotationSpeed, b);
    b += ',';
    JP::AppendKeyValueJSONPair("animation", EnumToName(m_AnimationOverride), b);
    b += ',';
    JP::AppendKeyValueJSONPair("hitSound", EnumToName(m_HitSound), b);
    b += ',';
    JP::AppendKeyValueJSONPair("idleSound", EnumToName(m_IdleSound), b);
    b += '}';
    return b;
}
