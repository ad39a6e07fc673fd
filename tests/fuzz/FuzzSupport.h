#pragma once
// What the game's fuzz targets share: a quiet engine with a data folder of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

// Once per process: no log echo (a reader logs every fault it meets).
inline void QuietLog() {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
}

// Once per process: no log echo, a fresh temporary data folder (removed at exit), the
// shipped resources.
void InitGame();
// The input as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
// Writes text to a file under the data folder, replacing it.
void WriteDataFile(const std::string& relative, const std::string& text);

}  // namespace fuzz
