// Every shipped model, as the renderer will draw it: back faces are left out only where none can
// show (a ray from outside must meet a front face first wherever they are left out, and flat pieces
// such as letters, signs, the billboard, the backdrop and shadows are drawn from both sides), and the
// backdrop hides what lies behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Model.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

struct Hit {
    float t = 0.0f;
    bool front = false;
};

// The nearest triangle along the ray, and whether the ray meets its front (cross(b - a, c - a)
// points back at the ray).
bool Nearest(const Mesh& mesh, const Vector3& from, const Vector3& dir, Hit& hit) {
    const auto& v = mesh.vertices();
    bool any = false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.triangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3& a = v[static_cast<size_t>(t[i])];
            const Vector3 e1 = v[static_cast<size_t>(t[i + 1])] - a,
                          e2 = v[static_cast<size_t>(t[i + 2])] - a;
            const Vector3 p = glm::cross(dir, e2);
            const float det = glm::dot(e1, p);
            if (std::fabs(det) < 1e-12f) continue;
            const bool front = glm::dot(glm::cross(e1, e2), dir) < 0.0f;
            // Front faces are taken a hair larger, so a ray that slips through the joint of two
            // faces (a ramp's knife edge, a seam) by rounding counts as meeting the front one.
            const float slack = front ? 1e-4f : 0.0f;
            const Vector3 s0 = from - a;
            const float u = glm::dot(s0, p) / det;
            if (u < -slack || u > 1.0f + slack) continue;
            const Vector3 q = glm::cross(s0, e1);
            const float w = glm::dot(dir, q) / det;
            if (w < -slack || u + w > 1.0f + slack) continue;
            const float d = glm::dot(e2, q) / det;
            if (d <= 0.0f) continue;
            // Where a front and a back face meet the ray at the same place, the front one shows.
            if (!any || d < hit.t - 1e-4f || (d < hit.t + 1e-4f && front))
                hit = {any ? std::min(d, hit.t) : d, front};
            any = true;
        }
    }
    return any;
}

// Rays from every side, on a grid over the mesh's bounds; the first one that meets a back face.
testing::AssertionResult FrontFacesFirst(const Mesh& mesh) {
    const Bounds& b = mesh.bounds();
    const float reach = std::max(glm::length(b.extents), 1e-3f) * 1.2f;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                if (dx == 0 && dy == 0 && dz == 0) continue;
                // A slight tilt, so no ray runs exactly along a face.
                const Vector3 dir = math::Normalize(Vector3(dx + 0.013f, dy + 0.021f, dz + 0.017f));
                const Vector3 u =
                    math::Normalize(glm::cross(dir, std::fabs(dir.y) < 0.9f ? math::Up() : math::Right()));
                const Vector3 w = glm::cross(dir, u);
                constexpr int kGrid = 9;
                for (int i = 0; i < kGrid; ++i)
                    for (int j = 0; j < kGrid; ++j) {
                        const float fu = (2.0f * static_cast<float>(i) / (kGrid - 1) - 1.0f) * reach;
                        const float fw = (2.0f * static_cast<float>(j) / (kGrid - 1) - 1.0f) * reach;
                        const Vector3 from = b.center - dir * (3.0f * reach) + u * fu + w * fw;
                        Hit hit;
                        if (Nearest(mesh, from, dir, hit) && !hit.front)
                            return testing::AssertionFailure()
                                   << "a ray along (" << dir.x << ", " << dir.y << ", " << dir.z
                                   << ") meets a back face first";
                    }
            }
    return testing::AssertionSuccess();
}

TEST(ContentFaces, BackFacesAreLeftOutOnlyWhereNoneCanShow) {
    const std::filesystem::path root = GAME_RESOURCES_DIR;
    std::map<std::string, bool> twoSided;  // "model/object" -> drawn from both sides
    int models = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".gltf") continue;
        std::string path = std::filesystem::relative(e.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(path);
        auto model = Resources::Load<ModelAsset>(path);
        ASSERT_TRUE(model && model->templateObject());
        ++models;
        for (MeshRenderer* r : model->templateObject()->GetComponentsInChildren<MeshRenderer>(true)) {
            auto* filter = r->sceneObject()->GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh()) continue;
            const Mesh& mesh = *filter->sharedMesh();
            const bool hidden = BackFacesNeverShow(mesh, r->sharedMaterials());
            twoSided[path + "/" + r->sceneObject()->name()] = !hidden;
            if (hidden) {
                EXPECT_TRUE(FrontFacesFirst(mesh)) << r->sceneObject()->name();
            }
        }
    }
    EXPECT_GT(models, 100);
    // The flat pieces a player sees, from whichever side: drawn from both.
    for (const char* flat : {"Powerups/Letter/Mesh", "Scenery/ScrollingSign/Panel", "Scenery/Billboard/Plane",
                             "Effects/BackPlane/BackPlane", "Characters/Shadow/Shadow"}) {
        ASSERT_TRUE(twoSided.count(flat)) << flat;
        EXPECT_TRUE(twoSided[flat]) << flat;
    }
    // Solid shapes keep leaving their back faces out.
    for (const char* solid : {"Coins/Coin/Mesh", "Powerups/Shield/Shield", "Scenery/Cloud1/Puffs"}) {
        ASSERT_TRUE(twoSided.count(solid)) << solid;
        EXPECT_FALSE(twoSided[solid]) << solid;
    }
}

TEST(ContentFaces, TheBackdropHidesWhatLiesBehindIt) {
    auto back = Resources::Load<ModelAsset>("Effects/BackPlane");
    ASSERT_TRUE(back);
    auto* r = back->templateObject()->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->occluder);
    EXPECT_FALSE(r->sharedMaterial()->transparent());
}

}  // namespace
