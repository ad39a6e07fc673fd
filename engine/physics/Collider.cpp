/*
 * Answers ray, sphere overlap and bounding box queries for box, sphere and mesh shapes placed by a
 * transform chain. Box and mesh rays are carried into local space without normalising the
 * direction, so the ray parameter found there is also the world distance along a unit direction;
 * the normal is found in shape space and converted by WorldNormal. Spheres and the overlap tests
 * work in world space instead. QueryBounds supplies a cached, slightly enlarged box, while
 * enabling, disabling and destroying a collider keep its PhysicsRegistry entry in step.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistry.h"

namespace engine {

namespace {

// Axis-aligned box of a local box (centre, half size) under an affine matrix.
Bounds TransformBox(const Matrix4& m, const Vector3& center, const Vector3& half) {
    // The centre moves as a point. Each world half size sums the absolute contributions of the
    // three local axes, so the result encloses the turned box: a box with half size 1 turned 45
    // degrees about z gets 0.707 + 0.707 = 1.414 in x and y.
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    Vector3 e(0.0f);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * half[col];
    return Bounds(c, e * 2.0f);
}

// Slab test of a ray (any length of direction) against a local box; tEnter is the
// entry parameter and axis/sign say which face was entered.
bool RayBox(const Vector3& o, const Vector3& d, const Vector3& mn, const Vector3& mx, float& tEnter,
            float& tExit, int& axis, float& sign) {
    // Keeps the latest entry and the earliest exit over three slabs. From (-5,0,0) along (1,0,0)
    // against a box from -1 to 1, x gives 4 and 6 and the other axes pass as parallel, so tEnter
    // is 4 on axis 0 with sign -1.
    tEnter = -std::numeric_limits<float>::infinity();
    tExit = std::numeric_limits<float>::infinity();
    axis = -1;
    sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab has no crossing to divide for: it is either between the two
        // planes all the way or misses the box. With a zero direction, axis stays -1.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (mn[i] - o[i]) * inv;
        float t2 = (mx[i] - o[i]) * inv;
        float s = -1.0f;  // entering through the minimum face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        if (t2 < tExit) tExit = t2;
        if (tEnter > tExit) return false;
    }
    // Rejects a box wholly behind the origin. An origin inside passes with a negative tEnter,
    // which the callers judge for themselves.
    return tExit >= 0.0f;
}

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Finds which region of the triangle p projects to: corner a, b or c, one of the edges, or the
    // inside. The order counts, as each edge test relies on the corner tests before it.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vector3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the inside is left, where the three areas serve as barycentric weights for the corners.
    float denom = 1.0f / (va + vb + vc);
    float v = vb * denom, w = vc * denom;
    return a + ab * v + ac * w;
}

// The ray in the local space of t, walked down the parent chain (cheaper than
// building and inverting the world matrix). False when a scale is zero.
bool RayToLocal(const Transform* t, Vector3& o, Vector3& d) {
    // The parent goes first: the world ray must leave the outermost space before the inner ones.
    if (const Transform* p = t->parent())
        if (!RayToLocal(p, o, d)) return false;
    const Vector3& s = t->localScale();
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return false;
    Quaternion inv = glm::conjugate(t->localRotation());
    o = (inv * (o - t->localPosition())) / s;
    // The length is left as it comes out. With scale 2, a ray from -5 along 1 becomes -2.5 along
    // 0.5 and meets a local face at -0.5 at parameter 4, the same as the world face at -1.
    d = (inv * d) / s;
    return true;
}

// A local surface normal in world space (the inverse transpose, level by level), unit length.
Vector3 NormalToWorld(const Transform* t, Vector3 n) {
    // Dividing by the scale keeps the normal perpendicular to a stretched surface: under scale
    // (2,1,1) the normal (1,1,0) leans to (0.5,1,0). A zero scale cannot follow a hit, because
    // RayToLocal refuses it.
    for (; t; t = t->parent()) n = t->localRotation() * (n / t->localScale());
    return math::Normalize(n);
}

// A local point in world space and an upper bound of how much the chain stretches lengths.
Vector3 PointToWorld(const Transform* t, Vector3 p, float& stretch) {
    stretch = 1.0f;
    for (; t; t = t->parent()) {
        Vector3 s = glm::abs(t->localScale());
        // Multiplying the largest scale of each level can overestimate when different axes
        // dominate, which is fine for a rejection test.
        stretch *= std::max(s.x, std::max(s.y, s.z));
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::Collider(const Collider& other)
    : Component(other), enabled_(other.enabled_), isTrigger_(other.isTrigger_), registryIndex_(-1) {}

Collider::~Collider() {
    // Runs even after OnDisable or OnDestroy has removed the collider, so Remove must accept one
    // that is no longer registered.
    PhysicsRegistry::Remove(this);
}

bool Collider::participates() const {
    const SceneObject* o = sceneObject();
    return enabled_ && o && !o->isTemplate() && o->activeInHierarchy() && alive();
}

void Collider::setEnabled(bool e) {
    // Written first, since participates reads it. Switching on registers the collider only if its
    // object is active too; otherwise OnEnable does it later.
    enabled_ = e;
    if (!e)
        PhysicsRegistry::Remove(this);
    else if (participates())
        PhysicsRegistry::Add(this);
}

void Collider::OnEnable() {
    if (participates()) PhysicsRegistry::Add(this);
}

void Collider::OnDisable() {
    PhysicsRegistry::Remove(this);
}

void Collider::OnDestroy() {
    PhysicsRegistry::Remove(this);
}

Bounds Collider::bounds() const {
    // A collider that takes no part reports a default box instead of its last place.
    return participates() ? ComputeBounds() : Bounds();
}

const Bounds& Collider::QueryBounds() const {
    const Transform* t = transform();
    // The stored box holds while no relevant transform has changed since the recorded count. A
    // change of the shape itself moves no transform, so it has to clear queryBoundsValid_. Without
    // a transform, the box is rebuilt at each call.
    if (queryBoundsValid_ && t && t->UnchangedSince(queryBoundsCount_)) return queryBounds_;
    queryBoundsCount_ = Transform::changeCount();
    queryBounds_ = t ? ComputeQueryBounds() : Bounds();
    // The exact tests work in other spaces than the box: room for their rounding.
    Vector3 a = glm::abs(queryBounds_.center) + queryBounds_.extents;
    // The margin grows with the distance from the origin, as float rounding does: about 0.001 near
    // the origin, but 0.101 where a coordinate reaches 1000.
    queryBounds_.extents += Vector3(1e-3f + 1e-4f * std::max(a.x, std::max(a.y, a.z)));
    queryBoundsValid_ = true;
    return queryBounds_;
}

// ---------------------------------------------------------------- BoxCollider

bool BoxCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                               float& distance, Vector3& normal) const {
    Vector3 n;
    if (!IntersectRayShapeNormal(origin, direction, maxDistance, distance, n)) return false;
    normal = WorldNormal(n);
    return true;
}

bool BoxCollider::IntersectRayShapeNormal(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          float& distance, Vector3& shapeNormal) const {
    // The ray parameter is the same in local space, so the entry distance needs no conversion.
    Vector3 o = origin, d = direction;
    if (!RayToLocal(transform(), o, d)) return false;
    // A negative size counts as its absolute value; otherwise the minimum and maximum faces would
    // swap.
    Vector3 half = glm::abs(size_) * 0.5f;
    float tEnter, tExit, sign;
    int axis;
    if (!RayBox(o, d, center_ - half, center_ + half, tEnter, tExit, axis, sign)) return false;
    // Starting inside (or beyond the entry face) is no hit.
    if (axis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
    Vector3 n(0.0f);
    // The entered face gives a unit normal along one local axis, for example (-1,0,0) for the
    // minimum x face.
    n[axis] = sign;
    distance = tEnter;
    shapeNormal = n;  // local
    return true;
}

Vector3 BoxCollider::WorldNormal(const Vector3& shapeNormal) const {
    return NormalToWorld(transform(), shapeNormal);
}

bool BoxCollider::OverlapsSphere(const Vector3& center, float radius) const {
    float stretch;
    Vector3 wc = PointToWorld(transform(), center_, stretch);
    // Half the box diagonal, stretched, plus the radius: a sphere centred farther away cannot
    // touch, and the matrix work below is saved.
    float reach = glm::length(size_) * 0.5f * stretch + radius;
    if (math::SqrMagnitude(center - wc) > reach * reach) return false;
    // The box as an oriented box in world space: axes and half lengths from the matrix columns.
    Matrix4 m = transform()->localToWorldMatrix();
    Vector3 c = Vector3(m * Vector4(center_, 1.0f));
    Vector3 rel = center - c;
    Vector3 closest = c;
    for (int i = 0; i < 3; ++i) {
        Vector3 axis = Vector3(m[i]);
        float len = glm::length(axis);
        float half = std::fabs(size_[i]) * 0.5f * len;
        // An axis scaled to nothing has no direction to normalise and no extent to add, so it is
        // skipped.
        if (len < 1e-12f) continue;
        axis /= len;
        // Walks from the centre towards the sphere, stopping at each face. With half length 1 and
        // an offset of 3 along one axis, the closest point is 2 away, so radius 2 still overlaps.
        closest += axis * math::Clamp(glm::dot(rel, axis), -half, half);
    }
    return math::SqrMagnitude(center - closest) <= radius * radius;
}

Bounds BoxCollider::ComputeBounds() const {
    return TransformBox(transform()->localToWorldMatrix(), center_, glm::abs(size_) * 0.5f);
}

// ---------------------------------------------------------------- SphereCollider

Vector3 SphereCollider::worldCenter() const {
    float stretch;
    return PointToWorld(transform(), center_, stretch);
}

float SphereCollider::worldRadius() const {
    Vector3 s = glm::abs(transform()->lossyScale());
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 under
    // scale (1,3,2) becomes 1.5.
    return std::fabs(radius_) * std::max(s.x, std::max(s.y, s.z));
}

bool SphereCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  float& distance, Vector3& normal) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    Vector3 oc = origin - c;
    // Solves the quadratic for a direction of length 1; another length would give wrong distances.
    // From (-5,0,0) along (1,0,0) at a unit sphere on the origin, cc is 24, b is -5 and disc is 1,
    // so t is 4.
    float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0.0f) return false;  // starts inside
    float b = glm::dot(oc, direction);
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    distance = t;
    // A sphere of radius zero has no surface direction, so the normal faces back along the ray
    // instead of dividing by zero.
    normal = r > 0.0f ? (origin + direction * t - c) / r : -direction;
    return true;
}

bool SphereCollider::OverlapsSphere(const Vector3& center, float radius) const {
    float r = worldRadius() + radius;
    return math::SqrMagnitude(center - worldCenter()) <= r * r;
}

Bounds SphereCollider::ComputeBounds() const {
    return Bounds(worldCenter(), Vector3(worldRadius() * 2.0f));
}

// ---------------------------------------------------------------- MeshCollider

std::shared_ptr<const ColliderMesh> ColliderMesh::Create(std::vector<Vector3> vertices,
                                                         std::vector<int> triangles) {
    auto mesh = std::make_shared<ColliderMesh>();
    // Cuts the list to full triples: 7 indices leave 6, and the incomplete rest counts as one
    // dropped triangle.
    size_t whole = triangles.size() / 3 * 3;
    size_t dropped = (triangles.size() - whole) > 0 ? 1 : 0;
    mesh->triangles.reserve(whole);
    const long count = static_cast<long>(vertices.size());
    for (size_t i = 0; i < whole; i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The one index check: the ray and overlap loops read vertices by these numbers without
        // testing again.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
    }
    if (dropped > 0)
        Log::Warning("MeshCollider: dropped " + std::to_string(dropped) +
                     " triangles whose indices do not fit the vertex list");
    mesh->vertices = std::move(vertices);
    // The box covers only vertices that a kept triangle uses. With no triangles it stays at its
    // default, so the mesh methods test for an empty list before reading it.
    if (!mesh->triangles.empty()) {
        Vector3 mn = mesh->vertices[static_cast<size_t>(mesh->triangles[0])], mx = mn;
        for (int i : mesh->triangles) {
            mn = glm::min(mn, mesh->vertices[static_cast<size_t>(i)]);
            mx = glm::max(mx, mesh->vertices[static_cast<size_t>(i)]);
        }
        mesh->localBounds.SetMinMax(mn, mx);
    }
    return mesh;
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Installs a new mesh instead of editing the old one, so another holder of the shared mesh
    // keeps its data unchanged.
    mesh_ = ColliderMesh::Create(std::move(vertices), std::move(triangles));
    ShapeChanged();
}

Bounds MeshCollider::ComputeQueryBounds() const {
    Matrix4 m = transform()->localToWorldMatrix();
    // An empty mesh gives a box of no size at the transform's position, taken from the matrix's
    // translation column.
    if (!mesh_ || mesh_->triangles.empty()) return Bounds(Vector3(m[3]), Vector3(0.0f));
    // Turns the stored local box rather than every vertex: constant cost, at the price of a looser
    // box when the mesh is rotated.
    return TransformBox(m, mesh_->localBounds.center, mesh_->localBounds.extents);
}

bool MeshCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                float& distance, Vector3& normal) const {
    Vector3 n;
    if (!IntersectRayShapeNormal(origin, direction, maxDistance, distance, n)) return false;
    normal = WorldNormal(n);
    return true;
}

Vector3 MeshCollider::WorldNormal(const Vector3& shapeNormal) const {
    // The surface normal maps by the inverse transpose, so a mirrored mesh keeps its sides.
    return NormalToWorld(transform(), shapeNormal);
}

bool MeshCollider::IntersectRayShapeNormal(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           float& distance, Vector3& shapeNormal) const {
    if (!mesh_ || mesh_->triangles.empty()) return false;
    Vector3 o = origin, d = direction;
    if (!RayToLocal(transform(), o, d)) return false;
    // Cheap rejection against the mesh's local box first.
    float tEnter, tExit, sign;
    int axis;
    // A flat mesh has a box without thickness, so rounding could make the ray miss it; the padding
    // prevents that.
    Vector3 pad(1e-4f);
    if (!RayBox(o, d, mesh_->localBounds.min() - pad, mesh_->localBounds.max() + pad, tEnter, tExit, axis,
                sign) ||
        tEnter > maxDistance)
        return false;
    // Starts at the limit and shrinks with each hit, so the nearest triangle wins and a hit
    // exactly at maxDistance still counts.
    float best = maxDistance;
    Vector3 bestNormal(0.0f);
    bool found = false;
    const auto& v = mesh_->vertices;
    const auto& t = mesh_->triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3& a = v[static_cast<size_t>(t[i])];
        Vector3 e1 = v[static_cast<size_t>(t[i + 1])] - a;
        Vector3 e2 = v[static_cast<size_t>(t[i + 2])] - a;
        Vector3 n = glm::cross(e1, e2);
        // Decided in local space from the winding order, so a mirroring scale does not turn the
        // front faces round. Degenerate triangles have a zero normal and drop out here as well.
        if (glm::dot(d, n) >= 0.0f) continue;  // back side or edge-on
        Vector3 p = glm::cross(d, e2);
        float dt = glm::dot(e1, p);
        if (std::fabs(dt) < 1e-20f) continue;
        float invDet = 1.0f / dt;
        Vector3 s = o - a;
        // u and w are the hit's weights along e1 and e2. For the triangle (0,0,0), (1,0,0),
        // (0,1,0) and a ray from (0.25,0.25,1) along (0,0,-1), both are 0.25 and the hit is at 1.
        float u = glm::dot(s, p) * invDet;
        if (u < 0.0f || u > 1.0f) continue;
        Vector3 q = glm::cross(s, e1);
        float w = glm::dot(d, q) * invDet;
        if (w < 0.0f || u + w > 1.0f) continue;
        float hit = glm::dot(e2, q) * invDet;
        if (hit < 0.0f || hit > best) continue;
        best = hit;
        bestNormal = n;
        found = true;
    }
    if (!found) return false;
    distance = best;
    shapeNormal = bestNormal;  // local, not unit
    return true;
}

bool MeshCollider::OverlapsSphere(const Vector3& center, float radius) const {
    if (!mesh_ || mesh_->triangles.empty()) return false;
    Matrix4 m = transform()->localToWorldMatrix();
    Bounds b = TransformBox(m, mesh_->localBounds.center, mesh_->localBounds.extents);
    // Grown by the radius, the box can be tested against the sphere's centre alone, and a miss
    // skips the triangle loop.
    b.extents += Vector3(radius);
    if (!b.Contains(center)) return false;
    const auto& v = mesh_->vertices;
    const auto& t = mesh_->triangles;
    float r2 = radius * radius;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // Corners are moved to world space because an uneven scale would turn the sphere into an
        // ellipsoid locally. Only the surface counts: a sphere wholly inside a closed mesh,
        // touching no triangle, does not overlap.
        Vector3 a = Vector3(m * Vector4(v[static_cast<size_t>(t[i])], 1.0f));
        Vector3 bb = Vector3(m * Vector4(v[static_cast<size_t>(t[i + 1])], 1.0f));
        Vector3 c = Vector3(m * Vector4(v[static_cast<size_t>(t[i + 2])], 1.0f));
        if (math::SqrMagnitude(ClosestPointOnTriangle(center, a, bb, c) - center) <= r2) return true;
    }
    return false;
}

Bounds MeshCollider::ComputeBounds() const {
    Matrix4 m = transform()->localToWorldMatrix();
    if (!mesh_ || mesh_->triangles.empty()) return Bounds(Vector3(m[3]), Vector3(0.0f));
    // Starting from a real vertex keeps the world origin out of the box. Each vertex is then
    // transformed, which costs more than ComputeQueryBounds but avoids the slack of turning a box.
    Vector3 first = Vector3(m * Vector4(mesh_->vertices[static_cast<size_t>(mesh_->triangles[0])], 1.0f));
    Bounds b(first, Vector3(0.0f));
    for (const Vector3& p : mesh_->vertices) b.Encapsulate(Vector3(m * Vector4(p, 1.0f)));
    return b;
}

}  // namespace engine
