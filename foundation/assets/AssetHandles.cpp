/*
 * Loads textures and model templates by resource path on demand and gives them up again on
 * request. Materials share one map of counted textures: loading takes a reference for an empty
 * slot and notes its path, and unloading returns the noted references. The single texture and the
 * prefab handle bypass that map, asking the engine's resources directly and keeping their own
 * result.
 */
#include "foundation/assets/AssetHandles.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "foundation/log/EditorDebug.h"

namespace {
constexpr const char* kLightMap = "_LightMap";
}

bool QVSmartMaterial::UsingLightmaps = true;

std::map<std::string, QVSmartMaterial::SmartTexture>& QVSmartMaterial::m_CachedTextures() {
    static std::map<std::string, SmartTexture> cache;
    return cache;
}

// Calling this again with filled slots takes no second reference. A slot whose texture was missing
// stays empty, so the next call returns its reference and asks for the path anew.
void QVSmartMaterial::Load() {
    if (!Mat) return;
    // A slot emptied since the last load gives back that load's reference first.
    if (!Mat->mainTexture()) {
        if (!heldMain_.empty()) RemoveTextureByString(heldMain_);
        Mat->setMainTexture(LoadTextureFromString(TexturePath));
        heldMain_ = TexturePath;
    }
    if (!LightmapTexturePath.empty() && !Mat->GetTexture(kLightMap) && UsingLightmaps) {
        if (!heldLightmap_.empty()) RemoveTextureByString(heldLightmap_);
        Mat->SetTexture(kLightMap, LoadTextureFromString(LightmapTexturePath));
        heldLightmap_ = LightmapTexturePath;
    }
}

void QVSmartMaterial::Unload() {
    if (!Mat) {
        QVUtils::EditorDebug::LogError("Problem Unloading texture: " + TexturePath);
        return;
    }
    // The noted path is used because TexturePath may have changed since the load. Clearing it
    // keeps a second Unload() from giving the reference back twice.
    if (!heldMain_.empty()) RemoveTextureByString(heldMain_);
    heldMain_.clear();
    Mat->setMainTexture(nullptr);
    if (!LightmapTexturePath.empty()) {
        Mat->SetTexture(kLightMap, nullptr);
        if (!heldLightmap_.empty()) RemoveTextureByString(heldLightmap_);
        heldLightmap_.clear();
    }
}

// A failed load is cached too, as a null texture, so further holders neither retry nor log it. Two
// materials on one path count 1, then 2; their unloads bring it to 1, then 0, and the entry goes.
std::shared_ptr<engine::Texture2D> QVSmartMaterial::LoadTextureFromString(const std::string& texName) {
    auto& cache = m_CachedTextures();
    auto it = cache.find(texName);
    if (it != cache.end()) {
        ++it->second.RefCount;
        return it->second.Tex;
    }
    SmartTexture entry = LoadNewTextureFromRes(texName);
    entry.RefCount = 1;
    return cache.emplace(texName, entry).first->second.Tex;
}

QVSmartMaterial::SmartTexture QVSmartMaterial::LoadNewTextureFromRes(const std::string& texName) {
    SmartTexture entry;
    entry.Tex = engine::Resources::Load<engine::Texture2D>(texName);
    if (!entry.Tex)
        QVUtils::EditorDebug::LogError("QVSmartMaterial: Problem loading texture from path: " + texName);
    return entry;
}

void QVSmartMaterial::RemoveTextureByString(const std::string& texName) {
    auto& cache = m_CachedTextures();
    auto it = cache.find(texName);
    if (it == cache.end()) return;
    // The texture itself goes with the engine's sweep of unused assets.
    if (--it->second.RefCount <= 0) cache.erase(it);
}

int QVSmartMaterial::CachedRefCount(const std::string& texName) {
    auto it = m_CachedTextures().find(texName);
    return it == m_CachedTextures().end() ? -1 : it->second.RefCount;
}

void QVSmartMaterial::ClearCacheForTests() {
    m_CachedTextures().clear();
}

int SmartTexture2D::m_LoadedTextures = 0;

std::shared_ptr<engine::Texture2D> SmartTexture2D::Texture() {
    if (!loaded_) LoadTexture();
    return m_BaseTex;
}

void SmartTexture2D::LoadTexture() {
    // Set even when nothing is found, so Texture() does not search again on every read; a direct
    // call to LoadTexture() does.
    loaded_ = true;
    std::shared_ptr<engine::Texture2D> found;
    std::string quality = engine::Settings::Get("quality.level");
    // from_chars leaves this value alone when the text is empty or not a number, so such a setting
    // picks the full-size texture, as "2" would.
    int level = -1;
    std::from_chars(quality.data(), quality.data() + quality.size(), level);
    if (level == 0) {
        found = engine::Resources::Load<engine::Texture2D>(m_TexturePath + SDSuffix);
        if (found) {
            SizeMultiplier = 2.0f;
            loadedPath_ = m_TexturePath + SDSuffix;
        }
    }
    if (!found) {
        found = engine::Resources::Load<engine::Texture2D>(m_TexturePath);
        if (found) loadedPath_ = m_TexturePath;
    }
    // Only a texture actually loaded counts, so Unload can balance it.
    if (found && !m_BaseTex) ++m_LoadedTextures;
    // A failed reload keeps the texture already held.
    if (found || !m_BaseTex) m_BaseTex = found;
}

void SmartTexture2D::Unload() {
    if (!m_BaseTex) return;
    --m_LoadedTextures;
    m_BaseTex.reset();
    // loadedPath_ names the variant really loaded, which the current quality level may no longer
    // select.
    engine::Resources::Unload(loadedPath_);
    loadedPath_.clear();
    loaded_ = false;
}

// After a failed load prefabObject stays null, so the next call tries, and logs, again.
engine::SceneObject* QVSmartPrefab::GetPrefab() {
    if (!prefabObject) Load();
    return prefabObject;
}

void QVSmartPrefab::Load() {
    if (prefabName.empty()) return;
    asset_ = engine::Resources::Load<engine::ModelAsset>(prefabName);
    prefabObject = asset_ ? asset_->templateObject() : nullptr;
    if (!prefabObject) QVUtils::EditorDebug::LogError("QVSmartPrefab: no template at path: " + prefabName);
}

void QVSmartPrefab::Unload() {
    prefabObject = nullptr;
    asset_.reset();
}
