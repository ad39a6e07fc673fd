#pragma once
// Whole texts by path, held in memory for the life of the process. The track
// editor hands its test track to the game scene through here; nothing ever
// touches storage.
#include <string>
#include <string_view>

namespace Quorvel::IO {

class QVFile {
public:
    // Stores contents under path, replacing what was there.
    static void WriteAllText(std::string_view path, std::string_view contents);
    // The text under path; throws std::out_of_range for a path never written,
    // so callers test Exists first.
    static std::string ReadAllText(std::string_view path);
    // Paths compare exactly, letter case included.
    static bool Exists(std::string_view path);

    // Forgets every entry; only tests call this, the game never clears the store.
    static void ClearForTests();
};

}  // namespace Quorvel::IO
