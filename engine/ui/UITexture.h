#pragma once
// Images the UI draws: plain textures (RGBA8 or one coverage channel) and
// sprite sets (an atlas texture with named rectangles).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {

class Texture2D;

class UITexture {
public:
    // channels: 4 (RGBA) or 1 (coverage, used by glyph atlases).
    UITexture(int width, int height, int channels, std::vector<uint8_t> pixels);
    static std::shared_ptr<UITexture> SolidColor(int width, int height, Color color);
    // A copy of a loaded texture (an atlas from the resources), rows turned top-down.
    static std::shared_ptr<UITexture> FromTexture(const Texture2D& texture);
    // An RGBA atlas from a PNG file of a known size, decoded the first time its pixels are asked
    // for (drawing does; headless nothing does). Pixels that do not decode read as clear, with a
    // log line naming the texture.
    static std::shared_ptr<UITexture> FromPng(std::string name, int width, int height, std::string png);
    // The shared 1x1 white texture behind untextured quads.
    static const std::shared_ptr<UITexture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    const std::vector<uint8_t>& pixels() const {
        if (!png_.empty()) DecodePng();
        return pixels_;
    }
    // False while a PNG's pixels wait to be decoded.
    bool decoded() const { return png_.empty(); }
    // RGBA of a texel (coverage textures read as white with that alpha).
    Color PixelAt(int x, int y) const;

    // The GL pass keeps the uploaded copy here.
    unsigned glTexture = 0;
    // A texture that already lives in GL (a render target's picture): drawn as is, never uploaded.
    unsigned externalTexture = 0;

private:
    void DecodePng() const;
    int width_, height_, channels_;
    std::string name_;
    mutable std::string png_;
    mutable std::vector<uint8_t> pixels_;
};

// An atlas with named sprite rectangles in texel units, origin at the top-left texel.
// Sets ship as "UI/<set>.png" with "UI/<set>.json":
//   {"pixelsPerUnit": 100, "sprites": [{"id": 0, "name": "panel", "rect": [x, y, w, h],
//                                       "border": [left, bottom, right, top]}, ...]}
// with the sprites in id order; "border" (texels kept unstretched, for nine-slice panels) is optional.
class UISpriteSet {
public:
    static constexpr int kMaxImageSide = 4096;
    static constexpr size_t kMaxSprites = 4096;
    static constexpr size_t kMaxJsonBytes = 1 << 20;

    UISpriteSet(std::string name, std::shared_ptr<UITexture> texture, float pixelsPerUnit = 1.0f);

    const std::string& name() const { return name_; }
    const std::shared_ptr<UITexture>& texture() const { return texture_; }
    // Texels per UI unit: a sprite's natural size is its rectangle divided by this.
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Adds (or replaces) a sprite; returns its id, the order in which it was first added.
    int AddSprite(const std::string& sprite, Rect texels);
    // Nine-slice borders in texels (left, bottom, right, top); zero when the sprite has none.
    void SetBorder(const std::string& sprite, Vector4 border);
    Vector4 GetBorder(const std::string& sprite) const;
    bool HasSprite(const std::string& sprite) const { return sprites_.count(sprite) != 0; }
    // The texel rectangle of a sprite; false when the set has no such sprite.
    bool GetSprite(const std::string& sprite, Rect& out) const;
    // Id of a sprite, or -1; the name of an id, or empty.
    int GetSpriteId(const std::string& sprite) const;
    std::string GetSpriteName(int id) const;
    const std::vector<std::string>& spriteNames() const { return order_; }

    // Reads a set from its two files at a resource path ("UI/Menu"); the set is named after the
    // path's last part. None, with one log line, when a file is missing, broken or over a cap.
    static std::shared_ptr<UISpriteSet> Load(const std::string& path);
    // The same from the two files' contents; none (and the reason) when either is broken. The
    // atlas is decoded when its pixels are first asked for.
    static std::shared_ptr<UISpriteSet> FromFiles(const std::string& path, const std::string& json,
                                                  std::string png, std::string& error);
    // Parses the JSON half against an already loaded atlas; none (and the reason) when it is broken.
    static std::shared_ptr<UISpriteSet> FromJson(const std::string& name, const std::string& json,
                                                 std::shared_ptr<UITexture> texture, std::string& error);

    // Sets by name, for sprites that name their set. Find loads "UI/<name>" on first use;
    // a set that cannot be loaded is logged once and stays none.
    static void Register(std::shared_ptr<UISpriteSet> set);
    static std::shared_ptr<UISpriteSet> Find(const std::string& name);
    static void ClearRegistry();
    // True the first time a set is asked for a sprite it lacks, so each is logged once.
    bool FirstMiss(const std::string& sprite) const { return missed_.insert(sprite).second; }

private:
    std::string name_;
    std::shared_ptr<UITexture> texture_;
    float pixelsPerUnit_;
    std::map<std::string, Rect> sprites_;
    std::map<std::string, Vector4> borders_;
    mutable std::set<std::string> missed_;
    std::vector<std::string> order_;
};

}  // namespace engine
