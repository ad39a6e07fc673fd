/*
 * Keeps a material's properties in maps keyed by name and derives from them one flat record for
 * drawing. Each setter writes its map and marks that record stale; the next drawParams() call
 * rebuilds it, with the getters filling in defaults for unset names. A new way of changing a
 * property has to set the flag too, or draws go on reading the old values.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind s) : shader(s) {}
Material::~Material() = default;

float Material::GetFloat(const std::string& n) const {
    if (auto it = floats_.find(n); it != floats_.end()) return it->second;
    // Defaults the shaders assume when the property was never set.
    if (n == "_Alpha") return 1.0f;
    if (n == "_Cutoff") return 0.5f;
    return 0.0f;
}
void Material::SetFloat(const std::string& n, float v) {
    floats_[n] = v;
    paramsStale_ = true;
}

Color Material::GetColor(const std::string& n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::White() : it->second;
}
void Material::SetColor(const std::string& n, const Color& v) {
    colors_[n] = v;
    paramsStale_ = true;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetTexture(const std::string& n, std::shared_ptr<Texture2D> t) {
    textures_[n] = std::move(t);
    paramsStale_ = true;
}

Vector2 Material::GetTextureOffset(const std::string& n) const {
    auto it = placements_.find(n);
    return it == placements_.end() ? Vector2(0.0f) : it->second.offset;
}
void Material::SetTextureOffset(const std::string& n, const Vector2& o) {
    // A missing entry is created with scale 1, so setting only the offset leaves the texture
    // unscaled.
    placements_[n].offset = o;
    paramsStale_ = true;
}

Vector2 Material::GetTextureScale(const std::string& n) const {
    auto it = placements_.find(n);
    return it == placements_.end() ? Vector2(1.0f) : it->second.scale;
}
void Material::SetTextureScale(const std::string& n, const Vector2& s) {
    placements_[n].scale = s;
    paramsStale_ = true;
}

bool Material::HasProperty(const std::string& n) const {
    // Looks for entries, not values: a texture set to none counts, while "_Alpha" reads 1 without
    // counting until it is set.
    return floats_.count(n) || colors_.count(n) || textures_.count(n) || placements_.count(n);
}

void Material::CopyPropertiesFromMaterial(const Material& o) {
    if (this == &o) return;
    shader = o.shader;
    floats_ = o.floats_;
    colors_ = o.colors_;
    textures_ = o.textures_;
    placements_ = o.placements_;
    paramsStale_ = true;
}

void Material::RefreshDrawParams() const {
    params_.color = GetColor("_Color");
    params_.alpha = GetFloat("_Alpha");
    params_.cutoff = GetFloat("_Cutoff");
    Vector2 scale = GetTextureScale("_MainTex"), offset = GetTextureOffset("_MainTex");
    params_.st = Vector4(scale.x, scale.y, offset.x, offset.y);
    // Found in the map directly, since only the raw pointer is kept and GetTexture would copy a
    // shared_ptr.
    auto tex = textures_.find("_MainTex");
    params_.mainTexture = tex == textures_.end() ? nullptr : tex->second.get();
    auto lm = textures_.find("_LightMap");
    params_.lightMap = lm == textures_.end() ? nullptr : lm->second.get();
    paramsStale_ = false;
}

}  // namespace engine
