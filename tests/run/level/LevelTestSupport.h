#pragma once
// Small level documents for the reader and choice tests.
#include <string>

namespace leveltest {

// A tiles document around the given tile records (comma-separated record texts).
inline std::string Tiles(const std::string& records) {
    return R"({"Version":1,"Tiles":[)" + records + "]}";
}
// A segments document around the given segment records.
inline std::string Segments(const std::string& records) {
    return R"({"Version":1,"Level":"default","Segments":[)" + records + "]}";
}

// A segment record as the editor writes it.
inline std::string Segment(const std::string& name, const std::string& location, const std::string& tiles,
                           const std::string& minSpeed = "0", const std::string& maxSpeed = "0",
                           const std::string& lock = "0", const std::string& shouldTest = "False") {
    return R"({"Name":")" + name + R"(","ShouldTest":")" + shouldTest +
           R"(","EditorDev":"False","MaxPolyCount":0,"location":")" + location + R"(","Tiles":[)" + tiles +
           R"(],"MinSpawnDistance":")" + minSpeed + R"(","MaxSpawnDistance":")" + maxSpeed +
           R"(","TimeUntilNextAllowed":")" + lock + R"("})";
}

// Two plain tiles, A and B.
inline const std::string kTwoTiles =
    Tiles(R"({"Name":"A","Type":"Run"},{"Name":"B","Type":"AreaTransition"})");

}  // namespace leveltest
