#pragma once
// Extension operations on colours, materials, sprites, transforms and lists.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/maths/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Extensions {

namespace Colors {
class ColorExtension {
public:
    // "RRGGBB" or "RRGGBBAA" in either letter case; any other length gives white
    // with two log lines. A character that is not a hex digit throws std::invalid_argument.
    static engine::Color Hex(std::string_view hex);
    // Parses and discards; value is not changed.
    static void Hex(const engine::Color& value, std::string_view hex) { (void)value, (void)Hex(hex); }
    static engine::Color Inverse(const engine::Color& value) {
        return {1.0f - value.r, 1.0f - value.g, 1.0f - value.b, value.a};
    }
    static engine::Color Inverse(const engine::Color& value, float alpha) {
        return {1.0f - value.r, 1.0f - value.g, 1.0f - value.b, alpha};
    }
};
}  // namespace Colors

namespace Materials {
class MaterialExtension {
public:
    static void CopyMaterial(engine::Material& material, const engine::Material& toCopy) {
        material.shader = toCopy.shader;
        material.CopyPropertiesFromMaterial(toCopy);
    }
};
}  // namespace Materials

namespace Sprites {
class SpriteExtension {
public:
    // The sprite's own texture when the sprite covers all of it; otherwise a
    // new texture holding the sprite's rectangle.
    static std::shared_ptr<engine::Texture2D> TextureFromSprite(const engine::Sprite& sprite);
};
}  // namespace Sprites

namespace Transforms {
class TransformExtension {
public:
    // Direct children from the last to the first; inactive ones only when asked.
    static std::vector<engine::Transform*> AllChildren(engine::Transform* transform, bool includeInactive);
    template <class T>
    static std::vector<T*> AllChildrenOfType(engine::Transform* transform, bool includeInactive) {
        std::vector<T*> found;
        for (engine::Transform* child : AllChildren(transform, includeInactive))
            if (T* c = child->sceneObject()->GetComponent<T>()) found.push_back(c);
        return found;
    }
};
}  // namespace Transforms

namespace Ilist {
class IListExtension {
public:
    // The list must not be empty.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("GetRandom of an empty list");
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
    template <class T>
    static std::vector<T> CreateArrayWithDefault(int length, const T& defaultVal) {
        return std::vector<T>(length > 0 ? static_cast<size_t>(length) : 0, defaultVal);
    }
};
}  // namespace Ilist

}  // namespace Extensions
