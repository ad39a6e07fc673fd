/*
 * Keeps one tile's child lists and turns the record into JSON text and back. Adding and removing
 * go through two list helpers that also mark the record dirty; a type change tells the subscribed
 * views itself. Writing builds the text by hand in a fixed key order, and reading fills the fields
 * from a parsed node, keeping defaults for what is absent and clearing the dirty flag last.
 */
#include "editor/RETileData.h"

#include <algorithm>
#include <stdexcept>

#include "editor/REDataStore.h"
#include "editor/RETileInstance.h"
#include "editor/REUtility.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "run/level/LevelEnums.h"

using JP = REUtility::JSONParsing;

namespace {

// Hands back a plain pointer to the stored item. It stays good when the vector grows, since only
// the shared pointers move, but it dies with the item's last shared owner.
template <class T>
T* Append(RETileData::List<T>& list, std::shared_ptr<T> item, RETileData& tile) {
    list.push_back(std::move(item));
    tile.SetIsDirty(true);
    return list.back().get();
}

// Matches by address, not by content, so an equal copy stays in the list and a pointer from
// elsewhere yields false.
template <class T>
bool RemoveFrom(RETileData::List<T>& list, const T* child, RETileData& tile) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == child; });
    bool held = it != list.end();
    if (held) list.erase(it);
    tile.SetIsDirty(true);
    return held;
}

// Puts commas only between items: two items give "key":[a,b] and an empty list gives "key":[]. The
// comma between keys is the caller's job.
template <class T>
void AppendArray(std::string& b, const char* key, const RETileData::List<T>& list) {
    b += JP::Quoted(key);
    b += ":[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) b += ',';
        b += list[i]->ConstructJSONString();
    }
    b += ']';
}

