/*
 * Checks mesh geometry: the built-in shapes, the rules for accepting triangles, swapping buffers,
 * and the answers a mesh works out about itself, such as normals, bounds, closed() and faceted().
 * Refused changes must leave the mesh as it was and log an error, which LogCapture counts. The
 * filter and renderer tests then check that a filter's own mesh is separate from the shared one
 * and that world bounds follow the transform. Shapes are judged through the winding of their
 * triangles, since the order of the corners decides which way a face points.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Takes the direction from the corner order alone, not from the stored normals. Corners (0,0,0),
// (1,0,0), (0,1,0) give +z; swapping the last two gives -z.
Vector3 FaceNormal(const Mesh& m, size_t tri) {
    auto t = m.triangles();
    const auto& v = m.vertices();
    Vector3 a = v[static_cast<size_t>(t[tri * 3])], b = v[static_cast<size_t>(t[tri * 3 + 1])],
            c = v[static_cast<size_t>(t[tri * 3 + 2])];
    return math::Normalize(glm::cross(b - a, c - a));
}

Vector3 FaceCentre(const Mesh& m, size_t tri) {
    auto t = m.triangles();
    const auto& v = m.vertices();
    return (v[static_cast<size_t>(t[tri * 3])] + v[static_cast<size_t>(t[tri * 3 + 1])] +
            v[static_cast<size_t>(t[tri * 3 + 2])]) /
           3.0f;
}

struct PrimitiveCase {
    PrimitiveType type;
    int triangles;  // -1: only more than zero
    Vector3 size;
    bool closed;     // faces point away from the centre
    Vector3 facing;  // for open shapes: the one direction every face points to
};

TEST(MeshPrimitives, ShapeSizeAndOutwardFaces) {
    // The plane's 200 triangles are 10 x 10 squares of two each.
    const PrimitiveCase cases[] = {
        {PrimitiveType::Cube, 12, {1, 1, 1}, true, {}},
        {PrimitiveType::Plane, 200, {10, 0, 10}, false, {0, 1, 0}},
        {PrimitiveType::Quad, 2, {1, 1, 0}, false, {0, 0, -1}},
        {PrimitiveType::Sphere, -1, {1, 1, 1}, true, {}},
        {PrimitiveType::Cylinder, -1, {1, 2, 1}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto m = Mesh::CreatePrimitive(c.type);
        if (c.triangles >= 0) {
            EXPECT_EQ(m->triangleCount(), c.triangles);
        }
        EXPECT_GT(m->triangleCount(), 0);
        Vector3 size = m->bounds().size();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 1e-4f);
        // Normals and texture coordinates run parallel to the vertices, one entry for each, so the
        // sizes have to agree.
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        ASSERT_EQ(m->uv().size(), m->vertices().size());
        for (auto& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (size_t t = 0; t < static_cast<size_t>(m->triangleCount()); ++t) {
            Vector3 n = FaceNormal(*m, t);
            // The closed shapes are convex and centred on the origin, so an outward normal points
            // the same way as the face's centre seen from there. On the cube's +x face, normal
            // (1,0,0) and a centre with x = 0.5 give 0.5; turned inwards it would be -0.5.
            if (c.closed)
                ASSERT_GT(glm::dot(n, FaceCentre(*m, t)), 0.0f) << "triangle " << t << " faces inwards";
            else
                ASSERT_NEAR(glm::dot(n, c.facing), 1.0f, 1e-4f) << "triangle " << t;
        }
    }
}

TEST(MeshPrimitives, RecalculatedNormalsAgreeWithTheBuiltOnes) {
    // Flat shapes keep their normals exactly; the sphere's smooth ones stay close to radial.
    for (PrimitiveType type :
         {PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad, PrimitiveType::Sphere}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto m = Mesh::CreatePrimitive(type);
        // This has to be a copy, because the next line overwrites the mesh's normals.
        auto built = m->normals();
        m->RecalculateNormals();
        // The dot product of two unit vectors is the cosine of their angle, so 0.03 lets the
        // sphere's normals stray by about 14 degrees.
        float tolerance = type == PrimitiveType::Sphere ? 0.03f : 1e-4f;
        // A vertex that no triangle uses has no face to take a normal from, so it is left out of
        // the comparison.
        std::vector<bool> used(built.size(), false);
        for (int i : m->triangles()) used[static_cast<size_t>(i)] = true;
        for (size_t i = 0; i < built.size(); ++i)
            if (used[i]) {
                EXPECT_GT(glm::dot(built[i], m->normals()[i]), 1.0f - tolerance) << "vertex " << i;
            }
    }
}

TEST(Mesh, RecalculateNormalsWeightsSharedVerticesByArea) {
    Mesh m;
    // Vertex 0 is shared by a large triangle facing +z and a small one facing +y.
    m.setVertices({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 1}, {1, 0, 0}});
    // The cross products are (0,0,16) for the first triangle and (0,1,0) for the second, so by
    // area vertex 0 leans 16 to 1 towards +z.
    ASSERT_TRUE(m.setTriangles({0, 1, 2, 0, 3, 4}));
    m.RecalculateNormals();
    Vector3 n0 = m.normals()[0];
    EXPECT_GT(n0.z, 0.0f);
    EXPECT_GT(n0.y, 0.0f);
    // Equal weights would make the two parts the same; 16 to 1 clears the factor of ten.
    EXPECT_GT(n0.z, n0.y * 10.0f);
    EXPECT_NEAR(glm::length(n0), 1.0f, 1e-5f);
    EXPECT_NEAR(m.normals()[1].z, 1.0f, 1e-5f);
}

TEST(Mesh, BadTriangleListsAreRejectedAndLogged) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(m.setTriangles({0, 1, 2}));
    LogCapture log;
    // Four ways to be wrong: an index past the last vertex, a negative one, a count that is not a
    // multiple of three, and a submesh that does not exist.
    EXPECT_FALSE(m.setTriangles({0, 1, 3}));
    EXPECT_FALSE(m.setTriangles({0, 1, -1}));
    EXPECT_FALSE(m.setTriangles({0, 1}));
    EXPECT_FALSE(m.setTriangles({0, 1, 2}, 1));
    EXPECT_EQ(log.Count(LogType::Error), 4);
    // The last accepted list is still in place after the four refusals.
    EXPECT_EQ(m.triangles(0), (std::vector<int>{0, 1, 2}));
    // Fewer vertices than the triangles use would leave indices pointing nowhere.
    m.setVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_TRUE(log.Contains("too few", LogType::Error));
    // Clearing drops the triangles as well, so a single vertex is acceptable afterwards.
    m.Clear();
    m.setVertices({{0, 0, 0}});
    EXPECT_EQ(m.vertexCount(), 1);
}

TEST(Mesh, SwappedGeometryHandsTheOldBuffersBack) {
    Mesh m;
    // Starts with two submeshes so that the swap's return to one can be seen.
    m.setSubMeshCount(2);
    std::vector<Vector3> v{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, n(3, Vector3(0, 0, -1));
    std::vector<Vector2> uv(3, Vector2(0.0f));
    std::vector<Color> c(3, Color::Red());
    std::vector<int> t{0, 1, 2};
    uint64_t version = m.version();
    ASSERT_TRUE(m.SwapGeometry(v, n, uv, c, t));
    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.triangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.bounds().max(), Vector3(2, 3, 0));
    EXPECT_NE(m.version(), version);
    EXPECT_TRUE(v.empty() && t.empty());  // the mesh's previous (empty) buffers

    // Refilled and swapped again: the first geometry comes back to the caller.
    v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // The arrays that go with the vertices are refilled to the same count of four before the swap.
    n.assign(4, Vector3(0, 0, -1));
    uv.assign(4, Vector2(0.0f));
    c.assign(4, Color::Blue());
    t = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(m.SwapGeometry(v, n, uv, c, t));
    EXPECT_EQ(m.triangleCount(), 2);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(c[0], Color::Red());

    LogCapture log;
    // Index 7 lies beyond the three vertices now in v, so the swap must be refused as a whole.
    std::vector<int> bad{0, 1, 7};
    EXPECT_FALSE(m.SwapGeometry(v, n, uv, c, bad));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(m.triangleCount(), 2);  // unchanged
}

TEST(Mesh, SubMeshesCountTogether) {
    auto m = Mesh::Box();
    auto all = m->triangles();
    m->setSubMeshCount(2);
    // The box has 36 indices: the first 6 make two triangles and the other 30 make ten.
    ASSERT_TRUE(m->setTriangles(std::vector<int>(all.begin(), all.begin() + 6), 0));
    ASSERT_TRUE(m->setTriangles(std::vector<int>(all.begin() + 6, all.end()), 1));
    EXPECT_EQ(m->triangleCount(), 12);
    // Without an argument the submeshes' lists come back joined in order, which restores the
    // original list.
    EXPECT_EQ(m->triangles(), all);
    // Reading a submesh that does not exist gives an empty list.
    EXPECT_TRUE(m->triangles(5).empty());
}

TEST(MeshFilter, OwnMeshLeavesTheSharedOneAlone) {
    auto* obj = SceneObject::Create("o");
    auto shared = Mesh::Box();
    auto* filter = obj->AddComponent<MeshFilter>();
    filter->setSharedMesh(shared);
    auto own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_NE(own->id(), shared->id());
    own->Clear();
    // Four corners for each of the six faces: clearing the filter's own mesh took nothing from the
    // shared one.
    EXPECT_EQ(shared->vertexCount(), 24);
    EXPECT_EQ(filter->mesh(), own);  // made once
}

}  // namespace

namespace {

TEST(MeshRenderer, WorldBoundsFollowTheTransform) {
    auto* obj = CreatePrimitive(PrimitiveType::Cube);
    obj->transform()->setPosition({10, 0, 5});
    obj->transform()->setLocalScale({2, 4, 1});
    obj->transform()->setEulerAngles({0, 90, 0});  // x and z swap
    Bounds b = obj->GetComponent<MeshRenderer>()->bounds();
    for (int i = 0; i < 3; ++i) {
        // The unit cube scaled to 2 x 4 x 1 and turned a quarter about y fills 1 x 4 x 2. The
        // tolerance absorbs the rounding of the rotation.
        EXPECT_NEAR(b.center[i], Vector3(10, 0, 5)[i], 1e-4f);
        EXPECT_NEAR(b.size()[i], Vector3(1, 4, 2)[i], 1e-4f);
    }
    // Without a mesh the renderer still answers, with bounds of no size.
    obj->GetComponent<MeshFilter>()->setSharedMesh(nullptr);
    EXPECT_EQ(obj->GetComponent<MeshRenderer>()->bounds().size(), Vector3(0.0f));
}

// A mesh of the given boxes' faces (each face with vertices of its own, as models carry them),
// optionally without some faces or with some boxes turned inside out.
std::shared_ptr<Mesh> Boxes(std::initializer_list<Vector3> centres, int dropFace = -1,
                            bool insideOut = false) {
    auto out = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<int> t;
    for (const Vector3& c : centres) {
        auto box = Mesh::Box();
        const auto& tri = box->triangles(0);
        // Taken before this box's vertices are added, so it is the index of its first one: 0 for
        // the first box, 24 for the second.
        int base = static_cast<int>(v.size());
        for (const Vector3& p : box->vertices()) v.push_back(p + c);
        for (size_t i = 0; i < tri.size(); i += 3) {
            // Face 2 is made of the triangles starting at i = 12 and i = 15, and both divide to 2.
            if (static_cast<int>(i / 6) == dropFace) continue;  // two triangles a face
            // Swapping the last two corners reverses the winding, which turns the face over
            // without moving a vertex.
            t.insert(t.end(), {base + tri[i], base + tri[i + (insideOut ? 2 : 1)],
                               base + tri[i + (insideOut ? 1 : 2)]});
        }
    }
    out->setVertices(std::move(v));
    out->setTriangles(std::move(t));
    return out;
}

TEST(Mesh, ClosedOnlyWhenNoBackFaceCanShow) {
    auto quad = Mesh::Quad();
    // The same quad twice, back to back: both sides are faces, yet it encloses nothing.
    auto backToBack = std::make_shared<Mesh>(*quad);
    {
        std::vector<int> t = quad->triangles(0);
        // The bound is read from the quad's own list, which does not grow while t does. Each
        // triangle is added again with two corners swapped, so it faces the other way.
        for (size_t i = 0; i < quad->triangles(0).size(); i += 3)
            t.insert(t.end(), {t[i], t[i + 2], t[i + 1]});
        backToBack->setTriangles(std::move(t));
    }
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool closed;
    } cases[] = {
        {"box", Mesh::Box(), true},
        {"sphere", Mesh::Sphere(), true},  // its poles carry triangles without area
        {"cylinder", Mesh::Cylinder(), true},
        {"quad", quad, false},
        {"plane", Mesh::Plane(), false},
        {"box without its top", Boxes({{0, 0, 0}}, 2), false},
        {"box inside out", Boxes({{0, 0, 0}}, -1, true), false},
        {"two boxes face to face", Boxes({{0, 0, 0}, {1, 0, 0}}), true},
        {"quad back to back", backToBack, false},
        {"no triangles", std::make_shared<Mesh>(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mesh->closed(), c.closed) << c.name;

    // Worked out again after a change.
    auto box = Mesh::Box();
    // Asking once before the change matters: an answer kept from here would be wrong after the
    // triangles change.
    ASSERT_TRUE(box->closed());
    std::vector<int> t = box->triangles(0);
    // Dropping the last three indices removes one triangle and leaves a hole.
    t.resize(t.size() - 3);
    box->setTriangles(std::move(t));
    EXPECT_FALSE(box->closed());
}

TEST(Mesh, FacetedWhenEveryCornerCarriesItsFacesNormal) {
    auto welded = std::make_shared<Mesh>();
    welded->setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}});
    welded->setTriangles({0, 1, 2, 0, 2, 3});  // two faces at an angle sharing an edge
    // Vertices 0 and 2 belong to both faces. The cross products (0,0,1) and (1,-1,1) add up to
    // (1,-1,2), which is neither face's direction, so these corners cannot carry the normal of
    // their face.
    welded->RecalculateNormals();
    const std::pair<const char*, std::shared_ptr<Mesh>> faceted[] = {
        {"box", Mesh::Box()}, {"quad", Mesh::Quad()}, {"plane", Mesh::Plane()}};
    const std::pair<const char*, std::shared_ptr<Mesh>> smooth[] = {
        {"sphere", Mesh::Sphere()}, {"cylinder", Mesh::Cylinder()}, {"two faces sharing normals", welded}};
    for (const auto& [name, mesh] : faceted) EXPECT_TRUE(mesh->faceted()) << name;
    for (const auto& [name, mesh] : smooth) EXPECT_FALSE(mesh->faceted()) << name;
}

}  // namespace
