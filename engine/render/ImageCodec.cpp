#include "engine/render/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

// Reading goes to the distribution's libpng and libjpeg-turbo, maintained and fuzzed upstream:
// libpng inflates no more than the picture's own rows and caps its chunk sizes. Writing our own
// pictures stays with stb_image_write (the distribution's compiled copy).
#include <stb_image_write.h>

namespace engine::image {

namespace {

bool Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// The size from the header is within every limit.
bool SizeAllowed(int w, int h, int maxSide, std::string* why) {
    const int side = maxSide > 0 && maxSide < kMaxSide ? maxSide : kMaxSide;
    if (w < 1 || h < 1 || w > side || h > side ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxPixels)
        return Refuse(why, "a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels is over the limits");
    return true;
}

bool IsPng(std::string_view b) {
    return b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

std::optional<DecodedImage> DecodePng(std::string_view bytes, int maxSide, std::string* why) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Refuse(why, std::string("the PNG header is broken (") + png.message + ")");
        return std::nullopt;
    }
    const int w = static_cast<int>(std::min<png_uint_32>(png.width, INT32_MAX));
    const int h = static_cast<int>(std::min<png_uint_32>(png.height, INT32_MAX));
    if (!SizeAllowed(w, h, maxSide, why)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // Frees what libpng holds, whatever the outcome.
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        Refuse(why, std::string("the PNG does not decode (") + png.message + ")");
        return std::nullopt;
    }
    return out;
}

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, int maxSide, std::string* why) {
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) {
        Refuse(why, "the JPEG decoder cannot start");
        return std::nullopt;
    }
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto len = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, len, &w, &h, &subsampling, &colorspace) != 0) {
        Refuse(why, std::string("the JPEG header is broken (") + tjGetErrorStr2(tj.get()) + ")");
        return std::nullopt;
    }
    if (!SizeAllowed(w, h, maxSide, why)) return std::nullopt;
    DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // A progressive file may hold any number of scans, each a pass over the whole picture.
    if (tjDecompress2(tj.get(), data, len, out.rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(tj.get()) != TJERR_WARNING) {
        // A warning (data cut short, stray bytes) still leaves a whole picture; an error does not.
        Refuse(why, std::string("the JPEG does not decode (") + tjGetErrorStr2(tj.get()) + ")");
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<DecodedImage> Decode(std::string_view bytes, std::string* why, int maxSide) {
    if (bytes.size() > kMaxFileBytes) {
        Refuse(why, "the picture file is over " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    if (IsPng(bytes)) return DecodePng(bytes, maxSide, why);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, maxSide, why);
    Refuse(why, "not a PNG or JPEG picture");
    return std::nullopt;
}

std::string EncodePng(int width, int height, const uint8_t* rgba) {
    std::string out;
    if (width < 1 || height < 1 || !rgba) return out;
    auto write = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(write, &out, width, height, 4, rgba, width * 4)) out.clear();
    return out;
}

}  // namespace engine::image
