/*
 * Holds a texture's pixels in memory and moves them between encoded picture bytes, single-pixel
 * edits and whole-buffer replacement. Decoded pictures pass through a row flip and then the same
 * size check as raw pixels, so a failed load leaves the old contents in place. Replacing or
 * resizing the buffer raises the version by itself, while single-pixel writes do not, so a caller
 * must follow them with Apply. A static object registers the resource loader before main runs.
 */
#include "engine/render/Texture2D.h"

#include <atomic>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {
// Ids start at 1 and count up atomically, so textures constructed on different threads still get
// different ones.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
// Clamping first keeps the cast in range; rounding sends 0.5 to 128 (127.5 rounded away from
// zero).
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

// Installed while the program starts, so every executable that uses textures can load them.
struct LoaderRegistration {
    LoaderRegistration() { Texture2D::RegisterResourceLoader(); }
} g_registration;
}  // namespace

// Sizes below 1 become 1, so the buffer always holds at least one pixel and GetPixel's clamp has a
// valid range. The buffer size reads the clamped members, which relies on their being declared
// before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0),
      id_(NextTextureId()) {}

Texture2D::~Texture2D() = default;

Color Texture2D::GetPixel(int x, int y) const {
    x = math::Clamp(x, 0, width_ - 1);
    y = math::Clamp(y, 0, height_ - 1);
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

bool Texture2D::SetPixels32(int width, int height, std::vector<uint8_t> rgba) {
    // The sign test comes first because a negative size cast to size_t would turn into a huge
    // number.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    ++version_;
}

bool Texture2D::LoadImage(const std::string& bytes, std::string* why) {
    auto decoded = image::Decode(bytes, why);
    if (!decoded) return false;
    // Images are stored top row first; textures bottom row first.
    const int w = decoded->width, h = decoded->height;
    // The flip needs a second buffer: with h = 3, picture row 0 lands in row 2 and row 1 stays
    // put.
    std::vector<uint8_t> rgba(decoded->rgba.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(h - 1 - y) * stride],
                    &decoded->rgba[static_cast<size_t>(y) * stride], stride);
    return SetPixels32(w, h, std::move(rgba));
}

std::string Texture2D::EncodeToPNG() const {
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * stride],
                    &pixels_[static_cast<size_t>(y) * stride], stride);
    return image::EncodePng(width_, height_, flipped.data());
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, std::string* why) {
    auto t = std::make_shared<Texture2D>();
    if (!t->LoadImage(bytes, why)) return nullptr;
    return t;
}

void Texture2D::RegisterResourceLoader() {
    Resources::RegisterLoader(std::type_index(typeid(Texture2D)), {".png", ".jpg", ".jpeg"},
                              [](const std::string& file) -> std::shared_ptr<Asset> {
                                  // This reason stands when the size check fails and Decode is not
                                  // reached.
                                  std::string why = "the file cannot be read or is too large";
                                  std::shared_ptr<Texture2D> t;
                                  std::error_code ec;
                                  auto size = std::filesystem::file_size(file, ec);
                                  // Checking the size before ReadFile keeps an oversized file out
                                  // of memory.
                                  if (!ec && size <= image::kMaxFileBytes) {
                                      t = Decode(ReadFile(file).value_or(""), &why);
                                  }
                                  if (!t) Log::Warning("Texture2D: cannot decode " + file + ": " + why);
                                  return t;
                              });
}

}  // namespace engine
