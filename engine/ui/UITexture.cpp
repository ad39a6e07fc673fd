/*
 * Holds the UI's images in main memory and finds named rectangles within them. Find looks a set up
 * by name in a registry and otherwise calls Load, which reads a JSON and a PNG file. FromFiles
 * then takes the image's size from its header, and FromJson checks the description against that
 * size. The PNG stays compressed until pixels() is first called, so sizes and sprites can be used
 * before any decoding. A bad description gives no set and a reason, whereas a PNG that fails to
 * decode gives clear pixels.
 */
#include "engine/ui/UITexture.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace engine {

// Whatever is passed in, the buffer ends up exactly width * height * channels bytes: short data is
// padded with zeros and long data is cut. Negative sides become 0, and a channel count other than
// 1 becomes 4, so readers can index without checking the buffer's length.
UITexture::UITexture(int width, int height, int channels, std::vector<uint8_t> pixels)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      channels_(channels == 1 ? 1 : 4),
      pixels_(std::move(pixels)) {
    pixels_.resize(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_), 0);
}

std::shared_ptr<UITexture> UITexture::SolidColor(int width, int height, Color c) {
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, where plain truncation
    // would give 127.
    auto byte = [](float v) { return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    std::vector<uint8_t> px;
    px.reserve(static_cast<size_t>(width * height * 4));
    for (int i = 0; i < width * height; ++i) {
        px.push_back(byte(c.r));
        px.push_back(byte(c.g));
        px.push_back(byte(c.b));
        px.push_back(byte(c.a));
    }
    return std::make_shared<UITexture>(width, height, 4, std::move(px));
}

// Copies whole rows in reverse order, four bytes to a texel. At height 3, row 0 of the copy comes
// from source row 2 and row 2 from source row 0.
std::shared_ptr<UITexture> UITexture::FromTexture(const Texture2D& t) {
    const auto& src = t.pixels();
    size_t row = static_cast<size_t>(t.width()) * 4;
    std::vector<uint8_t> px(src.size());
    for (int y = 0; y < t.height(); ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(t.height() - 1 - y) * row),
                    row, px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    return std::make_shared<UITexture>(t.width(), t.height(), 4, std::move(px));
}

std::shared_ptr<UITexture> UITexture::FromPng(std::string name, int width, int height, std::string png) {
    // Built empty and given its size afterwards, because the constructor would otherwise allocate
    // and clear the full pixel buffer that this delays.
    auto t = std::make_shared<UITexture>(0, 0, 4, std::vector<uint8_t>());
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->name_ = std::move(name);
    t->png_ = std::move(png);
    return t;
}

void UITexture::DecodePng() const {
    std::string png;
    // Empties png_ before decoding, which marks the texture as decoded whatever the outcome. A
    // broken file is thus tried and logged once, and the compressed bytes are released on return.
    png.swap(png_);
    auto texture = Texture2D::Decode(png);
    // The size must match the one given to FromPng, since sprite rectangles and layout may already
    // rely on it.
    if (texture && texture->width() == width_ && texture->height() == height_) {
        pixels_ = std::move(FromTexture(*texture)->pixels_);
        return;
    }
    Log::Warning("UITexture: \"" + name_ + "\" does not decode; it draws clear");
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0);
}

const std::shared_ptr<UITexture>& UITexture::White() {
    static std::shared_ptr<UITexture> white = SolidColor(1, 1, Color::White());
    return white;
}

// Reads outside the image give clear instead of failing. A read inside may trigger the PNG decode
// through pixels().
Color UITexture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // In an RGBA image 4 texels wide, the texel at x 1, y 2 starts at byte (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(channels_);
    const std::vector<uint8_t>& px = pixels();
    if (channels_ == 1) return {1, 1, 1, px[i] / 255.0f};
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
}

UISpriteSet::UISpriteSet(std::string name, std::shared_ptr<UITexture> texture, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {
    // The set's texture is never null after construction, so callers can use it unchecked.
    if (!texture_) texture_ = UITexture::White();
}

// An id is the sprite's position in order_. Replacing a sprite changes its rectangle and leaves
// order_ alone, so ids handed out earlier stay valid.
int UISpriteSet::AddSprite(const std::string& sprite, Rect texels) {
    if (!HasSprite(sprite)) order_.push_back(sprite);
    sprites_[sprite] = texels;
    return GetSpriteId(sprite);
}

// Negative sides are raised to 0. The sprite need not exist yet, as borders are kept in their own
// map.
void UISpriteSet::SetBorder(const std::string& sprite, Vector4 border) {
    borders_[sprite] = glm::max(border, Vector4(0.0f));
}

Vector4 UISpriteSet::GetBorder(const std::string& sprite) const {
    auto it = borders_.find(sprite);
    return it == borders_.end() ? Vector4(0.0f) : it->second;
}

// A linear search, so its cost grows with the set. Code that asks often should keep the id.
int UISpriteSet::GetSpriteId(const std::string& sprite) const {
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == sprite) return static_cast<int>(i);
    return -1;
}

