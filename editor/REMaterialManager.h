#pragma once
// The editor's flat preview materials, one per texture and kind: plain (unlit), semi-transparent
// and transparent.
#include <map>
#include <memory>

namespace engine {
class Material;
class SceneObject;
class Texture2D;
}  // namespace engine

class REMaterialManager {
public:
    static REMaterialManager& Instance();

    // None for no texture; the same material for the same texture.
    std::shared_ptr<engine::Material> GetBasicMaterial(const std::shared_ptr<engine::Texture2D>& tex);
    std::shared_ptr<engine::Material> GetSemiAlphaMaterial(const std::shared_ptr<engine::Texture2D>& tex);
    std::shared_ptr<engine::Material> GetBasicAlphaMaterial(const std::shared_ptr<engine::Texture2D>& tex);

    // Every renderer on the object and its children (inactive ones too) with a textured material
    // gets the cached material of that texture: plain, semi-transparent (alpha and semi) or
    // transparent (alpha only). A material without a texture keeps its own colours.
    static void SetAllChildRenderersBasic(engine::SceneObject* obj, bool alpha = false, bool semi = false);

private:
    using Map = std::map<const engine::Texture2D*, std::shared_ptr<engine::Material>>;
    std::shared_ptr<engine::Material> Get(Map& map, const std::shared_ptr<engine::Texture2D>& tex, int kind);
    Map m_MaterialList, m_SemiAlphaMaterialList, m_AlphaMaterialList;
};
