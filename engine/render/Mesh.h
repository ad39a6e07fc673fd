#pragma once
// Triangle meshes: vertex streams, triangle lists per sub-mesh, bounds, and
// the primitive shapes (box, plane, quad, sphere, cylinder).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "engine/resources/Resources.h"

namespace engine {

enum class PrimitiveType { Sphere, Cylinder, Cube, Plane, Quad };

class Mesh : public Asset {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh() override;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Refused (logged) when the triangles refer to more vertices than given: Clear() first.
    void setVertices(std::vector<Vector3> v);
    void setNormals(std::vector<Vector3> n);
    void setUV(std::vector<Vector2> uv);
    void setColors(std::vector<Color> c);

    // Geometry rebuilt every frame (trails, particles): takes every stream and the triangles (one
    // sub-mesh) by swapping, so the caller gets the old buffers back to fill next time and nothing
    // is allocated once they have grown. Refused (logged) when an index is out of range.
    bool SwapGeometry(std::vector<Vector3>& vertices, std::vector<Vector3>& normals, std::vector<Vector2>& uv,
                      std::vector<Color>& colors, std::vector<int>& triangles);

    // Sub-meshes: one triangle list each, drawn with the renderer's material of the same index.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count);
    // Indices into the vertices (set those first), three per triangle. Out-of-range indices are
    // rejected (logged).
    bool setTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& triangles(int subMesh) const;
    // Every sub-mesh's triangles, one after the other.
    std::vector<int> triangles() const;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const;

    // Smooth normals: each vertex takes the area-weighted sum of its triangles' normals.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Whether the triangles enclose space: every edge, taken by vertex position, is met once in each
    // direction, and each separate piece winds its front faces outwards. Only then can no back face
    // ever show, so only then may a renderer leave back faces out. Worked out on first use after each
    // change.
    bool closed() const;
    // Whether every corner of each triangle carries that triangle's own normal (a faceted shape), so
    // light worked out at the corners is the light all over the face.
    bool faceted() const;
    void Clear();

    // Unique for the process; the version changes whenever the data does (backends re-upload).
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // Axis-aligned box centred on the origin.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
    // Flat in x-z facing +y, size x size, subdivided into divisions x divisions cells.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 10);
    // 1 x 1 in x-y facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudes = 24, int latitudes = 16);
    // Along y, centred on the origin, with capped ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);

private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_;
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
    // What closed() and faceted() found, and for which version.
    mutable uint64_t closedVersion_ = 0, facetedVersion_ = 0;
    mutable bool closed_ = false, faceted_ = false;
};

}  // namespace engine
