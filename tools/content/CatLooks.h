#pragma once
// The twelve cats as the player meets them, in the cat table's order: the portrait on the menus and
// the model on the title and the track are drawn from the same fur colour, so the cat picked is the
// cat that runs.
#include <cstdint>

namespace content {

struct CatLook {
    const char* name;  // the portrait's sprite name
    uint8_t r, g, b;   // fur, as the portrait's texels hold it
    const char* what;  // for the content manifest
    double red() const { return r / 255.0; }
    double green() const { return g / 255.0; }
    double blue() const { return b / 255.0; }
};

inline constexpr CatLook kCatLooks[12] = {
    {"Midnight", 40, 40, 50, "black"},         {"Marie", 240, 240, 240, "white"},
    {"Oscar", 230, 140, 50, "ginger"},         {"Floss", 250, 180, 210, "candy pink"},
    {"Patches", 200, 160, 110, "tan"},         {"Patrick", 90, 170, 90, "green"},
    {"Summer", 250, 210, 90, "sunny yellow"},  {"Rora", 120, 120, 130, "grey"},
    {"Charles", 170, 120, 200, "purple"},      {"Salem", 70, 50, 90, "dark purple"},
    {"Puss No Boots", 210, 110, 60, "russet"}, {"Princess", 250, 200, 230, "pale pink"},
};

}  // namespace content
