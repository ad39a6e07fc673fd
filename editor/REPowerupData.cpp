/*
 * Turns one power-up record from JSON into typed values and back into JSON text. Reading replaces
 * values it can't use with defaults, and the setters then refuse equal or non-finite values, so a
 * true result means that the record really changed. Callers use that result to decide whether
 * anyone needs telling.
 */
#include "editor/REPowerupData.h"

#include <cmath>

#include "editor/REUtility.h"
#include "run/level/LevelDataReader.h"

using JP = REUtility::JSONParsing;

REPowerupData::REPowerupData(const nlohmann::json& node) {
    try {
        m_Position = JP::SafeParse(&node, "location", engine::Vector3(0.0f));
    } catch (const std::exception&) {
        m_Position = engine::Vector3(0.0f);
    }
    m_SpawnChance = JP::SafeParse(&node, "chance", 100.0f);
    // A name the enum doesn't know leaves the type at its default, Invincibility.
    auto type = node.find("type");
    if (type != node.end() && type->is_string())
        if (auto t = EnumFromName<PowerUpType>(type->get_ref<const std::string&>())) m_Type = *t;
    // As the run reads it: missing is true, True or False in any letter case.
    m_UseGlobalChance = true;
    auto use = node.find("UseGlobalChance");
    // An empty string counts as missing and stays true, but a text that the strict parser rejects
    // ends up false.
    if (use != node.end() && use->is_string() && !use->get_ref<const std::string&>().empty()) {
        try {
            m_UseGlobalChance = LevelData::ParseStrictFlag(use->get_ref<const std::string&>());
        } catch (const std::exception&) {
            m_UseGlobalChance = false;
        }
    } else if (use != node.end() && use->is_boolean()) {
        m_UseGlobalChance = use->get<bool>();
    }
}

bool REPowerupData::SetPowType(PowerUpType t) {
    if (t == m_Type) return false;
    m_Type = t;
    return true;
}

bool REPowerupData::SetSpawnChance(float chance) {
    // The finite test must stand beside the equality test: NaN equals nothing, itself included, so
    // it would otherwise be stored and reported as a change on every call.
    if (!std::isfinite(chance) || chance == m_SpawnChance) return false;
    m_SpawnChance = chance;
    return true;
}

bool REPowerupData::SetPosition(const engine::Vector3& p) {
    if (!JP::IsFinite(p) || JP::SameVector(p, m_Position)) return false;
    m_Position = p;
    return true;
}

bool REPowerupData::SetUseGlobalChance(bool use) {
    if (use == m_UseGlobalChance) return false;
    m_UseGlobalChance = use;
    return true;
}

std::string REPowerupData::ConstructJSONString() const {
    std::string b = "{";
    JP::AppendKeyValueJSONPair("type", EnumToName(m_Type), b);
    b += ',';
    JP::AppendKeyValueJSONPair("chance", JP::FloatText(m_SpawnChance), b);
    b += ',';
    b += "\"location\":" + JP::Vec3ToJSON(m_Position);
    b += ',';
    JP::AppendKeyValueJSONPair("UseGlobalChance", m_UseGlobalChance, b);
    b += '}';
    return b;
}
