// Fuzz target for UI sprite sets: the input is the description (JSON) and the atlas (PNG),
// split at the first NUL byte. Any pair may be refused; an accepted set has every sprite inside
// its atlas, and its atlas decodes (or reads as clear) at the size its header gave.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/maths/Maths.h"
#include "engine/ui/UITexture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string json = input.substr(0, split);
    std::string png = split == std::string::npos ? std::string() : input.substr(split + 1);
    std::string error;
    auto set = engine::UISpriteSet::FromFiles("UI/Fuzz", json, std::move(png), error);
    if (!set) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto& atlas = *set->texture();
    for (const std::string& name : set->spriteNames()) {
        engine::Rect r;
        if (!set->GetSprite(name, r) || r.x < 0 || r.y < 0 ||
            r.x + r.width > static_cast<float>(atlas.width()) ||
            r.y + r.height > static_cast<float>(atlas.height()))
            std::abort();
        engine::Vector4 b = set->GetBorder(name);
        if (b.x + b.z > r.width || b.y + b.w > r.height) std::abort();
    }
    if (atlas.pixels().size() != static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()) * 4)
        std::abort();
    return 0;
}