// Null stands for a missing key and for a value that is not an array, so readers treat both as no
// entries. The pointer leads into node and is good only while node lives.
const nlohmann::json* ArrayOf(const nlohmann::json& node, const char* key) {
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

void RETileData::SetType(enCellType type) {
    if (type == m_Type) return;
    // Stored before the views are told, because they read the type back from the record.
    m_Type = type;
    // A view may leave the list while it is told (its removal runs elsewhere): tell a copy.
    for (RETileInstance* view : std::vector<RETileInstance*>(SubscribedTiles)) view->OnTileTypeChanged(type);
    m_IsDirty = true;
}

RECoinData* RETileData::CreateNewCoin() {
    return Append(CoinData, std::make_shared<RECoinData>(), *this);
}
RECoinData* RETileData::DuplicateCoin(const RECoinData& s) {
    return Append(CoinData, std::make_shared<RECoinData>(s), *this);
}
RECoinSetData* RETileData::CreateNewCoinSet() {
    return Append(CoinSetData, std::make_shared<RECoinSetData>(), *this);
}
RECoinSetData* RETileData::DuplicateCoinSet(const RECoinSetData& s) {
    return Append(CoinSetData, std::make_shared<RECoinSetData>(s), *this);
}
RECoinCurveData* RETileData::CreateNewCoinCurve() {
    return Append(CoinCurveData, std::make_shared<RECoinCurveData>(), *this);
}
RECoinCurveData* RETileData::DuplicateCoinCurve(const RECoinCurveData& s) {
    return Append(CoinCurveData, std::make_shared<RECoinCurveData>(s), *this);
}
REObstacleData* RETileData::CreateNewObstacle() {
    return Append(Obstacles, std::make_shared<REObstacleData>(), *this);
}
REObstacleData* RETileData::DuplicateObstacle(const REObstacleData& s) {
    return Append(Obstacles, std::make_shared<REObstacleData>(s), *this);
}
REPowerupData* RETileData::CreateNewPowerup() {
    return Append(Powerups, std::make_shared<REPowerupData>(), *this);
}
REPowerupData* RETileData::DuplicatePowerup(const REPowerupData& s) {
    return Append(Powerups, std::make_shared<REPowerupData>(s), *this);
}

bool RETileData::RemoveCoin(const RECoinData* c) {
    return RemoveFrom(CoinData, c, *this);
}
bool RETileData::RemoveCoinSet(const RECoinSetData* c) {
    return RemoveFrom(CoinSetData, c, *this);
}
bool RETileData::RemoveCoinCurve(const RECoinCurveData* c) {
    return RemoveFrom(CoinCurveData, c, *this);
}
bool RETileData::RemoveObstacle(const REObstacleData* c) {
    return RemoveFrom(Obstacles, c, *this);
}
bool RETileData::RemovePowerup(const REPowerupData* c) {
    return RemoveFrom(Powerups, c, *this);
}

std::string RETileData::ConstructJSONString() const {
    std::string b = "{";
    JP::AppendKeyValueJSONPair("Name", Name, b);
    b += ',';
    JP::AppendKeyValueJSONPair("Type", EnumToName(m_Type), b);
    b += ',';
    AppendArray(b, "Powerups", Powerups);
    b += ',';
    AppendArray(b, "Obstacles", Obstacles);
    b += ",\"CoinLocations\":[";
    b += RECoinLocations::Join(KeptCoinLocations, CoinSetData);
    b += "],\"CoinSetData\":[";
    // Rows are written by ConstructEditorJSONString, so AppendArray, which calls
    // ConstructJSONString, does not fit here.
    for (size_t i = 0; i < CoinSetData.size(); ++i) {
        if (i) b += ',';
        b += CoinSetData[i]->ConstructEditorJSONString();
    }
    b += "],";
    AppendArray(b, "CoinCurveData", CoinCurveData);
    b += ',';
    JP::AppendKeyValueJSONPair("CameraEffect", CameraEffect, b);
    b += '}';
    return b;
}

std::unique_ptr<RETileData> RETileData::CreateFromJSONNode(const nlohmann::json& node) {
    if (!node.is_object()) throw std::runtime_error("a tile record is not a JSON object");
    auto tile = std::make_unique<RETileData>();
    auto name = node.find("Name");
    if (name != node.end() && name->is_string()) tile->Name = name->get<std::string>();
    auto type = node.find("Type");
    // A missing or unknown type name leaves the default, StartTile.
    if (type != node.end() && type->is_string())
        if (auto t = EnumFromName<enCellType>(type->get_ref<const std::string&>())) tile->m_Type = *t;
    // Kept on every path: nothing else reads it, and dropping it would lose it at the next upload.
    auto effect = node.find("CameraEffect");
    if (effect != node.end() && effect->is_string()) tile->CameraEffect = effect->get<std::string>();

    if (const auto* list = ArrayOf(node, "Powerups"))
        for (const auto& e : *list)
            if (e.is_object()) tile->Powerups.push_back(std::make_shared<REPowerupData>(e));
    if (const auto* list = ArrayOf(node, "Obstacles")) {
        // Counts unreadable entries too, so the logged number is the place in the source array: if
        // the second of three fails, the log says obstacle 1 and the third is still read.
        int index = 0;
        for (const auto& e : *list) {
            try {
                if (!e.is_object()) throw std::runtime_error("not a JSON object");
                tile->Obstacles.push_back(std::make_shared<REObstacleData>(e));
            } catch (const std::exception& ex) {
                engine::Log::Warning("RETileData: tile " + JP::Quoted(tile->Name) + " obstacle " +
                                     std::to_string(index) + " left out: " + ex.what());
            }
            ++index;
        }
    }
    // Entries that are not objects are skipped without a log line, but an exception from a row's
    // constructor ends the whole read.
    if (const auto* list = ArrayOf(node, "CoinSetData"))
        for (const auto& e : *list)
            if (e.is_object()) tile->CoinSetData.push_back(std::make_shared<RECoinSetData>(e));
    if (const auto* list = ArrayOf(node, "CoinCurveData"))
        for (const auto& e : *list)
            if (e.is_object()) tile->CoinCurveData.push_back(std::make_shared<RECoinCurveData>(e));
    // Must follow the reading of the rows, since its second argument says whether the tile has
    // any.
    tile->KeptCoinLocations = RECoinLocations::Kept(node, !tile->CoinSetData.empty());
    // A new record starts dirty; loading is not an edit, so the flag is cleared once everything is
    // in place.
    tile->m_IsDirty = false;
    return tile;
}

std::unique_ptr<RETileData> RETileData::CreateFromJSONText(const std::string& text) {
    auto node = engine::ParseJsonWithin(text, REDataStore::kMaxRecordDepth);
    // The first test catches text that did not parse, the second valid JSON of another kind, such
    // as an array.
    if (node.is_discarded() || !node.is_object())
        throw std::runtime_error("the tile record is not a JSON object");
    return CreateFromJSONNode(node);
}

// The lists are copied but their items are shared: editing a child through one record shows in the
// other, while later adding or removing in one list leaves the other as it was.
void RETileData::Copy(const RETileData& source, RETileData& dest) {
    dest.SetType(source.m_Type);
    dest.CameraEffect = source.CameraEffect;
    dest.Powerups = source.Powerups;
    dest.Obstacles = source.Obstacles;
    dest.CoinData = source.CoinData;
    dest.CoinSetData = source.CoinSetData;
    dest.CoinCurveData = source.CoinCurveData;
}