std::string UISpriteSet::GetSpriteName(int id) const {
    return id >= 0 && static_cast<size_t>(id) < order_.size() ? order_[static_cast<size_t>(id)]
                                                              : std::string();
}

bool UISpriteSet::GetSprite(const std::string& sprite, Rect& out) const {
    auto it = sprites_.find(sprite);
    if (it == sprites_.end()) return false;
    out = it->second;
    return true;
}

namespace {
std::map<std::string, std::shared_ptr<UISpriteSet>>& Registry() {
    static std::map<std::string, std::shared_ptr<UISpriteSet>> r;
    return r;
}
// Names that failed to load, so each is logged once.
std::set<std::string>& Failed() {
    static std::set<std::string> f;
    return f;
}

// Width and height from a PNG's header, before anything is decoded.
bool PngSize(const std::string& bytes, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover the signature, the first chunk's length and type, and the two sizes read
    // below, so be32 stays within the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(sig), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
        // otherwise extend its sign over the higher bits. Bytes 0, 0, 1, 0 give 256.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    uint32_t uw = be32(16), uh = be32(20);
    // The upper limit also keeps both values within int for the casts below.
    if (uw == 0 || uh == 0 || uw > 1u << 20 || uh > 1u << 20) return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}
}  // namespace

std::shared_ptr<UISpriteSet> UISpriteSet::FromJson(const std::string& name, const std::string& json,
                                                   std::shared_ptr<UITexture> texture, std::string& error) {
    if (json.size() > kMaxJsonBytes) {
        error = "description over " + std::to_string(kMaxJsonBytes) + " bytes";
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "description is not a JSON object";
        return nullptr;
    }
    float ppu = 1.0f;
    if (auto it = doc.find("pixelsPerUnit"); it != doc.end()) {
        // Written as a negated comparison so that NaN would be refused too.
        if (!it->is_number() || !(it->get<double>() > 0.0) || it->get<double>() > 1e6) {
            error = "bad pixelsPerUnit";
            return nullptr;
        }
        ppu = it->get<float>();
    }
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array()) {
        error = "no sprite list";
        return nullptr;
    }
    if (sprites->size() > kMaxSprites) {
        error = "more than " + std::to_string(kMaxSprites) + " sprites";
        return nullptr;
    }
    // Read before texture is moved into the set below; afterwards the pointer would be empty. With
    // no texture the bounds are 1 x 1, which matches the white texture the set falls back to.
    const float tw = static_cast<float>(texture ? texture->width() : 1),
                th = static_cast<float>(texture ? texture->height() : 1);
    // Accepts exactly four numbers from 0 to 1e6. Rectangles and borders therefore cannot be
    // negative, and the sums tested below stay small.
    auto numbers = [](const nlohmann::json& a, float(&out)[4]) {
        if (!a.is_array() || a.size() != 4) return false;
        for (size_t i = 0; i < 4; ++i) {
            if (!a[i].is_number()) return false;
            double v = a[i].get<double>();
            if (!(v >= 0.0) || v > 1e6) return false;
            out[i] = static_cast<float>(v);
        }
        return true;
    };
    // Parsed whole before anything is kept: a bad entry leaves no half-made set.
    auto set = std::make_shared<UISpriteSet>(name, std::move(texture), ppu);
    for (size_t i = 0; i < sprites->size(); ++i) {
        const auto& e = (*sprites)[i];
        std::string where = "sprite " + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get<std::string>().empty()) {
            error = where + " has no name";
            return nullptr;
        }
        std::string sprite = e["name"].get<std::string>();
        // The id may be left out, but when given it must equal the entry's index. As duplicate
        // names are refused too, AddSprite's ids agree with the description.
        if (e.contains("id") &&
            (!e["id"].is_number_integer() || e["id"].get<long long>() != static_cast<long long>(i))) {
            error = where + " (" + sprite + ") is out of id order";
            return nullptr;
        }
        if (set->HasSprite(sprite)) {
            error = "sprite " + sprite + " appears twice";
            return nullptr;
        }
        // The rectangle must have an area and lie inside the atlas. At x 96 in an atlas 128 wide,
        // a width of 32 fits and 33 is refused.
        float r[4];
        if (!e.contains("rect") || !numbers(e["rect"], r) || r[2] <= 0.0f || r[3] <= 0.0f ||
            r[0] + r[2] > tw || r[1] + r[3] > th) {
            error = where + " (" + sprite + ") has a bad rect";
            return nullptr;
        }
        set->AddSprite(sprite, Rect(r[0], r[1], r[2], r[3]));
        if (e.contains("border")) {
            float b[4];
            // Opposite borders may meet but not overlap: in a sprite 20 wide, left 12 and right 8
            // pass, while 12 and 9 fail.
            if (!numbers(e["border"], b) || b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
                error = where + " (" + sprite + ") has a bad border";
                return nullptr;
            }
            set->SetBorder(sprite, Vector4(b[0], b[1], b[2], b[3]));
        }
    }
    return set;
}

