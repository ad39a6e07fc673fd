#pragma once
// Assets named by resource path and loaded only when needed. Material
// textures come from a cache shared by every QVSmartMaterial, counted so that
// a texture used by several materials is loaded once and dropped from the
// cache when the last holder lets go; each holder releases only the
// references it took.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

class QVSmartMaterial {
public:
    struct SmartTexture {
        std::shared_ptr<engine::Texture2D> Tex;  // none when loading failed
        int RefCount = 0;
    };

    static bool UsingLightmaps;

    std::shared_ptr<engine::Material> Mat;
    std::string TexturePath;
    std::string LightmapTexturePath;
    std::string MatPath;
    int RefCount = 0;

    // Fills the material's empty main and light-map slots from the cache.
    void Load();
    // Empties the slots and gives back the references this material took.
    void Unload();

    // The cache's count for a path; -1 when the path is not cached.
    static int CachedRefCount(const std::string& texName);
    static void ClearCacheForTests();

private:
    static std::shared_ptr<engine::Texture2D> LoadTextureFromString(const std::string& texName);
    static SmartTexture LoadNewTextureFromRes(const std::string& texName);
    static void RemoveTextureByString(const std::string& texName);
    static std::map<std::string, SmartTexture>& m_CachedTextures();

    // The paths whose references this material holds.
    std::string heldMain_;
    std::string heldLightmap_;
};

// One texture, with its half-size variant ("-sd") preferred at the lowest
// quality level (the setting "quality.level" 0).
class SmartTexture2D {
public:
    static constexpr const char* SDSuffix = "-sd";

    SmartTexture2D() = default;
    explicit SmartTexture2D(std::string texturePath) : m_TexturePath(std::move(texturePath)) {}

    // Loads on first read; none when neither resource was found.
    std::shared_ptr<engine::Texture2D> Texture();
    void LoadTexture();
    void Unload();

    // Textures loaded minus textures unloaded.
    static int LoadedTextures() { return m_LoadedTextures; }
    static void ResetForTests() { m_LoadedTextures = 0; }

    std::string m_TexturePath;
    float SizeMultiplier = 1.0f;

private:
    static int m_LoadedTextures;
    std::shared_ptr<engine::Texture2D> m_BaseTex;
    std::string loadedPath_;
    bool loaded_ = false;
};

namespace engine {
class ModelAsset;
}

// A scene component that loads one template by resource path on first request.
class QVSmartPrefab : public engine::Cloneable<QVSmartPrefab, engine::Behaviour> {
public:
    engine::SceneObject* prefabObject = nullptr;
    std::string prefabName;

    // The template, loaded when none is held; none when loading failed.
    engine::SceneObject* GetPrefab();
    // Nothing for an empty name; a path that holds no template is logged.
    void Load();
    // Forgets the template; the engine keeps model templates loaded.
    void Unload();

private:
    std::shared_ptr<engine::ModelAsset> asset_;
};

class QVSmartMesh {
public:
    engine::Ref<engine::SceneObject> obj;
    std::string Name;
    std::string MeshPath;
    std::vector<QVSmartMaterial> Materials;

    // MeshPath, or "Unset" when there is none.
    std::string ToString() const { return MeshPath.empty() ? "Unset" : MeshPath; }
};
