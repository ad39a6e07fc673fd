#pragma once
// Colliders: shapes on scene objects that the physics queries see. A collider
// takes part while it is enabled and its object is active in the hierarchy;
// template objects never take part until they are instantiated.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/maths/Maths.h"

namespace engine {

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isEnabled() const override { return enabled_; }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t) { isTrigger_ = t; }

    // Enabled, on an active object in a scene: what the queries look at.
    bool participates() const;

    // World-space box around the collider; an empty box at the origin while the
    // collider is disabled or its object inactive (it is then not in the world).
    Bounds bounds() const;

    // Nearest entry of the ray (unit direction, world space) within maxDistance.
    // A ray that starts inside the shape does not hit it.
    virtual bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                              float& distance, Vector3& normal) const = 0;
    // The same test in two steps, for queries that keep only the nearest of many hits: the hit's
    // distance and a normal in the shape's own terms, which WorldNormal turns into the normal
    // IntersectRay gives. Only the hit kept pays for the conversion.
    virtual bool IntersectRayShapeNormal(const Vector3& origin, const Vector3& direction, float maxDistance,
                                         float& distance, Vector3& shapeNormal) const {
        return IntersectRay(origin, direction, maxDistance, distance, shapeNormal);
    }
    virtual Vector3 WorldNormal(const Vector3& shapeNormal) const { return shapeNormal; }
    // True when the shape and the world-space sphere share a point.
    virtual bool OverlapsSphere(const Vector3& center, float radius) const = 0;
    // World bounds ignoring the enabled state.
    virtual Bounds ComputeBounds() const = 0;

    // A world box holding every point the shape's queries can find, slightly padded, kept until
    // the shape or a transform above it changes. The queries reject by it before the exact test.
    const Bounds& QueryBounds() const;

protected:
    // A world box around the shape (the cheapest that holds it).
    virtual Bounds ComputeQueryBounds() const { return ComputeBounds(); }
    // The shape changed: the query box is worked out again.
    void ShapeChanged() { queryBoundsValid_ = false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsRegistry;
    bool enabled_ = true;
    bool isTrigger_ = false;
    int registryIndex_ = -1;
    mutable bool queryBoundsValid_ = false;
    mutable uint64_t queryBoundsCount_ = 0;
    mutable Bounds queryBounds_;
};

// Box of `size` around `center`, both in the object's local space.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& c) {
        center_ = c;
        ShapeChanged();
    }
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& s) {
        size_ = s;
        ShapeChanged();
    }

    bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                      Vector3& normal) const override;
    bool IntersectRayShapeNormal(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 float& distance, Vector3& shapeNormal) const override;
    Vector3 WorldNormal(const Vector3& shapeNormal) const override;
    bool OverlapsSphere(const Vector3& center, float radius) const override;
    Bounds ComputeBounds() const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

// Sphere around a local centre; the radius scales with the largest axis of the
// object's scale, so the shape stays a sphere under non-uniform scale.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& c) {
        center_ = c;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

    // World centre and radius.
    Vector3 worldCenter() const;
    float worldRadius() const;

    bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                      Vector3& normal) const override;
    bool OverlapsSphere(const Vector3& center, float radius) const override;
    Bounds ComputeBounds() const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

// Triangles in the object's local space, shared between a template and its copies.
struct ColliderMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    Bounds localBounds;

    // Keeps the whole triangles whose indices all lie inside the vertex list;
    // anything else is dropped with a log line.
    static std::shared_ptr<const ColliderMesh> Create(std::vector<Vector3> vertices,
                                                      std::vector<int> triangles);
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// A triangle surface. Triangles are one-sided: a ray hits a triangle only from
// the side that cross(b - a, c - a) points to (corners clockwise as seen from
// there; a mirroring scale keeps that side), so a ray from inside a closed mesh
// passes out through it.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    const std::shared_ptr<const ColliderMesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const ColliderMesh> mesh) {
        mesh_ = std::move(mesh);
        ShapeChanged();
    }
    // Builds the shape from a mesh's vertex and index arrays.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles);

    bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                      Vector3& normal) const override;
    bool IntersectRayShapeNormal(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 float& distance, Vector3& shapeNormal) const override;
    Vector3 WorldNormal(const Vector3& shapeNormal) const override;
    bool OverlapsSphere(const Vector3& center, float radius) const override;
    Bounds ComputeBounds() const override;

protected:
    Bounds ComputeQueryBounds() const override;

private:
    std::shared_ptr<const ColliderMesh> mesh_;
};

}  // namespace engine
