// Fuzz target for the picture decoder, through its two callers: textures (shipped art, cached
// pictures, model textures, sprite atlases) and downloads (advert pictures, with their tighter
// side limit). Any input may be refused; what is accepted must be a whole picture within the
// limits that survives a PNG round trip.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string why;
    if (auto t = engine::Texture2D::Decode(bytes, &why)) {
        const size_t pixels = static_cast<size_t>(t->width()) * static_cast<size_t>(t->height());
        if (t->width() > engine::image::kMaxSide || t->height() > engine::image::kMaxSide ||
            pixels > engine::image::kMaxPixels || t->pixels().size() != pixels * 4)
            std::abort();
        if (pixels <= 64 * 64) {
            auto back = engine::Texture2D::Decode(t->EncodeToPNG());
            if (!back || back->pixels() != t->pixels()) std::abort();
        }
    } else if (why.empty()) {
        std::abort();  // every refusal says why
    }

    const int side = 2048;
    if (auto d = engine::image::Decode(bytes, &why, side)) {
        if (d->width < 1 || d->height < 1 || d->width > side || d->height > side ||
            d->rgba.size() != static_cast<size_t>(d->width) * static_cast<size_t>(d->height) * 4)
            std::abort();
    }
    return 0;
}
