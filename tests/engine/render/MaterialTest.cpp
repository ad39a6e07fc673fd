/*
 * Pins down how materials keep their properties and who sees a change to them. The Material tests
 * cover defaults, copies and the draw parameters, which must match the properties after each
 * setter and each copy. The MeshRenderer tests cover sharing: several renderers can point at one
 * material until one of them asks for its own through material() or materials(), and from then on
 * its edits stay with it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST(Material, PropertiesReadTheirDefaultsUntilSet) {
    Material m(ShaderKind::Unlit);
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_EQ(m.GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    EXPECT_FALSE(m.mainTexture());
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.0f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1.0f));
    // The default was read a few lines up, and reading it must not count as setting it.
    EXPECT_FALSE(m.HasProperty("_Alpha"));

    m.SetFloat("_Alpha", 0.25f);
    m.SetTextureOffset("_MainTex", {0.0f, 0.8333f});
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.25f);
    // Set by property name and read through the shorthand: both must reach the same "_MainTex"
    // entry.
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.0f, 0.8333f));
    EXPECT_TRUE(m.HasProperty("_Alpha"));
}

TEST(Material, CopiesAreIndependentButShareTextures) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    Material a(ShaderKind::AlphaCutout);
    a.name = "shield";
    a.setColor(Color::Red());
    a.SetFloat("_Alpha", 0.5f);
    a.setMainTexture(tex);
    a.SetTexture("_LightMap", tex);

    Material b = a;
    b.SetFloat("_Alpha", 1.0f);
    b.setColor(Color::Blue());
    // The same texture sits in two slots, so clearing one in the copy must leave the copy's main
    // texture and the light map of a alone.
    b.SetTexture("_LightMap", nullptr);
    EXPECT_EQ(a.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(a.color(), Color::Red());
    EXPECT_EQ(a.GetTexture("_LightMap"), tex);
    EXPECT_EQ(b.mainTexture(), tex);

    // Starts with another shader and a name of its own, to show that copying properties brings the
    // shader along but keeps the name.
    Material c(ShaderKind::Lit);
    c.name = "letters";
    c.CopyPropertiesFromMaterial(a);
    EXPECT_EQ(c.shader, ShaderKind::AlphaCutout);
    EXPECT_EQ(c.name, "letters");
    EXPECT_EQ(c.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(c.mainTexture(), tex);
}

TEST(Material, DrawParametersFollowEveryChange) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    Material m(ShaderKind::AlphaCutout);
    // Read once before the setters run, so that values worked out here and not refreshed
    // afterwards would show up below.
    EXPECT_EQ(m.drawParams().alpha, 1.0f);
    EXPECT_EQ(m.drawParams().cutoff, 0.5f);
    EXPECT_EQ(m.drawParams().color, Color::White());
    EXPECT_FALSE(m.drawParams().mainTexture);

    m.SetFloat("_Alpha", 0.25f);  // what the shield does every frame
    m.SetFloat("_Cutoff", 0.1f);
    m.setColor(Color::Red());
    m.setMainTexture(tex);
    m.SetTexture("_LightMap", tex);
    m.setMainTextureScale({2, 3});
    m.setMainTextureOffset({0.5f, 0.25f});
    const Material::DrawParams& p = m.drawParams();
    EXPECT_EQ(p.alpha, 0.25f);
    EXPECT_EQ(p.cutoff, 0.1f);
    EXPECT_EQ(p.color, Color::Red());
    EXPECT_EQ(p.mainTexture, tex.get());
    EXPECT_EQ(p.lightMap, tex.get());
    // Scale comes first, in x and y, then the offset in z and w.
    EXPECT_EQ(p.st, Vector4(2, 3, 0.5f, 0.25f));

    // Copies start from the same values and then go their own way.
    Material copy = m;
    copy.SetFloat("_Alpha", 0.75f);
    EXPECT_EQ(copy.drawParams().alpha, 0.75f);
    EXPECT_EQ(m.drawParams().alpha, 0.25f);
    Material plain(ShaderKind::Lit);
    // The result is dropped on purpose: the parameters have been asked for once before the copy
    // replaces the properties beneath them.
    plain.drawParams();
    plain.CopyPropertiesFromMaterial(copy);
    EXPECT_EQ(plain.drawParams().alpha, 0.75f);
    EXPECT_EQ(plain.drawParams().mainTexture, tex.get());
    plain.SetTexture("_MainTex", nullptr);
    EXPECT_FALSE(plain.drawParams().mainTexture);
}

TEST(MeshRenderer, InstanceMaterialLeavesOtherUsersAlone) {
    auto shared = std::make_shared<Material>(ShaderKind::UnlitTransparent);
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    // The first call gives this renderer a copy and puts it in the shared slot too, so later calls
    // to material() and sharedMaterial() both return that copy.
    auto own = a->material();
    own->SetFloat("_Alpha", 0.1f);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(shared->GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(own->shader, ShaderKind::UnlitTransparent);
}

TEST(MeshRenderer, CopiesShareMaterialsUntilTheyAskForTheirOwn) {
    auto* tmpl = SceneObject::CreateTemplate("coin");
    auto* r = tmpl->AddComponent<MeshRenderer>();
    r->setSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});
    tmpl->AddComponent<MeshFilter>()->setSharedMesh(Mesh::Box());

    auto copy = World::Instantiate(tmpl);
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(cr);
    // Compares pointers, so the copy must hold the very same materials, not equal ones.
    EXPECT_EQ(cr->sharedMaterials(), r->sharedMaterials());
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), tmpl->GetComponent<MeshFilter>()->sharedMesh());
    // Asking for materials() splits the copy from its template; the template's second material
    // must keep its default white.
    cr->materials()[1]->setColor(Color::Green());
    EXPECT_EQ(r->sharedMaterials()[1]->color(), Color::White());
}

}  // namespace
