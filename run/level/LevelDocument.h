#pragma once
// Where a level document's text comes from: the editor's in-memory entry in a
// test run, otherwise the shipped text resource under "JSON/LevelData/".
#include <string>

namespace LevelData {

// Throws LevelDataError when the entry or the resource is missing.
std::string DocumentText(const std::string& filename, const std::string& testEntry);
// The entry or resource path DocumentText reads, for log lines.
std::string DocumentName(const std::string& filename, const std::string& testEntry);

}  // namespace LevelData
