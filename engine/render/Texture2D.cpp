#include "engine/render/Texture2D.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

// Private copies of the image codecs, so no other part of the program can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

// Larger images than this are refused before decoding (a broken or hostile file).
constexpr int kMaxSide = 8192;

// Installed while the program starts, so every executable that uses textures can load them.
struct LoaderRegistration {
    LoaderRegistration() { Texture2D::RegisterResourceLoader(); }
} g_registration;
}  // namespace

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

bool Texture2D::LoadImage(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &n) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return false;
    stbi_uc* decoded = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!decoded) return false;
    // Images are stored top row first; textures bottom row first.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(h - 1 - y) * stride], decoded + static_cast<size_t>(y) * stride,
                    stride);
    stbi_image_free(decoded);
    return SetPixels32(w, h, std::move(rgba));
}

std::string Texture2D::EncodeToPNG() const {
    std::string out;
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * stride],
                    &pixels_[static_cast<size_t>(y) * stride], stride);
    auto write = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(write, &out, width_, height_, 4, flipped.data(), static_cast<int>(stride)))
        out.clear();
    return out;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes) {
    auto t = std::make_shared<Texture2D>();
    if (!t->LoadImage(bytes)) return nullptr;
    return t;
}

void Texture2D::RegisterResourceLoader() {
    Resources::RegisterLoader(std::type_index(typeid(Texture2D)), {".png", ".jpg", ".jpeg"},
                              [](const std::string& file) -> std::shared_ptr<Asset> {
                                  std::ifstream in(file, std::ios::binary);
                                  std::stringstream ss;
                                  ss << in.rdbuf();
                                  auto t = Decode(ss.str());
                                  if (!t) {
                                      Log::Warning("Texture2D: cannot decode " + file);
                                      return nullptr;
                                  }
                                  return t;
                              });
}

}  // namespace engine
