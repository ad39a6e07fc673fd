#pragma once
// 2D textures of 8-bit RGBA pixels, row 0 at the bottom. Decoded from PNG or JPEG through the
// program's one picture decoder (engine/render/ImageCodec.h, with its limits) and encoded to PNG;
// loaded from resources as ".png".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "engine/resources/Resources.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture2D : public Asset {
public:
    // A new texture is transparent black.
    explicit Texture2D(int width = 1, int height = 1);
    ~Texture2D() override;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    // Out-of-range coordinates are clamped to the edge.
    Color GetPixel(int x, int y) const;
    // Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, const Color& c);
    // RGBA bytes, width * height * 4, bottom row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Replaces size and pixels; false (texture unchanged) when the size does not match the bytes.
    bool SetPixels32(int width, int height, std::vector<uint8_t> rgba);
    // Resizes; the pixels become transparent black.
    void Reinitialize(int width, int height);
    // Marks the pixels as changed so the backend uploads them again.
    void Apply() { ++version_; }

    // Decodes PNG or JPEG bytes into this texture, resizing it. False (unchanged, the reason in
    // `why` when given) on bad data or a picture over the decoder's limits.
    bool LoadImage(const std::string& bytes, std::string* why = nullptr);
    // PNG bytes of the texture; empty on failure.
    std::string EncodeToPNG() const;
    // A new texture from PNG or JPEG bytes, or none (the reason in `why` when given).
    static std::shared_ptr<Texture2D> Decode(const std::string& bytes, std::string* why = nullptr);

    // Registers the loader for ".png" (and ".jpg") resources; done once at start-up, safe to repeat.
    static void RegisterResourceLoader();

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
