/*
 * Builds flat, unlit materials for the editor and caches them, so that asking again for the same
 * texture and kind gives the same material. The three public getters share one lookup, each with
 * its own map. SetAllChildRenderersBasic goes through the single instance to swap the materials of
 * a whole object tree.
 */
#include "editor/REMaterialManager.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

REMaterialManager& REMaterialManager::Instance() {
    static REMaterialManager instance;
    return instance;
}

// The map and the kind must belong together, because the key is only the texture's address: asking
// the plain map for kind 1 would return a plain material already stored there.
std::shared_ptr<engine::Material> REMaterialManager::Get(Map& map,
                                                         const std::shared_ptr<engine::Texture2D>& tex,
                                                         int kind) {
    if (!tex) return nullptr;
    if (auto it = map.find(tex.get()); it != map.end()) return it->second;
    auto m = std::make_shared<engine::Material>(kind == 0 ? engine::ShaderKind::Unlit
                                                          : engine::ShaderKind::UnlitTransparent);
    m->name = kind == 1 ? "Editor/REUnlitAlpha" : (kind == 2 ? "Editor/Alpha" : "Editor/Unlit");
    m->setMainTexture(tex);
    // Kinds 1 and 2 share the transparent shader; only kind 1 also gets half opacity, with white
    // leaving the hue alone.
    if (kind == 1) m->setColor(engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    map[tex.get()] = m;
    return m;
}

std::shared_ptr<engine::Material> REMaterialManager::GetBasicMaterial(
    const std::shared_ptr<engine::Texture2D>& tex) {
    return Get(m_MaterialList, tex, 0);
}
std::shared_ptr<engine::Material> REMaterialManager::GetSemiAlphaMaterial(
    const std::shared_ptr<engine::Texture2D>& tex) {
    return Get(m_SemiAlphaMaterialList, tex, 1);
}
std::shared_ptr<engine::Material> REMaterialManager::GetBasicAlphaMaterial(
    const std::shared_ptr<engine::Texture2D>& tex) {
    return Get(m_AlphaMaterialList, tex, 2);
}

void REMaterialManager::SetAllChildRenderersBasic(engine::SceneObject* obj, bool alpha, bool semi) {
    if (!obj) return;
    REMaterialManager& mm = Instance();
    for (engine::MeshRenderer* r : obj->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        std::shared_ptr<engine::Material> current = r->sharedMaterial();
        if (!current || !current->mainTexture()) continue;
        auto tex = current->mainTexture();
        // The new material has the same texture, so a later call can switch modes again. Without
        // alpha, semi has no effect.
        r->setSharedMaterial(!alpha ? mm.GetBasicMaterial(tex)
                                    : (semi ? mm.GetSemiAlphaMaterial(tex) : mm.GetBasicAlphaMaterial(tex)));
    }
}
