/*
 * Helpers that parse hexadecimal colours, cut a sprite's area out of its texture and list a
 * transform's children. Bad input is treated differently by kind: a wrong colour length is logged
 * and gives white, a wrong digit throws, and a missing texture or transform gives an empty result.
 */
#include "foundation/utility/Extensions.h"

#include "foundation/log/EditorDebug.h"

namespace Extensions {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument(std::string("not a hexadecimal digit: ") + c);
}
float Pair(std::string_view hex, size_t at) {
    // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    return static_cast<float>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1])) / 255.0f;
}
}  // namespace

engine::Color Colors::ColorExtension::Hex(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) {
        QVUtils::EditorDebug::Log("hex length: " + std::to_string(hex.size()));
        QVUtils::EditorDebug::Log("hex % 2 == " + std::to_string(hex.size() % 2));
        return engine::Color::White();
    }
    return {Pair(hex, 0), Pair(hex, 2), Pair(hex, 4), hex.size() == 8 ? Pair(hex, 6) : 1.0f};
}

std::shared_ptr<engine::Texture2D> Sprites::SpriteExtension::TextureFromSprite(const engine::Sprite& sprite) {
    const auto& source = sprite.texture;
    if (!source) return nullptr;
    const engine::Rect& r = sprite.rect;
    // A sprite covering the whole texture gets the source itself, not a copy, so writing to the
    // result changes the source.
    if (r.x == 0 && r.y == 0 && r.width == static_cast<float>(source->width()) &&
        r.height == static_cast<float>(source->height()))
        return source;
    int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
    // The texture is at least 1 x 1, but the loops use the unclamped size and copy nothing for an
    // empty area.
    auto texture = std::make_shared<engine::Texture2D>(width > 0 ? width : 1, height > 0 ? height : 1);
    int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, source->GetPixel(x0 + x, y0 + y));
    texture->Apply();
    return texture;
}

std::vector<engine::Transform*> Transforms::TransformExtension::AllChildren(engine::Transform* transform,
                                                                            bool includeInactive) {
    std::vector<engine::Transform*> children;
    if (!transform) return children;
    const auto& all = transform->children();
    // Direct children only, last sibling first; activeSelf ignores whether a parent is inactive.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (includeInactive || (*it)->sceneObject()->activeSelf()) children.push_back(*it);
    return children;
}

}  // namespace Extensions
