/*
 * Holds a mesh's vertex data and the index lists of its sub-meshes, answers two costly questions
 * about its shape and generates the basic primitives. Vertices go in before triangles, because
 * indices are checked against the current vertex count. closed() and faceted() store their answer
 * with the version_ it was worked out for and compute it again once version_ differs, so code that
 * changes geometry ends in Touch(). closed() first welds vertices by position, then tests the
 * welded triangles for matching edges and positive volume. The generators fill local arrays and
 * hand them to the same setters.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {
uint64_t NextMeshId() {
    // Counting starts at 1, which leaves 0 free, and the atomic increment gives meshes built on
    // different threads distinct numbers.
    static std::atomic<uint64_t> next{1};
    return next++;
}
const std::vector<int>& NoTriangles() {
    static const std::vector<int> none;
    return none;
}

// Convex shapes centred on the origin: turn every triangle so that its face normal points away
// from the centre, whatever order the generator produced.
void FaceOutwards(const std::vector<Vector3>& v, std::vector<int>& t) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3& a = v[static_cast<size_t>(t[i])];
        const Vector3& b = v[static_cast<size_t>(t[i + 1])];
        const Vector3& c = v[static_cast<size_t>(t[i + 2])];
        // a + b + c is three times the triangle's centroid, which points outwards on such a shape;
        // a negative dot product means the normal faces inwards, and swapping two corners reverses
        // it. Corners (1, 0, 0), (0, 1, 0), (0, 0, 1) have normal (1, 1, 1) and dot product 3, so
        // they stay as they are.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(t[i + 1], t[i + 2]);
    }
}

// Every triangle of every sub-mesh by welded vertex: vertices at the same place count as one,
// since a shape's faces carry vertices of their own (for their normals and texture coordinates), and
// a seam may come out of the trigonometry a rounding error apart.
std::vector<int> WeldedTriangles(const std::vector<Vector3>& v,
                                 const std::vector<std::vector<int>>& subMeshes) {
    std::vector<int> welded(v.size());
    if (!v.empty()) {
        Vector3 lo = v[0], hi = v[0];
        for (const Vector3& p : v) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The tolerance follows the size of the mesh: a bounding box diagonal of 10 gives 0.0001.
        // The floor of 1e-3 keeps eps above zero when all points coincide, since cellOf divides by
        // it. Cell numbers then reach about 100000, well within an int.
        const float eps = std::max(glm::length(hi - lo), 1e-3f) * 1e-5f;
        auto cellOf = [&](const Vector3& p) { return glm::ivec3(glm::floor((p - lo) / eps)); };
        auto key = [](const glm::ivec3& c) {
            // Different cells may share a key. That costs only an extra comparison, because the
            // distance test below decides what is welded.
            return static_cast<uint64_t>(static_cast<uint32_t>(c.x)) * 0x9E3779B97F4A7C15ull ^
                   static_cast<uint64_t>(static_cast<uint32_t>(c.y)) * 0xC2B2AE3D27D4EB4Full ^
                   static_cast<uint64_t>(static_cast<uint32_t>(c.z));
        };
        std::unordered_multimap<uint64_t, int> cells;
        cells.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const glm::ivec3 c = cellOf(v[i]);
            int found = -1;
            // Cells are eps wide, so a point within eps lies at most one cell away on each axis,
            // and these 27 cells cover it. Searching the point's own cell alone would miss a twin
            // just across a border.
            for (int dx = -1; dx <= 1 && found < 0; ++dx)
                for (int dy = -1; dy <= 1 && found < 0; ++dy)
                    for (int dz = -1; dz <= 1 && found < 0; ++dz)
                        for (auto [it, end] = cells.equal_range(key(c + glm::ivec3(dx, dy, dz))); it != end;
                             ++it)
                            if (glm::length(v[static_cast<size_t>(it->second)] - v[i]) <= eps) {
                                found = it->second;
                                break;
                            }
            welded[i] = found >= 0 ? found : static_cast<int>(i);
            // Only vertices that stand for themselves enter the grid. A welded index therefore
            // leads straight to its final vertex, and a chain of near points cannot drift further
            // than eps from it.
            if (found < 0) cells.emplace(key(c), static_cast<int>(i));
        }
    }
    std::vector<int> out;
    for (const auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = welded[static_cast<size_t>(s[i])], b = welded[static_cast<size_t>(s[i + 1])],
                c = welded[static_cast<size_t>(s[i + 2])];
            if (a == b || b == c || c == a) continue;  // no area, no faces to show
            out.insert(out.end(), {a, b, c});
        }
    return out;
}

// Finds the root of i's set. Each step links i to its grandparent, which shortens the path for
// later lookups. Entries must start out as their own parents.
int Find(std::vector<int>& parent, int i) {
    while (parent[static_cast<size_t>(i)] != i) {
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}

// Expects welded triangles: with seams left unwelded, the edges along them would find no partner
// and even a box would count as open.
bool Encloses(const std::vector<Vector3>& v, const std::vector<int>& t) {
    if (t.empty()) return false;
    // Each directed edge must be cancelled by the same edge the other way round.
    std::unordered_map<uint64_t, int> edges;
    edges.reserve(t.size());
    auto edge = [](int from, int to) {
        // The key keeps the direction: edge 1 to 2 is 0x100000002, while edge 2 to 1 is
        // 0x200000001.
        return static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(to);
    };
    for (size_t i = 0; i < t.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            int a = t[i + static_cast<size_t>(k)], b = t[i + static_cast<size_t>((k + 1) % 3)];
            // Triangle (0, 1, 2) adds one to edge 0-1 and takes one from 1-0; a neighbour that
            // runs from 1 to 0 does the reverse, and both counts return to zero. A border edge, or
            // two neighbours running the same way along an edge, leaves a count other than zero.
            ++edges[edge(a, b)];
            --edges[edge(b, a)];
        }
    for (const auto& [e, n] : edges)
        if (n != 0) return false;
    // Each piece (triangles joined by shared vertices) must enclose a positive volume: a piece wound
    // inside out would show its back faces.
    std::vector<int> parent(v.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < t.size(); i += 3) {
        int r = Find(parent, t[i]);
        parent[static_cast<size_t>(Find(parent, t[i + 1]))] = r;
        parent[static_cast<size_t>(Find(parent, t[i + 2]))] = r;
    }
    Vector3 lo = v[static_cast<size_t>(t[0])], hi = lo;
    for (int i : t) {
        lo = glm::min(lo, v[static_cast<size_t>(i)]);
        hi = glm::max(hi, v[static_cast<size_t>(i)]);
    }
    // Measuring from the box centre, with the sums in double, keeps a small mesh far from the
    // origin from losing its volume among large cancelling terms. For a closed surface the choice
    // of this point does not change the total.
    const Vector3 o = (lo + hi) * 0.5f;
    std::unordered_map<int, double> volume;
    for (size_t i = 0; i < t.size(); i += 3) {
        glm::dvec3 a(v[static_cast<size_t>(t[i])] - o), b(v[static_cast<size_t>(t[i + 1])] - o),
            c(v[static_cast<size_t>(t[i + 2])] - o);
        // The triple product is six times the signed volume of the tetrahedron between o and the
        // triangle, positive when the triangle's normal points away from o. The factor 6 stays in.
        volume[Find(parent, t[i])] += glm::dot(a, glm::cross(b, c));
    }
    const double size = glm::length(glm::dvec3(hi - lo));
    // The threshold grows with the cube of the size, as volumes do: a unit cube sums to 6 against
    // about 5.2e-9. The negated comparison below makes a NaN volume fail as well.
    const double least = 1e-9 * size * size * size;
    for (const auto& [piece, vol] : volume)
        if (!(vol > least)) return false;
    return true;
}
}  // namespace

Mesh::Mesh() : subMeshes_(1), id_(NextMeshId()) {}

// A copy is not the loaded resource: it starts without the original's resource path.
Mesh::Mesh(const Mesh& o)  // NOLINT(bugprone-copy-constructor-init)
    : Asset(),
      name(o.name),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      colors_(o.colors_),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_),
      id_(NextMeshId()) {
    // The same geometry: what was worked out about it still holds.
    if (o.closedVersion_ == o.version_) {
        // Stamped with this mesh's own version_, not the source's, because closed() compares
        // against the counter of the object it is called on.
        closed_ = o.closed_;
        closedVersion_ = version_;
    }
    if (o.facetedVersion_ == o.version_) {
        faceted_ = o.faceted_;
        facetedVersion_ = version_;
    }
}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    colors_ = o.colors_;
    subMeshes_ = o.subMeshes_;
    bounds_ = o.bounds_;
    // id_ stays as it was, since this is the same object with new contents, and the source's
    // cached answers are not taken over.
    Touch();
    return *this;
}

Mesh::~Mesh() = default;

void Mesh::setVertices(std::vector<Vector3> v) {
    // Triangles that would point past the new vertices are never left behind.
    int highest = -1;
    for (auto& sub : subMeshes_)
        for (int i : sub) highest = std::max(highest, i);
    // Without triangles highest is -1 and any count passes, even none. With highest 23, 24
    // vertices are accepted and 23 are refused, leaving the mesh unchanged.
    if (highest >= static_cast<int>(v.size())) {
        Log::Error("Mesh: " + std::to_string(v.size()) + " vertices are too few for the triangles of \"" +
                   name + "\"; clear the mesh first");
        return;
    }
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}
void Mesh::setNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::setUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

// Trades buffers instead of copying them: on success the arguments hold the mesh's previous data,
// whose capacity the caller can reuse. All checks come before the first swap, so a refusal leaves
// both sides untouched. Sub-meshes after the first are dropped.
bool Mesh::SwapGeometry(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv,
                        std::vector<Color>& c, std::vector<int>& t) {
    if (t.size() % 3 != 0) {
        Log::Error("Mesh: triangle list of \"" + name + "\" is not a multiple of 3");
        return false;
    }
    for (int i : t)
        if (i < 0 || i >= static_cast<int>(v.size())) {
            Log::Error("Mesh: triangle index " + std::to_string(i) + " out of range in \"" + name + "\"");
            return false;
        }
    vertices_.swap(v);
    normals_.swap(n);
    uv_.swap(uv);
    colors_.swap(c);
    subMeshes_.resize(1);
    subMeshes_[0].swap(t);
    RecalculateBounds();
    Touch();
    return true;
}

void Mesh::setSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

bool Mesh::setTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Error("Mesh: no sub-mesh " + std::to_string(subMesh) + " in \"" + name + "\"");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh: triangle list of \"" + name + "\" is not a multiple of 3");
        return false;
    }
    // Checked before anything is stored, so a refused list leaves the old one in place. The loops
    // over subMeshes_ elsewhere rely on this and index vertices_ without checking.
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh: triangle index " + std::to_string(i) + " out of range in \"" + name + "\"");
            return false;
        }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    Touch();
    return true;
}

const std::vector<int>& Mesh::triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return NoTriangles();
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateNormals() {
    // Faces add up wherever they share an index, across sub-meshes too. Corners with duplicated
    // vertices, as in Box, keep separate normals and stay sharp.
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    for (auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            auto ia = static_cast<size_t>(s[i]), ib = static_cast<size_t>(s[i + 1]),
                 ic = static_cast<size_t>(s[i + 2]);
            // The cross product's length is twice the area, which gives the weighting.
            Vector3 face = glm::cross(vertices_[ib] - vertices_[ia], vertices_[ic] - vertices_[ia]);
            n[ia] += face;
            n[ib] += face;
            n[ic] += face;
        }
    for (auto& v : n) v = math::Normalize(v);
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

bool Mesh::closed() const {
    if (closedVersion_ != version_) {
        closed_ = Encloses(vertices_, WeldedTriangles(vertices_, subMeshes_));
        closedVersion_ = version_;
    }
    return closed_;
}

bool Mesh::faceted() const {
    if (facetedVersion_ != version_) {
        // Without one normal per vertex the answer is false at once; an empty mesh counts as
        // faceted.
        faceted_ = normals_.size() == vertices_.size();
        for (const auto& s : subMeshes_)
            for (size_t i = 0; faceted_ && i + 2 < s.size(); i += 3) {
                const Vector3& a = vertices_[static_cast<size_t>(s[i])];
                const Vector3 face =
                    math::Normalize(glm::cross(vertices_[static_cast<size_t>(s[i + 1])] - a,
                                               vertices_[static_cast<size_t>(s[i + 2])] - a));
                if (face == Vector3(0.0f)) continue;  // no area, never drawn
                // The limit lets a vertex normal lean about 0.8 degrees from the face normal,
                // enough for rounding. The first corner beyond it ends the search.
                for (size_t k = 0; k < 3 && faceted_; ++k)
                    faceted_ = glm::dot(normals_[static_cast<size_t>(s[i + k])], face) > 0.9999f;
            }
        facetedVersion_ = version_;
    }
    return faceted_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

// ---------------------------------------------------------------- primitives

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cube:
            return Box();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    return Box();
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes u, v with cross(u, v) = normal.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (auto& f : faces) {
        // c is the face's centre, u and w are half its edges. For size 1 the first face has c =
        // (0.5, 0, 0), u = (0, 0.5, 0) and w = (0, 0, 0.5), so its first corner is (0.5, -0.5,
        // -0.5).
        Vector3 c = f[0] * h, u = f[1] * h, w = f[2] * h;
        int base = static_cast<int>(v.size());
        v.insert(v.end(), {c - u - w, c + u - w, c + u + w, c - u + w});
        n.insert(n.end(), 4, f[0]);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // The corners go round from u towards w, so both triangles take the direction of cross(u,
        // w), the face normal, and need no FaceOutwards.
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->setVertices(std::move(v));
    m->setNormals(std::move(n));
    m->setUV(std::move(uv));
    m->setTriangles(std::move(t));
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int divisions) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    divisions = std::max(1, divisions);
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> t;
    int row = divisions + 1;
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            float fx = static_cast<float>(i) / static_cast<float>(divisions);
            float fz = static_cast<float>(j) / static_cast<float>(divisions);
            v.emplace_back((fx - 0.5f) * size, 0.0f, (fz - 0.5f) * size);
            uv.emplace_back(fx, fz);
        }
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            // With 2 divisions a row has 3 vertices, so the first cell uses 0, 1, 3 and 4.
            // Stepping along z before x gives both triangles a normal towards +y; the other order
            // would turn the plane face down.
            int p00 = j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            t.insert(t.end(), {p00, p01, p11, p00, p11, p10});
        }
    m->setVertices(std::move(v));
    m->setNormals(std::vector<Vector3>(m->vertices().size(), math::Up()));
    m->setUV(std::move(uv));
    m->setTriangles(std::move(t));
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float s = size * 0.5f;
    m->setVertices({{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}});
    m->setNormals(std::vector<Vector3>(4, math::Back()));
    m->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Both triangles run clockwise in the xy plane, which puts their normal along -z.
    m->setTriangles({0, 2, 1, 0, 3, 2});
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int longitudes, int latitudes) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    longitudes = std::max(3, longitudes);
    latitudes = std::max(2, latitudes);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // One extra vertex per ring: the first and last share a place but have texture u of 0 and 1. A
    // single shared vertex would squeeze the whole texture, reversed, into the last strip.
    int row = longitudes + 1;
    for (int j = 0; j <= latitudes; ++j) {
        float theta = math::kPi * static_cast<float>(j) / static_cast<float>(latitudes);  // from the top
        for (int i = 0; i <= longitudes; ++i) {
            float phi = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(longitudes);
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            v.push_back(dir * radius);
            n.push_back(dir);
            uv.emplace_back(static_cast<float>(i) / static_cast<float>(longitudes),
                            1.0f - static_cast<float>(j) / static_cast<float>(latitudes));
        }
    }
    for (int j = 0; j < latitudes; ++j)
        for (int i = 0; i < longitudes; ++i) {
            int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            if (j != 0) t.insert(t.end(), {a, b, c});              // no sliver at the top pole
            if (j != latitudes - 1) t.insert(t.end(), {b, d, c});  // nor at the bottom one
        }
    FaceOutwards(v, t);
    m->setVertices(std::move(v));
    m->setNormals(std::move(n));
    m->setUV(std::move(uv));
    m->setTriangles(std::move(t));
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    segments = std::max(3, segments);
    float h = height * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Side: its own ring of vertices so the caps keep flat normals.
    for (int i = 0; i <= segments; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(segments);
        float a = 2.0f * math::kPi * f;
        Vector3 dir(std::cos(a), 0.0f, std::sin(a));
        v.push_back(dir * radius + Vector3(0, -h, 0));
        v.push_back(dir * radius + Vector3(0, h, 0));
        n.insert(n.end(), 2, dir);
        uv.emplace_back(f, 0.0f);
        uv.emplace_back(f, 1.0f);
    }
    for (int i = 0; i < segments; ++i) {
        // Side vertices come in bottom and top pairs, so segment 1 uses 2, 3, 4 and 5.
        int b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        t.insert(t.end(), {b0, t0, t1, b0, t1, b1});
    }
    for (float y : {h, -h}) {
        int centre = static_cast<int>(v.size());
        Vector3 up(0, y > 0 ? 1.0f : -1.0f, 0);
        v.emplace_back(0, y, 0);
        n.push_back(up);
        uv.emplace_back(0.5f, 0.5f);
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            v.emplace_back(std::cos(a) * radius, y, std::sin(a) * radius);
            n.push_back(up);
            uv.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        // Both caps use the same order, which gives a normal towards -y; the FaceOutwards call
        // below turns the top cap over. It has to run before v and t are moved into the mesh.
        for (int i = 0; i < segments; ++i) t.insert(t.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
    FaceOutwards(v, t);
    m->setVertices(std::move(v));
    m->setNormals(std::move(n));
    m->setUV(std::move(uv));
    m->setTriangles(std::move(t));
    return m;
}

}  // namespace engine
