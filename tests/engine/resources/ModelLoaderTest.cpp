/*
 * Checks how a glTF file becomes a template object tree: mirrored transforms, extras turned into
 * tags, layers, flags and colliders, then meshes, materials and clips. ExpectCrate holds the
 * expected tree once; the run over three storage forms and the rebuild after a world reset both
 * hand it their template. The ModelResources tests point the global resources path at a temporary
 * folder, write changed models there and load them by file path or through Resources. Cases that
 * edit the JSON start from a fresh copy of the good crate, so a result can differ only through
 * that one edit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Model.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) {
    return test::SourcePath("tests/engine/resources/fixtures/" + name);
}

// The tolerance is absolute, which suits the crate's small coordinates, and a failure names the
// axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The crate fixture as it must arrive, whatever form it was stored in.
void ExpectCrate(SceneObject* root) {
    // A failed ASSERT leaves only this helper, not the test that called it. It has to come before
    // each pointer is used, here and below.
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isTemplate());
    EXPECT_EQ(root->name(), "Crate");
    EXPECT_EQ(root->tag(), "Pipe");
    ASSERT_EQ(root->transform()->childCount(), 3);

    // TRS, mirrored into the left-handed engine: x flips, and the lid that
    // faced glTF's +x (its left) faces the engine's -x (still its left).
    Transform* lid = root->transform()->Find("Lid");
    ASSERT_TRUE(lid);
    ExpectNear(lid->localPosition(), {-1, 2, 3});
    ExpectNear(lid->localScale(), {2, 2, 2});
    ExpectNear(lid->forward(), {-1, 0, 0});

    SceneObject* o = lid->sceneObject();
    // Layer 15 is also the bit that the raycast mask in
    // OneTemplatePerPathThatCopiesCarryIntoTheWorld selects, so the two must change together.
    EXPECT_EQ(o->layer(), 15);
    EXPECT_EQ(o->tag(), "Slide");
    // Extras without a meaning of their own end up here with their kind kept. "layer" was used up
    // by the object itself, so it must not show up again as a flag.
    auto* flags = o->GetComponent<ModelFlags>();
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->GetInt("spin"), 45);
    EXPECT_EQ(flags->GetString("label"), "lid");
    EXPECT_TRUE(flags->GetBool("label", true));  // another kind reads the default
    EXPECT_FALSE(flags->Has("layer"));

    auto* box = o->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    // The mirror negates the centre's x, but a size is an extent and stays positive on every axis.
    ExpectNear(box->center(), {-0.5f, 0, 0});
    ExpectNear(box->size(), {1, 2, 3});
    EXPECT_FALSE(box->isTrigger());
    auto* sphere = o->GetComponent<SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.25f);
    EXPECT_TRUE(sphere->isTrigger());
    auto* meshCollider = o->GetComponent<MeshCollider>();
    ASSERT_TRUE(meshCollider && meshCollider->sharedMesh());
    // Two triangles, as many as the six indices of the drawn mesh below make.
    EXPECT_EQ(meshCollider->sharedMesh()->triangleCount(), 2);

    auto* filter = o->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    const Mesh& mesh = *filter->sharedMesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    ExpectNear(mesh.vertices()[0], {0.5f, -0.5f, 0});
    ExpectNear(mesh.normals()[0], {0, 0, 1});
    EXPECT_FLOAT_EQ(mesh.uv()[0].y, 0.0f);                               // glTF's top row is v = 0
    EXPECT_EQ(mesh.triangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));  // winding reversed with the mirror
    auto* renderer = o->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    const Material& mat = *renderer->sharedMaterial();
    EXPECT_EQ(mat.name, "Glass");
    // The transparent kind follows from the material's alphaMode: the materials test further down
    // erases that key and gets Lit instead.
    EXPECT_EQ(mat.shader, ShaderKind::UnlitTransparent);
    EXPECT_EQ(mat.color(), Color(0.5f, 0.25f, 1, 0.5f));
    EXPECT_FLOAT_EQ(mat.GetFloat("_Alpha"), 0.75f);

    // Find has to return inactive children too, otherwise a hidden node would look like a missing
    // one.
    Transform* hidden = root->transform()->Find("Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->sceneObject()->activeSelf());
    EXPECT_TRUE(root->transform()->Find("Handle/Knob"));

    auto* anim = root->GetComponent<Animation>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->GetClipCount(), 2);
    AnimationState* bob = anim->GetState("bob");
    ASSERT_TRUE(bob);
    EXPECT_FLOAT_EQ(bob->length(), 1.0f);
    EXPECT_EQ(bob->clip()->wrapMode, WrapMode::Loop);
    // A track names its target by the path from the object that holds the Animation, so
    // "Handle/Knob" is resolved from the root. The second position key moves along y only, which
    // the x mirror leaves alone.
    ASSERT_EQ(bob->clip()->tracks.size(), 1u);
    EXPECT_EQ(bob->clip()->tracks[0].path, "Handle/Knob");
    ExpectNear(bob->clip()->tracks[0].position[1].value, {0, 1, 0});
    AnimationState* still = anim->GetState("still");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->clip()->wrapMode, WrapMode::Default);
    EXPECT_EQ(still->clip()->tracks[0].path, "");  // the root itself
}

// The parameter is the name of a fixture file; a further storage form needs only its name added to
// the list below.
class ModelForms : public testing::TestWithParam<const char*> {};

TEST_P(ModelForms, LoadsNamesTransformsExtrasMeshesAndClips) {
    auto model = ModelAsset::LoadFile(Fixture(GetParam()));
    ASSERT_TRUE(model);
    ExpectCrate(model->templateObject());
    // The template is built once and kept. Building one for each call would give two different
    // pointers here.
    EXPECT_EQ(model->templateObject(), model->templateObject());
}

INSTANTIATE_TEST_SUITE_P(EmbeddedSideFileAndBinary, ModelForms,
                         testing::Values("crate.gltf", "crate_side.gltf", "crate.glb"));

// The resources path is global, so it is saved before it is changed and put back in TearDown. That
// runs before the members are destroyed, so by the time dir_ goes the path no longer names it.
class ModelResources : public testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::resourcesPath();
        Application::setResourcesPath(dir_.path());
        std::filesystem::create_directories(dir_.File("Models"));
        std::filesystem::copy_file(Fixture("crate.gltf"), dir_.File("Models/Crate.gltf"));
    }
    void TearDown() override { Application::setResourcesPath(previous_); }
    test::TempDir dir_;
    std::string previous_;
};

TEST_F(ModelResources, OneTemplatePerPathThatCopiesCarryIntoTheWorld) {
    auto model = Resources::Load<ModelAsset>("Models/Crate");
    ASSERT_TRUE(model);
    EXPECT_EQ(Resources::Load<ModelAsset>("Models/Crate"), model);
    SceneObject* tmpl = model->templateObject();
    // The test lets go of its own handle and then tries both ways of unloading. The template
    // pointer must still come back unchanged, because copies in the world may depend on it.
    model.reset();
    Resources::UnloadUnusedAssets();
    Resources::Unload("Models/Crate");
    EXPECT_EQ(Resources::Load<ModelAsset>("Models/Crate")->templateObject(), tmpl);  // pinned

    RaycastHit hit;
    // A mask has one bit for each layer, so layer 15 is 1 << 15 = 32768 and the ray ignores
    // everything else.
    const int slideLayer = 1 << 15;
    // The ray starts 8 units above the lid, which lies at (-1, 2, 3), and points straight down.
    // The same ray must hit once a copy exists, which shows that this miss comes from the template
    // and not from the aim.
    EXPECT_FALSE(Physics::Raycast({-1, 10, 3}, {0, -1, 0}, 100, slideLayer, hit));  // templates take no part
    Ref<SceneObject> copy = World::Instantiate(tmpl);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(Physics::Raycast({-1, 10, 3}, {0, -1, 0}, 100, slideLayer, hit));
    // The hit must belong to the copy's own lid, not to the template's object of the same name.
    EXPECT_EQ(hit.sceneObject(), copy->transform()->Find("Lid")->sceneObject());
    EXPECT_EQ(hit.tag(), "Slide");
    EXPECT_FALSE(copy->transform()->Find("Hidden")->sceneObject()->activeInHierarchy());
    ASSERT_TRUE(copy->GetComponent<Animation>());
    EXPECT_TRUE(copy->GetComponent<Animation>()->GetState("bob"));
}

TEST_F(ModelResources, MissingModelGivesNone) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<ModelAsset>("Models/Nothing"));
    EXPECT_FALSE(ModelAsset::LoadFile(dir_.File("Models/Nothing.gltf")));
    EXPECT_TRUE(log.Contains("Nothing"));
}

// A broken file gives none and an error naming the file, never a half-built tree.
TEST_F(ModelResources, BrokenFilesGiveNoneAndALogLine) {
    using nlohmann::json;
    const json good = json::parse(test::ReadFile(Fixture("crate.gltf")));
    struct Case {
        const char* name;
        // Null means there is no JSON to edit, and the unparsable text set up in the loop is
        // written instead.
        std::function<void(json&)> breakIt;
        std::string deepExtras = {};  // put in place of the text "DEEP" once written
    };
    const Case cases[] = {
        {"not json", nullptr},
        // The template is built by recursion, one level per level of the tree.
        {"node tree far deeper than the build may recurse",
         [](json& j) {
             // New nodes are appended, so node i of the chain gets index first + i and names first
             // + i + 1 as its child. With 5 nodes in the file, the chain starts at 5 and its first
             // link points to 6.
             const int first = static_cast<int>(j["nodes"].size());
             // The chain hangs from the scene's root node, so the build would really reach it.
             j["nodes"][j["scenes"][0]["nodes"][0].get<int>()]["children"].push_back(first);
             for (int i = 0; i < 20000; ++i) {
                 json n = {{"name", "n" + std::to_string(i)}};
                 // The last node gets no child. An index past the end would be a second error, and
                 // the depth would no longer be what is tested.
                 if (i + 1 < 20000) n["children"] = json::array({first + i + 1});
                 j["nodes"].push_back(n);
             }
         }},
        // The JSON reader and the extras' conversion recurse once per level.
        {"extras nested far deeper than the reader may recurse",
         [](json& j) { j["nodes"][0]["extras"] = "DEEP"; },
         std::string(100000, '[') + std::string(100000, ']')},
        {"accessor past its buffer", [](json& j) { j["accessors"][0]["count"] = 1000; }},
        {"index past the vertices",
         [](json& j) {
             // With a count of 2 only vertices 0 and 1 remain, while the crate's triangles use
             // indices up to 3.
             for (int a : {0, 1, 2}) j["accessors"][a]["count"] = 2;
         }},
        {"node cycle", [](json& j) { j["nodes"][4]["children"] = json::array({3}); }},
        {"missing mesh", [](json& j) { j["nodes"][1]["mesh"] = 7; }},
        {"missing buffer view", [](json& j) { j["accessors"][5]["bufferView"] = 42; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array and the outer object are never closed, so this begins like a glTF file and
        // fails in the parser.
        std::string text = "{ \"asset\": {\"version\": \"2.0\"}, \"nodes\": [";
        if (c.breakIt) {
            json j = good;
            c.breakIt(j);
            text = j.dump();
        }
        // The quotes belong to the six characters replaced, so the string value turns into a
        // nested array. It is put in after dump() because dump() recurses too and would have to go
        // 100000 levels deep in the test itself.
        if (!c.deepExtras.empty()) text.replace(text.find("\"DEEP\""), 6, c.deepExtras);
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before LoadFile opens the file.
        std::ofstream(dir_.File("Models/Broken.gltf"), std::ios::trunc) << text;
        // A new capture for each case keeps an error logged by an earlier one from passing for
        // this one's.
        LogCapture log;
        EXPECT_FALSE(ModelAsset::LoadFile(dir_.File("Models/Broken.gltf")));
        EXPECT_TRUE(log.Contains("ModelAsset: cannot read", LogType::Error));
        EXPECT_TRUE(log.Contains("Broken.gltf"));
    }
    // The last case's file is still on disk, so this shows that loading through Resources refuses
    // it as well.
    EXPECT_FALSE(Resources::Load<ModelAsset>("Models/Broken"));
}

// Packs three bytes into 24 bits and writes them as four letters of six bits, with missing bytes
// counted as zero. One leftover byte gives two letters and two signs of padding: "M" is 77, its
// bits split into 19 and 16, and the result is "TQ==".
std::string Base64(const std::string& in) {
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(in[i]) << 16;
        // The cast matters for PNG data: where char is signed, a byte above 127 would be
        // sign-extended and set the bits of the bytes before it.
        if (i + 1 < in.size()) v |= static_cast<uint8_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= static_cast<uint8_t>(in[i + 2]);
        // With n bytes left, n + 1 letters carry data and '=' fills the rest; with three or more
        // left all four are letters.
        for (size_t k = 0; k < 4; ++k) out += k <= (in.size() - i) ? chars[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// How a glTF material arrives: shader kind from the alpha mode (extras may name one),
// and the colour texture from an embedded or a side image.
// Buffers and images named by a model are read only from below its own folder.
TEST_F(ModelResources, SideFilesOutsideTheModelsFolderAreNotRead) {
    std::string text = test::ReadFile(Fixture("crate_side.gltf"));
    // The buffer exists at both places, so the escaping model is refused for where its buffer lies
    // and not because the file is missing.
    std::filesystem::copy_file(Fixture("crate_side.bin"), dir_.File("Outside.bin"));
    std::filesystem::copy_file(Fixture("crate_side.bin"), dir_.File("Models/crate_side.bin"));
    std::ofstream(dir_.File("Models/Beside.gltf")) << text;
    // The 16 characters are the 14 of the name and its two quotes. Beside.gltf must be written
    // before this, since the text is changed in place.
    text.replace(text.find("\"crate_side.bin\""), 16, "\"../Outside.bin\"");
    std::ofstream(dir_.File("Models/Escapes.gltf")) << text;

    // The control: the same model with its buffer beside it loads, so only the changed path can
    // make the next one fail.
    EXPECT_TRUE(ModelAsset::LoadFile(dir_.File("Models/Beside.gltf")));
    LogCapture log;
    EXPECT_FALSE(ModelAsset::LoadFile(dir_.File("Models/Escapes.gltf")));
    EXPECT_TRUE(log.Contains("ModelAsset: cannot read", LogType::Error));
    EXPECT_TRUE(log.Contains("../Outside.bin", LogType::Error));
}

TEST_F(ModelResources, MaterialsTakeShaderKindAndColourTexture) {
    using nlohmann::json;
    const json good = json::parse(test::ReadFile(Fixture("crate.gltf")));
    // All pixels have the same colour, so the check at the end does not depend on the row order.
    Texture2D red(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red.SetPixel(x, y, Color(1, 0, 0, 1));
    const std::string png = red.EncodeToPNG();
    // Binary mode keeps bytes that look like line ends from being translated on platforms that do
    // so.
    std::ofstream(dir_.File("Models/red.png"), std::ios::binary) << png;

    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        ShaderKind kind;
        bool textured;
    };
    const Case cases[] = {
        {"opaque", [](json& m) { m.erase("alphaMode"); }, ShaderKind::Lit, false},
        {"mask",
         [](json& m) {
             // The cutoff differs from glTF's default of 0.5, so a loader that ignored the key
             // would be noticed.
             m["alphaMode"] = "MASK";
             m["alphaCutoff"] = 0.25;
         },
         ShaderKind::AlphaCutout, false},
        {"extras name the shader",
         [](json& m) {
             m.erase("alphaMode");
             // Without alphaMode the kind would be Lit, as in the first case, so Unlit can only
             // come from the extras.
             m["extras"]["shader"] = "unlit";
         },
         ShaderKind::Unlit, false},
        {"embedded image",
         [&](json& m) {
             // Index 0 leads to textures[0], whose source is images[0], the embedded PNG; index 1
             // in the next case leads to red.png. The alpha mode is left alone, so the kind stays
             // UnlitTransparent.
             m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         },
         ShaderKind::UnlitTransparent, true},
        {"side image",
         [](json& m) {
             m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 1}};
         },
         ShaderKind::UnlitTransparent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = good;
        // Both images are present in every case. Where the material does not refer to them it must
        // stay without a texture.
        j["images"] = json::array({{{"uri", "data:image/png;base64," + Base64(png)}}, {{"uri", "red.png"}}});
        j["textures"] = json::array({{{"source", 0}}, {{"source", 1}}});
        c.edit(j["materials"][0]);
        std::ofstream(dir_.File("Models/Material.gltf"), std::ios::trunc) << j.dump();
        auto model = ModelAsset::LoadFile(dir_.File("Models/Material.gltf"));
        ASSERT_TRUE(model);
        auto* r =
            model->templateObject()->transform()->Find("Lid")->sceneObject()->GetComponent<MeshRenderer>();
        const Material& mat = *r->sharedMaterial();
        EXPECT_EQ(mat.shader, c.kind);
        if (c.kind == ShaderKind::AlphaCutout) {
            EXPECT_FLOAT_EQ(mat.GetFloat("_Cutoff"), 0.25f);
        }
        // Stops the test on a mismatch, so the pixel check below never goes through a null
        // texture.
        ASSERT_EQ(static_cast<bool>(mat.mainTexture()), c.textured);
        if (c.textured) {
            EXPECT_EQ(mat.mainTexture()->GetPixel(1, 1), Color(1, 0, 0, 1));
        }
    }
}

// Tests reset the world, which takes the templates with it; the asset builds its template again.
TEST(ModelAssetTemplate, IsBuiltAgainAfterTheWorldIsReset) {
    auto model = ModelAsset::LoadFile(Fixture("crate.gltf"));
    ASSERT_TRUE(model);
    // A Ref turns false once its object is destroyed; a plain pointer would dangle and could not
    // be checked after the reset.
    Ref<SceneObject> first = model->templateObject();
    World::Reset(true);
    EXPECT_FALSE(first);
    ExpectCrate(model->templateObject());
}

}  // namespace
