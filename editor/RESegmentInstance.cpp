#include "editor/RESegmentInstance.h"

#include <cmath>
#include <utility>

#include "editor/REUtility.h"
#include "engine/core/Log.h"

using JP = REUtility::JSONParsing;

void RESegmentInstance::SetSegmentLocation(SegmentSpawnLoc loc) {
    if (loc == m_SegmentLocation) return;
    m_SegmentLocation = loc;
    m_IsDirty = true;
}
void RESegmentInstance::SetMinSpawn(float v) {
    if (!std::isfinite(v) || v == m_MinSpawn) return;
    m_MinSpawn = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetMaxSpawn(float v) {
    if (!std::isfinite(v) || v == m_MaxSpawn) return;
    m_MaxSpawn = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetMaxPolyCount(int v) {
    if (v == m_MaxPolyCount) return;
    m_MaxPolyCount = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetShouldTest(bool v) {
    if (v == m_ShouldTest) return;
    m_ShouldTest = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetIsEditorDevVersion(bool v) {
    if (v == m_IsEditorDevVersion) return;
    m_IsEditorDevVersion = v;
    m_IsDirty = true;
}

int RESegmentInstance::IndexOf(const RETileData* tile) const {
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        if (m_Tiles[i].get() == tile) return static_cast<int>(i);
    return -1;
}

void RESegmentInstance::AddTileToSegment(std::shared_ptr<RETileData> tile) {
    if (!tile) return;
    m_Tiles.push_back(std::move(tile));
    m_IsDirty = true;
}

void RESegmentInstance::MoveTileUpList(const RETileData* tile) {
    int i = IndexOf(tile);
    if (i <= 0) return;
    std::swap(m_Tiles[i], m_Tiles[i - 1]);
    m_IsDirty = true;
}

void RESegmentInstance::MoveTileDownList(const RETileData* tile) {
    int i = IndexOf(tile);
    if (i < 0 || i + 1 >= static_cast<int>(m_Tiles.size())) return;
    std::swap(m_Tiles[i], m_Tiles[i + 1]);
    m_IsDirty = true;
}

void RESegmentInstance::RemoveTileFromList(const RETileData* tile) {
    int i = IndexOf(tile);
    if (i < 0) return;
    m_Tiles.erase(m_Tiles.begin() + i);
    m_IsDirty = true;
}

std::string RESegmentInstance::ConstructJSONString() const {
    std::string b = "{";
    JP::AppendKeyValueJSONPair("Name", m_Name, b);
    b += ',';
    JP::AppendKeyValueJSONPair("ShouldTest", m_ShouldTest, b);
    b += ',';
    JP::AppendKeyValueJSONPair("EditorDev", m_IsEditorDevVersion, b);
    b += ',';
    JP::AppendKeyValueJSONPair("MaxPolyCount", m_MaxPolyCount, b);
    b += ',';
    JP::AppendKeyValueJSONPair("location", EnumToName(m_SegmentLocation), b);
    b += ",\"Tiles\":[";
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (i) b += ',';
        b += JP::Quoted(m_Tiles[i]->Name);
    }
    b += "],";
    JP::AppendKeyValueJSONPair("MinSpawnDistance", JP::FloatText(m_MinSpawn), b);
    b += ',';
    JP::AppendKeyValueJSONPair("MaxSpawnDistance", JP::FloatText(m_MaxSpawn), b);
    b += ',';
    JP::AppendKeyValueJSONPair("TimeUntilNextAllowed", m_TimeUntilNextAllowed, b);
    b += '}';
    return b;
}

std::unique_ptr<RESegmentInstance> RESegmentInstance::CreateFromJSONNode(const nlohmann::json& node,
                                                                         const std::string& keyName,
                                                                         const TileLookup& lookup) {
    auto seg = std::make_unique<RESegmentInstance>();
    if (!node.is_object()) throw std::runtime_error("a segment record is not a JSON object");
    if (!keyName.empty()) {
        seg->m_Name = keyName;
    } else if (auto n = node.find("Name"); n != node.end() && n->is_string()) {
        seg->m_Name = n->get<std::string>();
    }
    seg->m_MaxPolyCount = JP::SafeParse(&node, "MaxPolyCount", 0);
    seg->m_ShouldTest = JP::SafeParse(&node, "ShouldTest", false);
    // The area by its exact name; an unknown one leaves the segment spawning anywhere.
    if (auto loc = node.find("location"); loc != node.end() && loc->is_string()) {
        if (auto l = EnumFromName<SegmentSpawnLoc>(loc->get_ref<const std::string&>()))
            seg->m_SegmentLocation = *l;
        else
            engine::Log::Warning("RESegmentInstance: segment " + JP::Quoted(seg->m_Name) + " names no area " +
                                 JP::Quoted(loc->get_ref<const std::string&>()) + "; it spawns anywhere");
    }
    seg->m_IsEditorDevVersion = JP::SafeParse(&node, "EditorDev", false);
    seg->m_MinSpawn = JP::SafeParse(&node, "MinSpawnDistance", 0.0f);
    seg->m_MaxSpawn = JP::SafeParse(&node, "MaxSpawnDistance", 0.0f);
    if (auto t = node.find("TimeUntilNextAllowed"); t != node.end()) {
        if (t->is_string() && !t->get_ref<const std::string&>().empty())
            seg->m_TimeUntilNextAllowed = t->get<std::string>();
        else if (t->is_number())
            seg->m_TimeUntilNextAllowed = JP::FloatText(JP::SafeParse(&node, "TimeUntilNextAllowed", 0.0f));
    }
    if (auto tiles = node.find("Tiles"); tiles != node.end() && tiles->is_array()) {
        for (const auto& e : *tiles) {
            std::shared_ptr<RETileData> tile;
            if (e.is_string() && lookup) tile = lookup(e.get<std::string>());
            if (tile)
                seg->m_Tiles.push_back(std::move(tile));
            else
                engine::Log::Warning(
                    "RESegmentInstance: segment " + JP::Quoted(seg->m_Name) + " names an unknown tile " +
                    JP::Quoted(e.is_string() ? e.get<std::string>() : e.dump()) + "; skipped");
        }
    }
    seg->m_NameChanged = false;
    seg->m_IsDirty = false;
    return seg;
}