std::shared_ptr<UISpriteSet> UISpriteSet::Load(const std::string& path) {
    auto fail = [&](const std::string& why) {
        Log::Warning("UISpriteSet: cannot load \"" + path + "\": " + why);
        return std::shared_ptr<UISpriteSet>();
    };
    // One path names both files; the asset type passed to Resolve tells them apart.
    std::string jsonFile = Resources::Resolve(typeid(TextAsset), path);
    std::string pngFile = Resources::Resolve(typeid(Texture2D), path);
    if (jsonFile.empty() || pngFile.empty())
        return fail("missing " + std::string(jsonFile.empty() ? ".json" : ".png"));
    std::optional<std::string> json = ReadFile(jsonFile, kMaxJsonBytes);
    if (!json) return fail("description unreadable or over the size cap");
    // The cap is the size of the largest allowed image as raw RGBA, 4096 * 4096 * 4 = 67108864
    // bytes.
    std::optional<std::string> png =
        ReadFile(pngFile, static_cast<uint64_t>(kMaxImageSide) * kMaxImageSide * 4);
    if (!png) return fail("image unreadable or over the size cap");
    std::string error;
    auto set = FromFiles(path, *json, std::move(*png), error);
    if (!set) return fail(error);
    return set;
}

std::shared_ptr<UISpriteSet> UISpriteSet::FromFiles(const std::string& path, const std::string& json,
                                                    std::string png, std::string& error) {
    // "UI/Menu" becomes "Menu", and a path without a slash is used whole.
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    int w = 0, h = 0;
    if (!PngSize(png, w, h)) {
        error = "image is not a PNG";
        return nullptr;
    }
    // Checked on the header's numbers, so an oversized image is refused before memory is set aside
    // for its pixels.
    if (w > kMaxImageSide || h > kMaxImageSide) {
        error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " over the cap of " +
                std::to_string(kMaxImageSide);
        return nullptr;
    }
    // Decoded when first drawn: most of the start-up's work was decoding atlases a headless
    // run never draws.
    return FromJson(name, json, UITexture::FromPng(path, w, h, std::move(png)), error);
}

// A set with the same name is replaced, and a null one is ignored. The name can be read in the
// same statement as std::move because that is just a cast; the pointer is emptied later, by the
// assignment.
void UISpriteSet::Register(std::shared_ptr<UISpriteSet> set) {
    if (set) Registry()[set->name()] = std::move(set);
}

std::shared_ptr<UISpriteSet> UISpriteSet::Find(const std::string& name) {
    auto it = Registry().find(name);
    // The registry is asked before the failed names, so a set registered by hand is found even if
    // loading that name failed earlier.
    if (it != Registry().end()) return it->second;
    if (name.empty() || Failed().count(name)) return nullptr;
    auto set = Load("UI/" + name);
    if (!set) {
        // Remembered so that later calls return at once without touching the files again.
        Failed().insert(name);
        return nullptr;
    }
    Registry()[name] = set;
    return set;
}

// Forgets the failures as well, so those names are tried again. Sets that callers still hold stay
// alive through their shared pointers.
void UISpriteSet::ClearRegistry() {
    Registry().clear();
    Failed().clear();
}

}  // namespace engine
