#pragma once
// The one picture decoder of the program: shipped art, cached pictures, model textures and
// downloaded advert pictures all come through here, under one set of limits. PNG and JPEG
// only (told apart by their signatures), read by libpng and libjpeg-turbo; anything else is
// refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// 8-bit RGBA rows, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

namespace image {

// Pictures wider or taller than this, or with more pixels than kMaxPixels, are refused from
// their header, before anything is allocated for them.
constexpr int kMaxSide = 8192;
constexpr uint64_t kMaxPixels = 16ull * 1024 * 1024;
// Larger files are refused unread.
constexpr size_t kMaxFileBytes = 64u << 20;

// None, with the reason in `why`, when the bytes are not a PNG or JPEG within the limits
// (and, when maxSide is above 0, within maxSide on both sides) or do not decode.
std::optional<DecodedImage> Decode(std::string_view bytes, std::string* why = nullptr, int maxSide = 0);

// PNG bytes of RGBA rows given top row first; empty on failure.
std::string EncodePng(int width, int height, const uint8_t* rgba);

}  // namespace image
}  // namespace engine
