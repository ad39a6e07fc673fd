// Fuzz target for the two level document readers: any input may be refused with
// LevelDataError, nothing else may escape, crash or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "run/level/LevelDataReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Well-formed JSON never holds the empty elements the pre-pass drops.
    // (The JSON parser stops at a NUL byte, so only texts without one are compared.)
    if (text.find('\0') == std::string_view::npos && nlohmann::json::accept(text) &&
        LevelData::DropEmptyCoinElements(text) != text)
        std::abort();

    LevelData::TileTable tiles;
    for (const char* name : {"A", "B", ""}) tiles.emplace(name, std::make_shared<QVTile>());
    try {
        for (auto& t : LevelData::ReadTiles(text)) tiles[t->Name] = t;
    } catch (const LevelDataError&) {
    }
    try {
        LevelData::ReadSegments(text, &tiles, size % 2 == 1);
    } catch (const LevelDataError&) {
    }
    return 0;
}
