/*
 * Checks how materials, textures and prefabs take assets by path and give them back. The tests put
 * textures into engine::Resources, load a handle by the same path, then read the material's slot
 * or the count of users. Those counts, the lightmap switch and the quality setting are static, so
 * one handle's load shows in what another handle reads.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "foundation/assets/AssetHandles.h"
#include "tests/support/TestSupport.h"

namespace {

// Returns the texture itself so that tests can compare pointers and not just contents.
std::shared_ptr<engine::Texture2D> AddTexture(const std::string& path, int width = 2) {
    auto t = std::make_shared<engine::Texture2D>(width, width);
    engine::Resources::Add(path, t);
    return t;
}

// Each call makes a new Material, so two handles on one path share the cached texture but not the
// slot it fills.
QVSmartMaterial MaterialFor(const std::string& tex, const std::string& lightmap = "") {
    QVSmartMaterial m;
    m.Mat = std::make_shared<engine::Material>();
    m.TexturePath = tex;
    m.LightmapTexturePath = lightmap;
    return m;
}

// The count goes 2, 1, 1, -1. The second Unload of a must not take away the reference b still
// holds, and -1 means the path has left the cache, not that nobody uses it.
TEST(QVSmartMaterial, SharedTextureIsCountedAndDroppedWithTheLastUser) {
    auto tex = AddTexture("Characters/Cat1");
    QVSmartMaterial a = MaterialFor("Characters/Cat1"), b = MaterialFor("Characters/Cat1");
    a.Load();
    b.Load();
    EXPECT_EQ(a.Mat->mainTexture(), tex);
    EXPECT_EQ(b.Mat->mainTexture(), tex);
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("Characters/Cat1"), 2);
    a.Unload();
    EXPECT_EQ(a.Mat->mainTexture(), nullptr);
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("Characters/Cat1"), 1);
    a.Unload();  // nothing more of a's to give back
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("Characters/Cat1"), 1);
    b.Unload();
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("Characters/Cat1"), -1);
}

TEST(QVSmartMaterial, AMaterialReleasesOnlyWhatItTook) {
    AddTexture("T");
    QVSmartMaterial holder = MaterialFor("T");
    holder.Load();
    QVSmartMaterial preset = MaterialFor("T");
    preset.Mat->setMainTexture(std::make_shared<engine::Texture2D>());
    preset.Load();  // its slot is filled already: no reference taken
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("T"), 1);
    // Unload still empties the slot, even though the texture in it was not loaded by this handle,
    // but the holder's count stays at 1.
    preset.Unload();
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("T"), 1);
    EXPECT_EQ(preset.Mat->mainTexture(), nullptr);
}

TEST(QVSmartMaterial, LightmapsFollowTheSwitch) {
    AddTexture("T");
    auto light = AddTexture("L");
    // With the switch off, Load skips the lightmap path altogether, so no cache entry is made for
    // it.
    QVSmartMaterial::UsingLightmaps = false;
    QVSmartMaterial m = MaterialFor("T", "L");
    m.Load();
    EXPECT_EQ(m.Mat->GetTexture("_LightMap"), nullptr);
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("L"), -1);
    m.Mat->SetTexture("_LightMap", light);  // set by someone else
    m.Unload();
    EXPECT_EQ(m.Mat->GetTexture("_LightMap"), nullptr);

    QVSmartMaterial::UsingLightmaps = true;
    m.Load();
    EXPECT_EQ(m.Mat->GetTexture("_LightMap"), light);
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("L"), 1);
    m.Unload();
    EXPECT_EQ(QVSmartMaterial::CachedRefCount("L"), -1);
}

TEST(QVSmartMaterial, MissingTexturesAndMaterials) {
    engine::LogCapture log(true);
    QVSmartMaterial a = MaterialFor("Nope"), b = MaterialFor("Nope");
    a.Load();
    b.Load();
    EXPECT_EQ(a.Mat->mainTexture(), nullptr);
    // Counts only lines with exactly this text, so other messages from the failed load do not
    // disturb the total.
    int ours = 0;
    for (const auto& l : log.lines())
        ours += l.message == "QVSmartMaterial: Problem loading texture from path: Nope";
    EXPECT_EQ(ours, 1);  // the failed entry stays cached
    // This handle has no Material. Load must cope with that, and Unload reports it with an error
    // that names the path.
    QVSmartMaterial none;
    none.TexturePath = "X";
    none.Load();
    none.Unload();
    EXPECT_TRUE(log.Contains("Problem Unloading texture: X", engine::LogType::Error));
}

// The "-sd" texture is 1 pixel wide against 2 for the full one, so a multiplier of 2 gives the
// same size. Only level "0" picks it; an empty setting counts as full quality.
TEST(SmartTexture2D, HalfSizeVariantAtTheLowestQuality) {
    auto sd = AddTexture("Env/Sky-sd", 1);
    auto full = AddTexture("Env/Sky", 2);
    for (const char* level : {"0", "3", ""}) {
        SCOPED_TRACE(level);
        engine::Settings::Set("quality.level", level);
        SmartTexture2D t("Env/Sky");
        bool lowest = std::string(level) == "0";
        EXPECT_EQ(t.Texture(), lowest ? sd : full);
        EXPECT_FLOAT_EQ(t.SizeMultiplier, lowest ? 2.0f : 1.0f);
        EXPECT_EQ(SmartTexture2D::LoadedTextures(), 1);
        t.Unload();
        EXPECT_EQ(SmartTexture2D::LoadedTextures(), 0);
        // Both textures are registered again so that the next level finds them, whatever Unload
        // dropped.
        engine::Resources::Add("Env/Sky-sd", sd);
        engine::Resources::Add("Env/Sky", full);
    }
    SmartTexture2D missing("Env/None");
    EXPECT_EQ(missing.Texture(), nullptr);
    missing.Unload();
    EXPECT_EQ(SmartTexture2D::LoadedTextures(), 0);
}

TEST(QVSmartMesh, TextForm) {
    QVSmartMesh mesh;
    EXPECT_EQ(mesh.ToString(), "Unset");
    mesh.MeshPath = "Models/Bin";
    EXPECT_EQ(mesh.ToString(), "Models/Bin");
}

}  // namespace

namespace {

TEST(QVSmartPrefab, LoadsItsTemplateOnFirstRequest) {
    engine::ModelAsset::RegisterResourceLoader();
    auto* prefab = engine::SceneObject::Create("holder")->AddComponent<QVSmartPrefab>();
    EXPECT_EQ(prefab->GetPrefab(), nullptr);  // no name: nothing is loaded
    prefab->prefabName = "Obstacles/Hoop";
    engine::SceneObject* hoop = prefab->GetPrefab();
    ASSERT_NE(hoop, nullptr);
    // The second request returns the object kept in prefabObject; Unload clears that field.
    EXPECT_EQ(prefab->GetPrefab(), hoop);
    prefab->Unload();
    EXPECT_EQ(prefab->prefabObject, nullptr);

    // The name changes after Unload, so no kept template stands in the way and the new path is
    // looked up.
    prefab->prefabName = "Obstacles/NoSuchModel";
    engine::LogCapture log(true);
    EXPECT_EQ(prefab->GetPrefab(), nullptr);
    EXPECT_TRUE(
        log.Contains("QVSmartPrefab: no template at path: Obstacles/NoSuchModel", engine::LogType::Error));
}

}  // namespace
