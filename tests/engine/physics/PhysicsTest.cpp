/*
 * Checks ray casts, sphere checks, overlap queries and world bounds of box, sphere and mesh
 * colliders against results worked out by hand. The tests build scene objects, often through
 * MakeBox, then call static Physics queries that look up the world's colliders; one Raycast
 * overload instead takes a list gathered beforehand by CollidersNear. The world is therefore
 * shared state, and collider counts and nearest hits hold good only if no collider from an earlier
 * test or case is left in it. Several tests change shapes, transforms and enabled or active flags
 * between queries, so results must follow the current state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Absolute tolerance for distances and normals. It suits the small coordinates used with it; the
// test that works near z = 4000 compares for exact equality instead.
constexpr float kEps = 1e-4f;

// Builds a new object with one box collider and returns the collider; its object is reached
// through sceneObject(). With the defaults the box is a 1 x 1 x 1 cube on layer 0 without a
// parent, so one placed at z = 5 has its front face at z = 4.5.
BoxCollider* MakeBox(const char* name, const Vector3& pos, const Vector3& size = Vector3(1.0f), int layer = 0,
                     Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->setPosition(pos);
    o->setLayer(layer);
    auto* b = o->AddComponent<BoxCollider>();
    b->setSize(size);
    return b;
}

// A unit cube centred on the origin, every face wound to face outwards.
void AddCubeMesh(MeshCollider* mc) {
    // Each face gets four vertices of its own, giving 24 vertices and 12 triangles in all, so no
    // vertex is shared between faces that point different ways.
    std::vector<Vector3> v;
    std::vector<int> t;
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (auto& f : faces) {
        Vector3 n = f[0], u = f[1], w = f[2];
        // Each row holds a normal and two edge directions, and u x w must point along the normal
        // for the winding to face outwards. A failed ASSERT returns from this helper alone: the
        // mesh gets no triangles and the calling test goes on.
        ASSERT_GT(glm::dot(glm::cross(u, w), n), 0.0f);
        // Index of this face's first vertex, which must be read before the insert below makes the
        // list longer.
        int base = static_cast<int>(v.size());
        // The corner from which both edges run. For n = (1,0,0), u = (0,1,0), w = (0,0,1) it is
        // (0.5, -0.5, -0.5), and a + u + w is the opposite corner (0.5, 0.5, 0.5).
        Vector3 a = n * 0.5f - u * 0.5f - w * 0.5f;
        v.insert(v.end(), {a, a + u, a + w, a + u + w});
        // Both triangles share the diagonal from a + u to a + w and are listed in the same turning
        // sense, so each has its normal along n. Swapping two indices of one would open a hole for
        // rays from outside.
        t.insert(t.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    mc->SetTriangles(v, t);
}

// Follows one hit through all the data it offers. The tags differ between child and parent so that
// a hit reporting the parent's tag would be noticed.
TEST(Physics, NearestHitReportsPointNormalObjectTagLayerAndParent) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->setTag("Pipe");
    BoxCollider* near = MakeBox("Near", {0, 0, 5}, Vector3(1.0f), 4, parent->transform());
    near->sceneObject()->setTag("Spring");
    MakeBox("Far", {0, 0, 10});

    RaycastHit hit;
    // The direction has length 2, yet the distance must come back in world units: the front face
    // is at 5 - 0.5 = 4.5, not 2.25. The far box would give 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    EXPECT_NEAR(hit.point.z, 4.5f, kEps);
    EXPECT_NEAR(hit.normal.z, -1.0f, kEps);
    EXPECT_EQ(hit.collider.get(), near);
    EXPECT_EQ(hit.sceneObject(), near->sceneObject());
    EXPECT_EQ(hit.tag(), "Spring");
    EXPECT_EQ(hit.layer(), 4);
    // A fatal check, because the next line goes through this pointer.
    ASSERT_NE(hit.transform()->parent(), nullptr);
    EXPECT_EQ(hit.transform()->parent()->sceneObject()->tag(), "Pipe");

    // Once the object is gone the stored hit reads as none.
    World::DestroyImmediate(near->sceneObject());
    EXPECT_EQ(hit.sceneObject(), nullptr);
    EXPECT_EQ(hit.tag(), "");
}

TEST(Physics, RulesDecideWhichCollidersARayCanHit) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider*)> setup;
        Vector3 origin;
        float maxDistance;
        // One bit per layer. ~(1 << 13) takes away just the box's layer, while 1 << 13 leaves
        // nothing but that layer.
        int mask;
        QueryTriggers triggers;
        bool hits;
    };
    const Vector3 outside(0, 0, -5);
    const std::vector<Case> cases = {
        {"plain hit", [](BoxCollider*) {}, outside, 100.0f, Physics::kAllLayers, QueryTriggers::Collide,
         true},
        {"too short", [](BoxCollider*) {}, outside, 4.0f, Physics::kAllLayers, QueryTriggers::Collide, false},
        {"exactly long enough", [](BoxCollider*) {}, outside, 4.5f, Physics::kAllLayers,
         QueryTriggers::Collide, true},
        {"starts inside",
         [](BoxCollider*) {},
         {0, 0, 0.2f},
         100.0f,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         false},
        {"layer masked out", [](BoxCollider*) {}, outside, 100.0f, ~(1 << 13), QueryTriggers::Collide, false},
        {"other layers masked out", [](BoxCollider*) {}, outside, 100.0f, 1 << 13, QueryTriggers::Collide,
         true},
        {"collider disabled", [](BoxCollider* b) { b->setEnabled(false); }, outside, 100.0f,
         Physics::kAllLayers, QueryTriggers::Collide, false},
        {"object inactive", [](BoxCollider* b) { b->sceneObject()->SetActive(false); }, outside, 100.0f,
         Physics::kAllLayers, QueryTriggers::Collide, false},
        {"parent inactive", [](BoxCollider* b) { b->transform()->parent()->sceneObject()->SetActive(false); },
         outside, 100.0f, Physics::kAllLayers, QueryTriggers::Collide, false},
        {"disabled then enabled",
         [](BoxCollider* b) {
             // Both changes happen with no query between them, so this checks that enabling puts
             // back what disabling took out.
             b->setEnabled(false);
             b->setEnabled(true);
         },
         outside, 100.0f, Physics::kAllLayers, QueryTriggers::Collide, true},
        {"trigger seen by default", [](BoxCollider* b) { b->setIsTrigger(true); }, outside, 100.0f,
         Physics::kAllLayers, QueryTriggers::Collide, true},
        {"trigger ignored on request", [](BoxCollider* b) { b->setIsTrigger(true); }, outside, 100.0f,
         Physics::kAllLayers, QueryTriggers::Ignore, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the world before each case; otherwise a box left by an earlier case could answer
        // the ray and hide a wrong result.
        test::ResetAll();
        SceneObject* holder = SceneObject::Create("Holder");
        BoxCollider* box = MakeBox("Box", {0, 0, 0}, Vector3(1.0f), 13, holder->transform());
        // Applied after the box is complete and in the world, so the change has to reach a
        // collider that is already registered. The parent case needs the holder object made above.
        c.setup(box);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(c.origin, {0, 0, 1}, c.maxDistance, c.mask, hit, c.triggers), c.hits);
    }
}

// A box stands where a valid ray along +z would hit it, so each false result comes from the bad
// input and not from an empty world.
TEST(Physics, BadRaysHitNothing) {
    MakeBox("Box", {0, 0, 5});
    RaycastHit hit;
    // A zero direction has no length to normalise by.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f, Physics::kAllLayers, hit));
    // NaN compares false with everything, so a plain "greater than the limit" test would let it
    // through; length and origin are both tried.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, std::nanf(""), Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({std::nanf(""), 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
}

TEST(Physics, RotatedAndScaledBoxesAreHitInTheirOwnSpace) {
    // Long along its own x, turned so that x runs along world z, under a parent that stretches y.
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->setLocalScale({1, 3, 1});
    // Size 4 x 1 x 1 with the later quarter turn and the parent's y scale of 3 becomes 1 wide in
    // x, 3 high in y and 4 long in z. Around (10, 0, 0) that is x 9.5 to 10.5, y -1.5 to 1.5 and z
    // -2 to 2, from which the ray distances below follow.
    BoxCollider* box = MakeBox("Box", {10, 0, 0}, {4, 1, 1}, 0, parent->transform());
    box->transform()->setLocalRotation(math::Euler(0, 90, 0));

    struct Ray {
        Vector3 origin, dir;
        float distance;
        Vector3 normal;
    };
    const Ray rays[] = {
        {{10, 0, -10}, {0, 0, 1}, 8.0f, {0, 0, -1}},    // the long side now lies along z
        {{0, 0, 0}, {1, 0, 0}, 9.5f, {-1, 0, 0}},       // thin across x
        {{10, 10, 0}, {0, -1, 0}, 8.5f, {0, 1, 0}},     // the parent's scale stretches y
        {{10, 10, 1.9f}, {0, -1, 0}, 8.5f, {0, 1, 0}},  // near the far end of the long side
    };
    for (const Ray& r : rays) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(r.origin, r.dir, 100.0f, Physics::kAllLayers, hit));
        EXPECT_NEAR(hit.distance, r.distance, kEps);
        // The length of the difference checks all three components at once, and it also catches a
        // normal that the scale has left longer or shorter than 1.
        EXPECT_NEAR(glm::length(hit.normal - r.normal), 0.0f, kEps);
    }
    RaycastHit hit;
    // The long side ends at z = 2, so 1.9 in the table hits and 2.1 passes by.
    EXPECT_FALSE(Physics::Raycast({10, 10, 2.1f}, {0, -1, 0}, 100.0f, Physics::kAllLayers, hit));

    // Bounds are in world space, so the turn and the parent's scale must show here too: min z is 0
    // - 2, max y is 0.5 * 3, max x is 10 + 0.5.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.min().z, -2.0f, kEps);
    EXPECT_NEAR(b.max().y, 1.5f, kEps);
    EXPECT_NEAR(b.max().x, 10.5f, kEps);
}

// A scaled sphere stays a sphere: its radius is multiplied by the largest axis scale. Here 1 * 2 =
// 2, so the front is at 10 - 2 = 8 although the z scale is 1.
TEST(Physics, SpheresScaleWithTheLargestAxis) {
    SceneObject* o = SceneObject::Create("Ball");
    o->transform()->setPosition({0, 0, 10});
    o->transform()->setLocalScale({1, 2, 1});
    auto* s = o->AddComponent<SphereCollider>();
    s->setRadius(1.0f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 8.0f, kEps);
    EXPECT_NEAR(hit.normal.z, -1.0f, kEps);
    // This origin is 1 from the centre and the world radius is 2. With an unscaled radius it would
    // lie on the surface instead.
    EXPECT_FALSE(Physics::Raycast({0, 0, 9}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));   // inside
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, Physics::kAllLayers, hit));  // behind
    // The diameter is 4 along x as well, even though x itself is not scaled.
    EXPECT_NEAR(s->bounds().size().x, 4.0f, kEps);
}

TEST(Physics, MeshTrianglesAreOneSided) {
    // A floor quad at y = 1, facing up.
    SceneObject* floor = SceneObject::Create("Floor");
    floor->transform()->setPosition({0, 1, 0});
    auto* mc = floor->AddComponent<MeshCollider>();
    // Both triangles are wound so that their normals are +y: for the first, (0,0,1) x (1,0,0) =
    // (0,1,0). They meet on the diagonal x + z = 1.
    mc->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 2, 2, 1, 3});

    RaycastHit hit;
    // At x + z = 1.5 the ray lands in the second triangle, and it falls from y = 5 to the floor at
    // y = 1.
    ASSERT_TRUE(Physics::Raycast({0.75f, 5, 0.75f}, {0, -1, 0}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.0f, kEps);
    EXPECT_NEAR(hit.normal.y, 1.0f, kEps);
    EXPECT_EQ(hit.collider.get(), mc);
    // The same spot from below meets the back of the triangle and passes through.
    EXPECT_FALSE(Physics::Raycast({0.75f, -5, 0.75f}, {0, 1, 0}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({1.5f, 5, 0.5f}, {0, -1, 0}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), nullptr);  // a miss clears the earlier hit

    // Mirrored, the quad still faces up.
    floor->transform()->setLocalScale({-1, 1, 1});
    // A negative scale reverses the winding in world space and moves the quad to x from -1 to 0.
    // The collider has to make up for that; if it did not, the normal would point down and this
    // ray and the next would swap results.
    ASSERT_TRUE(Physics::Raycast({-0.75f, 5, 0.75f}, {0, -1, 0}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, kEps);
    EXPECT_FALSE(Physics::Raycast({-0.75f, -5, 0.75f}, {0, 1, 0}, 100.0f, Physics::kAllLayers, hit));
}

// The unit cube scaled by 2 around z = 10 spans z 9 to 11, so the ray from the origin enters at 9.
TEST(Physics, ClosedMeshIsHitFromOutsideOnly) {
    SceneObject* o = SceneObject::Create("Cube");
    o->transform()->setPosition({0, 0, 10});
    o->transform()->setLocalScale({2, 2, 2});
    auto* mc = o->AddComponent<MeshCollider>();
    AddCubeMesh(mc);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kEps);
    EXPECT_NEAR(hit.normal.z, -1.0f, kEps);
    // From the centre the ray can meet nothing but the back of the far face, which does not count
    // as a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    // Sphere checks use the surface too: z = 11 lies on the far face. The next sphere reaches down
    // to 11.5 and stays clear of it.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 11}, 0.01f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 12}, 0.5f));
    EXPECT_NEAR(mc->bounds().min().z, 9.0f, kEps);
}

TEST(Physics, BadMeshIndicesAreDroppedWithALogLine) {
    // Must exist before Create, whose warning it has to catch.
    LogCapture capture;
    // Ten indices make three triples and a left-over. The first triple is valid, the second has
    // index 7 with three vertices present, the third has -1, and the single trailing 1 counts as a
    // dropped triangle as well: one kept, three dropped.
    auto mesh = ColliderMesh::Create({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 7, 0, -1, 2, 1});
    EXPECT_EQ(mesh->triangleCount(), 1);
    EXPECT_TRUE(capture.Contains("MeshCollider: dropped 3 triangles", LogType::Warning));
}

// The boxes are made in the order 30, 10, 20, so creation order would not pass for sorted order.
TEST(Physics, RaycastAllSortsByDistanceIntoTheCallersBuffer) {
    MakeBox("C", {0, 0, 30});
    MakeBox("A", {0, 0, 10});
    MakeBox("B", {0, 0, 20}, Vector3(1.0f), 3);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits), 3);
    EXPECT_EQ(hits[0].sceneObject()->name(), "A");
    EXPECT_EQ(hits[1].sceneObject()->name(), "B");
    EXPECT_EQ(hits[2].sceneObject()->name(), "C");
    // The limit of 25 leaves out C, whose face is at 29.5, and the mask leaves out B on layer 3.
    // The buffer still holds three hits from before, so a size of 1 shows that it is replaced, not
    // added to.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 25.0f, ~(1 << 3)), 1);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sceneObject()->name(), "A");
}

// The box is turned by 45 degrees, so its corner lies at sqrt(2) on the x axis, beyond the half
// size of 1. The ball is a trigger on layer 7 so that mask and trigger rules can be tried on it
// separately.
TEST(Physics, SphereChecksTouchShapesOnTheirLayers) {
    BoxCollider* box = MakeBox("Box", {0, 0, 0}, {2, 2, 2});
    box->transform()->setLocalRotation(math::Euler(0, 45, 0));
    SceneObject* ball = SceneObject::Create("Ball");
    ball->transform()->setPosition({10, 0, 0});
    ball->setLayer(7);
    ball->AddComponent<SphereCollider>()->setIsTrigger(true);

    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.001f));      // deep inside
    EXPECT_TRUE(Physics::CheckSphere({1.35f, 0, 0}, 0.001f));  // the rotated corner reaches x = 1.414
    // The gap to the corner is 1.5 - 1.414 = 0.086, too wide for a radius of 0.001 but not for
    // 0.1.
    EXPECT_FALSE(Physics::CheckSphere({1.5f, 0, 0}, 0.001f));
    EXPECT_TRUE(Physics::CheckSphere({1.5f, 0, 0}, 0.1f));
    // The ball keeps its default radius of 0.5, so the two spheres reach 1.0 together and their
    // centres are 0.9 apart. The next two calls repeat this with the layer and then the triggers
    // shut out.
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0.9f}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0.9f}, 0.5f, ~(1 << 7)));
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0.9f}, 0.5f, Physics::kAllLayers, QueryTriggers::Ignore));

    std::vector<Ref<Collider>> found;
    // The sphere covers x from 0 to 10, reaching the centres of both box and ball. The later calls
    // reuse the same list, which holds the latest result alone.
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 5.0f, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 5.0f, found, 1 << 0), 1);
    EXPECT_EQ(found[0].get(), box);
    box->setEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 5.0f, found, 1 << 0), 0);
}

// Follows a collider through template, copy, deactivation, disabling and destruction. The counts
// are absolute, so the world must be without colliders at the start.
TEST(Physics, CollidersJoinAndLeaveTheWorldWithTheirObjects) {
    SceneObject* tmpl = SceneObject::CreateTemplate("Obstacle");
    SceneObject* part = SceneObject::Create("Part", tmpl->transform());
    part->setTag("HarmlessObstacle");
    auto* box = part->AddComponent<BoxCollider>();
    box->setSize({2, 2, 2});
    box->setIsTrigger(true);
    EXPECT_EQ(Physics::ColliderCount(), 0);
    EXPECT_EQ(box->bounds().size(), Vector3(0.0f));  // templates are not in the world

    // The template's child comes along with its shape and trigger flag. Its box is 2 deep around z
    // = 5, which puts the front at z = 4.
    Ref<SceneObject> copy = World::Instantiate(tmpl, Vector3(0, 0, 5), math::Identity());
    EXPECT_EQ(Physics::ColliderCount(), 1);
    // The collider sits on the child, so it must be looked up below the copy's root.
    auto* cloned = copy->GetComponentInChildren<BoxCollider>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, box);
    EXPECT_EQ(cloned->size(), Vector3(2, 2, 2));
    EXPECT_TRUE(cloned->isTrigger());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.tag(), "HarmlessObstacle");
    EXPECT_NEAR(hit.distance, 4.0f, kEps);

    // Switching off the root removes the child's collider from the world, and its bounds shrink to
    // zero size.
    copy->SetActive(false);
    EXPECT_EQ(Physics::ColliderCount(), 0);
    EXPECT_EQ(cloned->bounds().size(), Vector3(0.0f));
    copy->SetActive(true);
    EXPECT_EQ(Physics::ColliderCount(), 1);
    // Enabled and active are separate conditions. Turning the object off and on must not bring
    // back a collider that was itself disabled; only setEnabled(true) does.
    cloned->setEnabled(false);
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_EQ(Physics::ColliderCount(), 0);  // stays off until enabled
    cloned->setEnabled(true);
    EXPECT_EQ(Physics::ColliderCount(), 1);

    // Destroy takes effect at the end of the frame, so the collider can still be hit until
    // StepFrames has run. DestroyImmediate below acts at once.
    World::Destroy(copy.get());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));  // until frame end
    test::StepFrames(1);
    EXPECT_EQ(Physics::ColliderCount(), 0);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));

    // A collider removed on its own leaves too.
    BoxCollider* lone = MakeBox("Lone", {0, 0, 5});
    EXPECT_EQ(Physics::ColliderCount(), 1);
    World::DestroyImmediate(lone);
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

// Queries keep each shape's world box between calls; any change to the shape or to a transform
// above it must move what they see.
TEST(Physics, QueriesFollowShapesAndTheTransformsAboveThem) {
    // The steps below add up, each starting from the state the one before left. Box sits under
    // Parent, which sits under Grand, so a change two levels up has to reach it.
    SceneObject* grand = SceneObject::Create("Grand");
    SceneObject* parent = SceneObject::Create("Parent", grand->transform());
    BoxCollider* box = MakeBox("Box", {0, 0, 5}, Vector3(1.0f), 0, parent->transform());
    SceneObject* other = SceneObject::Create("Other");
    other->transform()->setPosition({0, 0, 20});

    // Casts along +z and folds a miss into -1, which no real hit distance can equal.
    auto distance = [](const Vector3& origin = Vector3(0.0f)) {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit) ? hit.distance : -1.0f;
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        float distance;  // from the origin along +z, -1 for a miss
    } steps[] = {
        {"as built", [] {}, 4.5f},
        {"parent moved",
         [&] {
             // The box centre goes from z = 5 to 8, and its front to 8 - 0.5 = 7.5.
             parent->transform()->setLocalPosition({0, 0, 3});
         },
         7.5f},
        {"grandparent scaled",
         [&] {
             // The scale doubles both the offset and the depth: centre 16, half depth 1, front at
             // 15.
             grand->transform()->setLocalScale({1, 1, 2});
         },
         15.0f},
        {"grandparent turned away",
         [&] {
             // The quarter turn swings the box from the z axis onto the x axis, out of the ray's
             // way.
             grand->transform()->Rotate({0, 90, 0});
         },
         -1.0f},
        {"grandparent turned back", [&] { grand->transform()->setLocalRotation(math::Identity()); }, 15.0f},
        {"box grown",
         [&] {
             // Depth 3 doubled by Grand gives a half depth of 3, so the front is at 16 - 3 = 13.
             // In the next step the local offset of 5 is kept under Other at z = 20 and Grand's
             // scale no longer applies: 25 - 1.5 = 23.5.
             box->setSize({1, 1, 3});
         },
         13.0f},
        {"moved under another parent", [&] { box->transform()->SetParent(other->transform(), false); },
         23.5f},
        {"new parent moved aside",
         [&] {
             // At x = 5 the box, half a unit wide to each side, no longer crosses the z axis.
             other->transform()->Translate({5, 0, 0}, true);
         },
         -1.0f},
    };
    for (const auto& step : steps) {
        step.apply();
        // Besides giving the result, this query makes Physics work out the world box again, so the
        // next step starts with a kept value that its change must make stale.
        float d = distance();
        if (step.distance < 0.0f)
            EXPECT_LT(d, 0.0f) << step.change;
        else
            EXPECT_NEAR(d, step.distance, kEps) << step.change;
        // Asked at the box's own position, so it must hold in the steps where the ray misses too:
        // the box has moved, not vanished.
        EXPECT_EQ(Physics::CheckSphere(box->transform()->position(), 0.1f), true) << step.change;
    }

    // Spheres and meshes too.
    SceneObject* ball = SceneObject::Create("Ball");
    // Kept at y = 10, and the mesh below at y = -10, so that the box cannot get in the way of
    // their rays.
    ball->transform()->setPosition({0, 10, 5});
    auto* sphere = ball->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), sphere);
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    // Front at 5 - 2 = 3. Moving the centre by 4 then puts it at 9 - 2 = 7.
    sphere->setRadius(2.0f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 3.0f, kEps);
    sphere->setCenter({0, 0, 4});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 7.0f, kEps);

    SceneObject* block = SceneObject::Create("Block");
    block->transform()->setPosition({0, -10, 5});
    auto* mesh = block->AddComponent<MeshCollider>();
    // A mesh collider without triangles may be queried and is not hit. Asking before the triangles
    // are set also checks that an earlier answer is not kept.
    EXPECT_FALSE(Physics::Raycast({0, -10, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    AddCubeMesh(mesh);
    ASSERT_TRUE(Physics::Raycast({0, -10, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    // The half depth grows from 0.5 to 2, so the front moves from 4.5 to 3.
    block->transform()->setLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, -10, 0}, {0, 0, 1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 3.0f, kEps);
}

// A scan of many rays over a short stretch tests only the colliders near it; every ray must
// still get exactly the hit a full ray cast gets, ties between equal distances included.
TEST(Physics, RaysAmongTheCollidersNearAStretchHitWhatFullRaysHit) {
    // Run again far from the origin, where neighbouring floats near 4000 are about 0.00024 apart
    // and rounding shows more readily.
    for (float z0 : {0.0f, 4000.0f}) {
        SCOPED_TRACE("track at z " + std::to_string(z0));
        // The ground, two boxes at the same height (the registry's order decides between them),
        // a trigger, a turned box at the lane's edge, one on another layer, and some far away.
        MakeBox("Ground", {0, -0.5f, z0 + 10}, {3, 1, 30});
        // The tops of both twins are at y = 1, so a ray from y = 2 meets them at equal distance
        // and the order of the colliders has to settle which is reported.
        MakeBox("TwinA", {0, 0.5f, z0 + 4}, {1, 1, 1});
        MakeBox("TwinB", {0, 0.5f, z0 + 4}, {1, 1, 1});
        BoxCollider* water = MakeBox("Water", {0, 0.05f, z0 + 7}, {1.5f, 0.1f, 2});
        water->setIsTrigger(true);
        BoxCollider* turned = MakeBox("Turned", {0.9f, 0.3f, z0 + 9}, {1, 0.6f, 1});
        turned->transform()->setRotation(math::Euler(0, 35, 0));
        MakeBox("Other", {0, 0.2f, z0 + 11}, {1, 0.4f, 1}, 5);
        // Its near face is at x = 1.5005, just beyond the scanned edge at 1.5. No check says
        // whether the list may contain it; the rays must agree either way.
        MakeBox("Beside", {1.5f + 0.0005f + 0.5f, 0.5f, z0 + 5}, {1, 1, 1});  // just past the stretch
        MakeBox("FarAhead", {0, 0.5f, z0 + 40});
        MakeBox("FarLeft", {-6, 0.5f, z0 + 5});

        struct Scan {
            int mask;
            QueryTriggers triggers;
        };
        // A mask of -1 has all bits set, so the first two scans see all layers and differ in
        // triggers alone. The third can hit nothing but the box on layer 5.
        for (Scan scan : {Scan{-1, QueryTriggers::Collide}, Scan{-1, QueryTriggers::Ignore},
                          Scan{1 << 5, QueryTriggers::Collide}}) {
            const Vector3 start(0.0f, 2.0f, z0), end(0.0f, 2.0f, z0 + 12.0f);
            std::vector<Collider*> near;
            // The region must hold the whole of each ray cast below: x from -1.5 to 1.5, y from 2
            // down to 2 - 3 = -1, and 12 units along z. A collider missed here could not be hit
            // through the list.
            Physics::CollidersNear(start - Vector3(1.5f, 3.0f, 0.0f), end + Vector3(1.5f, 0.0f, 0.0f),
                                   scan.mask, scan.triggers, near);
            EXPECT_LT(near.size(), static_cast<size_t>(Physics::ColliderCount()));
            // rfind with position 0 gives 0 just when the name begins with "Far", so neither
            // distant box may be in the list.
            for (Collider* c : near) EXPECT_NE(c->sceneObject()->name().rfind("Far", 0), 0u);
            int hits = 0;
            // The outer two x values run along the ground's edges, where a slightly different
            // calculation would most easily tip a hit into a miss. Steps of 0.25 are exact in
            // floating point, so d reaches 12 and each x gets 49 rays.
            for (float x : {-1.5f, -0.4f, 0.0f, 0.45f, 1.5f})
                for (float d = 0.0f; d <= 12.0f; d += 0.25f) {
                    const Vector3 from(x, 2.0f, z0 + d);
                    RaycastHit all, among;
                    bool a = Physics::Raycast(from, {0, -1, 0}, 3.0f, scan.mask, all, scan.triggers);
                    // No mask or trigger setting is passed, because CollidersNear has already
                    // applied both to the list.
                    bool b = Physics::Raycast(near, from, {0, -1, 0}, 3.0f, among);
                    ASSERT_EQ(a, b) << "x " << x << " d " << d;
                    if (!a) continue;
                    ++hits;
                    EXPECT_EQ(all.collider.get(), among.collider.get()) << "x " << x << " d " << d;
                    // Compared exactly, without tolerance: both ways of casting must give the same
                    // numbers.
                    EXPECT_EQ(all.distance, among.distance);
                    EXPECT_EQ(all.point, among.point);
                    EXPECT_EQ(all.normal, among.normal);
                }
            // Without this the comparison would also pass if every ray missed.
            EXPECT_GT(hits, 0);
        }
        // Clears this track before the next one is built; the collider pointers gathered above are
        // out of use by then.
        World::Reset();
    }
}

}  // namespace
}  // namespace engine
