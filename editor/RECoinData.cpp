/*
 * Stores one coin's position, reports whether a new one was accepted, and writes it as vector
 * text.
 */
#include "editor/RECoinData.h"

#include "editor/REUtility.h"

using JP = REUtility::JSONParsing;

bool RECoinData::SetPosition(const engine::Vector3& p) {
    if (!JP::IsFinite(p) || JP::SameVector(p, m_Position)) return false;
    m_Position = p;
    return true;
}

std::string RECoinData::ConstructJSONString() const {
    return JP::Vec3ToJSON(m_Position);
}
