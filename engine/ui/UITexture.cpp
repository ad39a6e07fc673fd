#include "engine/ui/UITexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

UITexture::UITexture(int width, int height, int channels, std::vector<uint8_t> pixels)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      channels_(channels == 1 ? 1 : 4),
      pixels_(std::move(pixels)) {
    pixels_.resize(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_), 0);
}

std::shared_ptr<UITexture> UITexture::SolidColor(int width, int height, Color c) {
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

std::shared_ptr<UITexture> UITexture::FromTexture(const Texture2D& t) {
    const auto& src = t.pixels();
    size_t row = static_cast<size_t>(t.width()) * 4;
    std::vector<uint8_t> px(src.size());
    for (int y = 0; y < t.height(); ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(t.height() - 1 - y) * row),
                    row, px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    return std::make_shared<UITexture>(t.width(), t.height(), 4, std::move(px));
}

const std::shared_ptr<UITexture>& UITexture::White() {
    static std::shared_ptr<UITexture> white = SolidColor(1, 1, Color::White());
    return white;
}

Color UITexture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(channels_);
    if (channels_ == 1) return {1, 1, 1, pixels_[i] / 255.0f};
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

UISpriteSet::UISpriteSet(std::string name, std::shared_ptr<UITexture> texture, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(texture ? std::move(texture) : UITexture::White()),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

int UISpriteSet::AddSprite(const std::string& sprite, Rect texels) {
    if (!HasSprite(sprite)) order_.push_back(sprite);
    sprites_[sprite] = texels;
    return GetSpriteId(sprite);
}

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
}  // namespace

void UISpriteSet::Register(std::shared_ptr<UISpriteSet> set) {
    if (set) Registry()[set->name()] = std::move(set);
}

std::shared_ptr<UISpriteSet> UISpriteSet::Find(const std::string& name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) return it->second;
    Log::Warning("UISpriteSet: no sprite set named " + name);
    return nullptr;
}

void UISpriteSet::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
