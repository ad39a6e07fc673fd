/*
 * Builds glTF 2.0 documents out of generated shapes. The shape functions return MeshData, flat
 * float arrays with 16-bit indices whose triangles run counter-clockwise seen from outside.
 * GltfBuilder collects nodes, meshes, colliders and animations, and the indices it hands out are
 * what later calls take, so a node has to be added before anything is attached to it. Write then
 * turns the whole collection into JSON, while BufferWriter packs the numbers into one binary
 * buffer. Coordinates pass through Round4 and angles through the local Sin and Cos, which keeps
 * the output independent of the maths library's own sine.
 */
#include "tools/content/Gltf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {

// Library sines may differ in their last digits from one platform to another; plain arithmetic
// does not bring in that difference.
double Sin(double x) {
    // Reduce to [-pi, pi], then a Taylor series: only exact IEEE operations.
    const double twoPi = 2.0 * kPi;
    // Removes whole turns: for x = 7, 7 / 6.283 rounds to 1, which leaves about 0.717. The series
    // needs this, as it loses accuracy quickly for large x.
    x -= twoPi * std::round(x / twoPi);
    double term = x, sum = x, x2 = x * x;
    // Each term comes from the one before, so no factorial or power is computed: n = 1 turns x
    // into -x^3 / 6. The last term is x^21 / 21!; at x = pi the next would be about 1e-11, far
    // below the four decimals kept in the output.
    for (int n = 1; n <= 10; ++n) {
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Cos(double x) {
    return Sin(x + kPi / 2.0);
}

// Keeps four decimals: 1.23456 becomes 1.2346. A tiny negative such as -0.00001 rounds to -0.0,
// which compares equal to 0.0 and is replaced by it.
double Round4(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// The axis need not have unit length, because s divides by len; a zero axis returns early to avoid
// dividing by 0. A quaternion holds the half angle, hence 360: axis (0, 2, 0) with 180 degrees
// gives half = pi / 2, s = 0.5, y = 1 and w = 0.
Quat AxisAngle(V3 axis, double degrees) {
    double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (len == 0.0) return {};
    double half = degrees * kPi / 360.0, s = Sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, Cos(half)};
}

// Hamilton product: the result turns by b first and then by a, so swapping the arguments generally
// gives another rotation.
Quat Mul(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

void MeshData::Append(const MeshData& o) {
    // Taken before the arrays grow, since it is the offset of o's first vertex: after a 24-vertex
    // box, o's index 0 becomes 24. Indices are 16-bit, so the joined mesh must not exceed 65536
    // vertices.
    auto base = static_cast<uint16_t>(vertexCount());
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    for (uint16_t i : o.indices) indices.push_back(static_cast<uint16_t>(base + i));
}

namespace {
V3 Sub(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Len(V3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
// A zero vector stays zero instead of becoming NaN through a division by 0.
V3 Norm(V3 a) {
    double l = Len(a);
    return l == 0.0 ? V3{} : V3{a.x / l, a.y / l, a.z / l};
}

// Adds to all three arrays at once, so that they stay in step: 3 position floats, 3 normal floats
// and 2 texture floats per vertex.
void PushVertex(MeshData& m, V3 p, V3 n, double u, double v) {
    m.positions.insert(m.positions.end(), {static_cast<float>(Round4(p.x)), static_cast<float>(Round4(p.y)),
                                           static_cast<float>(Round4(p.z))});
    m.normals.insert(m.normals.end(), {static_cast<float>(Round4(n.x)), static_cast<float>(Round4(n.y)),
                                       static_cast<float>(Round4(n.z))});
    m.uvs.insert(m.uvs.end(), {static_cast<float>(u), static_cast<float>(v)});
}

// A planar quad given counter-clockwise as seen from outside; degenerate halves are skipped.
void PushQuad(MeshData& m, V3 p0, V3 p1, V3 p2, V3 p3) {
    // The cross product of the diagonals still gives the normal when two neighbouring corners
    // coincide, where a product of two edges could be zero. The corner order decides its
    // direction, so reversing the order turns the face round.
    V3 n = Norm(Cross(Sub(p2, p0), Sub(p3, p1)));
    auto base = static_cast<uint16_t>(m.vertexCount());
    PushVertex(m, p0, n, 0, 1);
    PushVertex(m, p1, n, 1, 1);
    PushVertex(m, p2, n, 1, 0);
    PushVertex(m, p3, n, 0, 0);
    // Each half is tested on its own. On the +x side of a wedge with y0 = 0, p1 equals p2, so this
    // triangle has no area and is dropped, while the second one fills the side.
    if (Len(Cross(Sub(p1, p0), Sub(p2, p0))) > 1e-9)
        m.indices.insert(m.indices.end(),
                         {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
    if (Len(Cross(Sub(p2, p0), Sub(p3, p0))) > 1e-9)
        m.indices.insert(m.indices.end(),
                         {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

// Returns c + a * s + b * t + d * r, a point given by its distances along three axes from c.
V3 Add(V3 c, V3 a, double s, V3 b, double t, V3 d, double r) {
    return {c.x + a.x * s + b.x * t + d.x * r, c.y + a.y * s + b.y * t + d.y * r,
            c.z + a.z * s + b.z * t + d.z * r};
}
}  // namespace

// c is the centre and s the full size. Faces do not share vertices, so each keeps its own flat
// normal: 24 vertices and 12 triangles.
MeshData Box(V3 c, V3 s) {
    MeshData m;
    double hx = s.x / 2, hy = s.y / 2, hz = s.z / 2;
    V3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = {c.x + ((i & 1) ? hx : -hx), c.y + ((i & 2) ? hy : -hy), c.z + ((i & 4) ? hz : -hz)};
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
    PushQuad(m, p[1], p[3], p[7], p[5]);  // +x
    PushQuad(m, p[4], p[6], p[2], p[0]);  // -x
    PushQuad(m, p[2], p[6], p[7], p[3]);  // +y
    PushQuad(m, p[0], p[1], p[5], p[4]);  // -y
    PushQuad(m, p[4], p[5], p[7], p[6]);  // +z
    PushQuad(m, p[1], p[0], p[2], p[3]);  // -z
    return m;
}

// Centred on c, with length measured along the axis: 0 is x, 1 is y and any other value z. The
// caps need at least 3 segments to have triangles.
MeshData Cylinder(V3 c, double radius, double length, int axis, int segments) {
    // Keeping p x q = a for every axis lets the same index order below face outwards in all three
    // cases.
    V3 a, p, q;  // p x q = a
    if (axis == 0) {
        a = {1, 0, 0}, p = {0, 1, 0}, q = {0, 0, 1};
    } else if (axis == 1) {
        a = {0, 1, 0}, p = {0, 0, 1}, q = {1, 0, 0};
    } else {
        a = {0, 0, 1}, p = {1, 0, 0}, q = {0, 1, 0};
    }
    MeshData m;
    double h = length / 2;
    // Side: a ring of vertex pairs shared by neighbouring segments, with radial normals for a smooth
    // look (the last pair repeats the first for the texture seam).
    for (int i = 0; i <= segments; ++i) {
        double t = 2 * kPi * i / segments, ci = Cos(t), si = Sin(t);
        V3 n = Add({}, p, ci, q, si, a, 0);
        double v = static_cast<double>(i) / segments;
        PushVertex(m, Add(c, p, radius * ci, q, radius * si, a, -h), n, v, 1);
        PushVertex(m, Add(c, p, radius * ci, q, radius * si, a, h), n, v, 0);
    }
    for (int i = 0; i < segments; ++i) {
        // Even indices lie at -h and odd ones at +h. With 10 segments, the last step uses 18 to
        // 21, where 20 and 21 are the repeated first pair.
        auto b0 = static_cast<uint16_t>(2 * i), u0 = static_cast<uint16_t>(b0 + 1),
             b1 = static_cast<uint16_t>(b0 + 2), u1 = static_cast<uint16_t>(b0 + 3);
        m.indices.insert(m.indices.end(), {b0, b1, u1, b0, u1, u0});
    }
    // Caps: flat polygons, each a fan from its first rim vertex.
    V3 na = a, nb = {-a.x, -a.y, -a.z};
    // The caps have their own rim vertices, as their normals point along the axis and the side's
    // point outwards from it.
    for (double side : {h, -h}) {
        auto base = static_cast<uint16_t>(m.vertexCount());
        for (int i = 0; i < segments; ++i) {
            double t = 2 * kPi * i / segments, ci = Cos(t), si = Sin(t);
            PushVertex(m, Add(c, p, radius * ci, q, radius * si, a, side), side > 0 ? na : nb, 0.5 + ci / 2,
                       0.5 + si / 2);
        }
        for (int i = 1; i + 1 < segments; ++i) {
            auto k = static_cast<uint16_t>(base + i), next = static_cast<uint16_t>(base + i + 1);
            // Seen from outside, the cap at -h goes round the other way, so its triangles swap two
            // corners.
            if (side > 0)
                m.indices.insert(m.indices.end(), {base, k, next});
            else
                m.indices.insert(m.indices.end(), {base, next, k});
        }
    }
    return m;
}

// Rows run from the bottom pole (j = 0) to the top, each repeating its first point at the end for
// the texture seam. 4 rings and 8 segments give 5 * 9 = 45 vertices.
MeshData Sphere(V3 c, double r, int rings, int segments) {
    MeshData m;
    for (int j = 0; j <= rings; ++j) {
        double phi = -kPi / 2 + kPi * j / rings;
        for (int i = 0; i <= segments; ++i) {
            double th = 2 * kPi * i / segments;
            // The minus on z sets the direction in which i goes round, so that the triangles below
            // face outwards.
            V3 n{Cos(phi) * Cos(th), Sin(phi), -Cos(phi) * Sin(th)};
            PushVertex(m, {c.x + r * n.x, c.y + r * n.y, c.z + r * n.z}, n, static_cast<double>(i) / segments,
                       1.0 - static_cast<double>(j) / rings);
        }
    }
    auto at = [&](int j, int i) { return static_cast<uint16_t>(j * (segments + 1) + i); };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            // All points of a pole row coincide, so one triangle of each pair there would have no
            // area. Leaving those out gives 48 triangles instead of 64 for 4 rings and 8 segments.
            if (j != 0) m.indices.insert(m.indices.end(), {at(j, i), at(j, i + 1), at(j + 1, i + 1)});
            if (j != rings - 1) m.indices.insert(m.indices.end(), {at(j, i), at(j + 1, i + 1), at(j + 1, i)});
        }
    return m;
}

// c is the middle of the base, not of the body. y0 and y1 are the heights above it at the -z and
// +z ends.
MeshData Wedge(V3 c, double width, double length, double y0, double y1) {
    MeshData m;
    double w = width / 2, z0 = c.z - length / 2, z1 = c.z + length / 2, b = c.y;
    auto P = [&](double x, double y, double z) { return V3{c.x + x, b + y, z}; };
    PushQuad(m, P(-w, y0, z0), P(-w, y1, z1), P(w, y1, z1), P(w, y0, z0));            // top
    PushQuad(m, P(-w, 0, z0), P(w, 0, z0), P(w, 0, z1), P(-w, 0, z1));                // bottom
    // An end without height gets no face at all; the sides are still passed on, and PushQuad drops
    // their collapsed half.
    if (y1 > 0) PushQuad(m, P(-w, 0, z1), P(w, 0, z1), P(w, y1, z1), P(-w, y1, z1));  // front
    if (y0 > 0) PushQuad(m, P(w, 0, z0), P(-w, 0, z0), P(-w, y0, z0), P(w, y0, z0));  // back
    PushQuad(m, P(w, 0, z1), P(w, 0, z0), P(w, y0, z0), P(w, y1, z1));                // +x side
    PushQuad(m, P(-w, 0, z0), P(-w, 0, z1), P(-w, y1, z1), P(-w, y0, z0));            // -x side
    return m;
}

// With faceUp the quad lies flat, h runs along z and the normal is +y; otherwise it stands upright
// and faces +z. A negative w swaps left and right, which reverses the corner order and so the
// facing.
MeshData Quad(V3 c, double w, double h, bool faceUp) {
    MeshData m;
    double a = w / 2, b = h / 2;
    if (faceUp)
        PushQuad(m, {c.x - a, c.y, c.z + b}, {c.x + a, c.y, c.z + b}, {c.x + a, c.y, c.z - b},
                 {c.x - a, c.y, c.z - b});
    else
        PushQuad(m, {c.x - a, c.y - b, c.z}, {c.x + a, c.y - b, c.z}, {c.x + a, c.y + b, c.z},
                 {c.x - a, c.y + b, c.z});
    return m;
}

// ---------------------------------------------------------------- builder

int GltfBuilder::AddNode(const std::string& name, int parent, V3 t, Quat r, V3 s) {
    // Nodes are written in the order they were added, so the returned index is also the node's
    // index in the file and the value to pass as a child's parent.
    nodes_.push_back(Node{name, parent, t, r, s});
    return static_cast<int>(nodes_.size()) - 1;
}

void GltfBuilder::SetMesh(int node, const MeshData& mesh, const Material& material) {
    // Each call stores another mesh, whose place in the list is its index in the file. A second
    // call for a node points it at the new mesh, but the earlier one is still written.
    meshes_.emplace_back(mesh, material);
    nodes_.at(static_cast<size_t>(node)).mesh = static_cast<int>(meshes_.size()) - 1;
}

Json& GltfBuilder::Extras(int node) {
    return nodes_.at(static_cast<size_t>(node)).extras;
}

namespace {
Json Vec(V3 v) {
    return Json::array({Round4(v.x), Round4(v.y), Round4(v.z)});
}
}  // namespace

void GltfBuilder::AddBoxCollider(int node, V3 center, V3 size, bool trigger) {
    Json c = {{"type", "box"}, {"center", Vec(center)}, {"size", Vec(size)}};
    if (trigger) c["trigger"] = true;
    // The first push turns the missing "colliders" entry into an array, so a node can carry
    // several colliders. The trigger key appears only when it is true.
    Extras(node)["colliders"].push_back(c);
}

void GltfBuilder::AddSphereCollider(int node, V3 center, double radius, bool trigger) {
    Json c = {{"type", "sphere"}, {"center", Vec(center)}, {"radius", Round4(radius)}};
    if (trigger) c["trigger"] = true;
    Extras(node)["colliders"].push_back(c);
}

void GltfBuilder::AddMeshCollider(int node) {
    Extras(node)["colliders"].push_back({{"type", "mesh"}});
}

int GltfBuilder::AddAnimation(const std::string& name, const std::string& wrapMode) {
    animations_.push_back(Animation{name, wrapMode, {}});
    return static_cast<int>(animations_.size()) - 1;
}

void GltfBuilder::AddChannel(int animation, int node, const std::string& path, const std::vector<Key>& keys) {
    // Write reads the component count from the first key, so all keys of a channel need values of
    // the same length.
    animations_.at(static_cast<size_t>(animation)).channels.push_back(Channel{node, path, keys});
}

namespace {
// Gathers all binary data in one byte buffer, along with the views and accessors that describe it.
// Floats and Indices return accessor indices, which is what primitives and samplers refer to.
class BufferWriter {
public:
    Json accessors = Json::array();
    Json views = Json::array();
    std::vector<uint8_t> bytes;

    int Floats(const std::vector<float>& data, int components, const char* type, bool minMax, int target) {
        int view = View(data.data(), data.size() * sizeof(float), target);
        Json acc = {{"bufferView", view},
                    {"componentType", 5126},
                    {"count", data.size() / static_cast<size_t>(components)},
                    {"type", type}};
        // glTF requires these bounds for positions and for animation times. The search starts from
        // the first element, so data must hold at least one when minMax is set.
        if (minMax) {
            Json mn = Json::array(), mx = Json::array();
            for (int c = 0; c < components; ++c) {
                float lo = data[static_cast<size_t>(c)], hi = lo;
                for (size_t i = static_cast<size_t>(c); i < data.size();
                     i += static_cast<size_t>(components)) {
                    lo = std::min(lo, data[i]);
                    hi = std::max(hi, data[i]);
                }
                // Rounding again after widening to double keeps the text short: 0.1f would
                // otherwise print as 0.10000000149.
                mn.push_back(Round4(lo));
                mx.push_back(Round4(hi));
            }
            acc["min"] = mn;
            acc["max"] = mx;
        }
        accessors.push_back(acc);
        return static_cast<int>(accessors.size()) - 1;
    }
    int Indices(const std::vector<uint16_t>& data) {
        int view = View(data.data(), data.size() * sizeof(uint16_t), 34963);
        accessors.push_back(
            {{"bufferView", view}, {"componentType", 5123}, {"count", data.size()}, {"type", "SCALAR"}});
        return static_cast<int>(accessors.size()) - 1;
    }

private:
    // Starts each view on a multiple of 4, the alignment float data needs: after 21 indices (42
    // bytes), two zero bytes are added and the next view begins at 44. byteLength leaves the
    // padding out.
    int View(const void* data, size_t size, int target) {
        while (bytes.size() % 4) bytes.push_back(0);
        size_t offset = bytes.size();
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, data, size);  // little-endian host, as glTF wants
        Json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
        // Animation data passes 0, as the target describes vertex and index data alone.
        if (target) v["target"] = target;
        views.push_back(v);
        return static_cast<int>(views.size()) - 1;
    }
};
}  // namespace

// With binOut, the caller receives the buffer and has to store it where binUri points; with null,
// the bytes are embedded in the JSON as base64. Without any buffer data, *binOut is left
// untouched.
std::string GltfBuilder::Write(const std::string& binUri, std::vector<uint8_t>* binOut) const {
    Json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "content_gen"}};
    doc["scene"] = 0;
    Json roots = Json::array();
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].parent < 0) roots.push_back(i);
    doc["scenes"] = Json::array({{{"nodes", roots}}});

    BufferWriter buf;
    Json nodes = Json::array();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Json j = {{"name", n.name}};
        Json children = Json::array();
        // Nodes store their parent, while glTF lists children, so each node searches the whole
        // list for its own.
        for (size_t k = 0; k < nodes_.size(); ++k)
            if (nodes_[k].parent == static_cast<int>(i)) children.push_back(k);
        if (!children.empty()) j["children"] = children;
        if (Round4(n.t.x) != 0 || Round4(n.t.y) != 0 || Round4(n.t.z) != 0) j["translation"] = Vec(n.t);
        if (Round4(n.r.w) != 1)
            j["rotation"] = Json::array({Round4(n.r.x), Round4(n.r.y), Round4(n.r.z), Round4(n.r.w)});
        if (Round4(n.s.x) != 1 || Round4(n.s.y) != 1 || Round4(n.s.z) != 1) j["scale"] = Vec(n.s);
        if (n.mesh >= 0) j["mesh"] = n.mesh;
        if (!n.extras.empty()) j["extras"] = n.extras;
        nodes.push_back(j);
    }
    doc["nodes"] = nodes;

    // Materials shared by name; images by uri.
    Json materials = Json::array(), images = Json::array(), textures = Json::array();
    // The first material of a name wins: a later mesh with the same name reuses it even if its
    // colours differ, so different looks need different names.
    std::map<std::string, int> materialIndex, imageIndex;
    Json meshes = Json::array();
    // Adds exactly one mesh per entry, in order, which keeps the indices stored by SetMesh valid.
    for (const auto& [mesh, mat] : meshes_) {
        auto it = materialIndex.find(mat.name);
        int mi;
        if (it != materialIndex.end()) {
            mi = it->second;
        } else {
            Json pbr = {{"baseColorFactor",
                         Json::array({Round4(mat.r), Round4(mat.g), Round4(mat.b), Round4(mat.a)})},
                        {"metallicFactor", 0.0},
                        {"roughnessFactor", 1.0}};
            if (!mat.texture.empty()) {
                auto im = imageIndex.find(mat.texture);
                int ii;
                if (im == imageIndex.end()) {
                    images.push_back({{"uri", mat.texture}});
                    // Images and textures grow together, one each per uri, so one index serves for
                    // both.
                    textures.push_back({{"source", images.size() - 1}});
                    ii = static_cast<int>(textures.size()) - 1;
                    imageIndex[mat.texture] = ii;
                } else {
                    ii = im->second;
                }
                pbr["baseColorTexture"] = {{"index", ii}};
            }
            Json m = {{"name", mat.name}, {"pbrMetallicRoughness", pbr}};
            // OPAQUE is glTF's default and can be left out.
            if (mat.alphaMode != "OPAQUE") m["alphaMode"] = mat.alphaMode;
            if (mat.alphaMode == "MASK") m["alphaCutoff"] = 0.5;
            Json extras = Json::object();
            if (!mat.shader.empty()) extras["shader"] = mat.shader;
            if (!mat.floats.empty()) {
                Json f = Json::object();
                for (const auto& [k, v] : mat.floats) f[k] = Round4(v);
                extras["floats"] = f;
            }
            if (!extras.empty()) m["extras"] = extras;
            materials.push_back(m);
            mi = static_cast<int>(materials.size()) - 1;
            materialIndex[mat.name] = mi;
        }
        int pos = buf.Floats(mesh.positions, 3, "VEC3", true, 34962);
        int nrm = buf.Floats(mesh.normals, 3, "VEC3", false, 34962);
        int uv = buf.Floats(mesh.uvs, 2, "VEC2", false, 34962);
        int idx = buf.Indices(mesh.indices);
        meshes.push_back(
            {{"primitives",
              Json::array({{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}},
                            {"indices", idx},
                            {"material", mi}}})}});
    }
    // glTF does not allow empty top-level arrays, so these keys are added only when they have
    // content.
    if (!meshes.empty()) doc["meshes"] = meshes;
    if (!materials.empty()) doc["materials"] = materials;
    if (!textures.empty()) {
        doc["textures"] = textures;
        doc["images"] = images;
    }

    if (!animations_.empty()) {
        Json anims = Json::array();
        for (const Animation& a : animations_) {
            Json channels = Json::array(), samplers = Json::array();
            for (const Channel& c : a.channels) {
                std::vector<float> times, values;
                // Four components, as in a rotation, are written as VEC4 and anything else as
                // VEC3.
                size_t comps = c.keys.empty() ? 3 : c.keys.front().value.size();
                for (const Key& k : c.keys) {
                    times.push_back(static_cast<float>(Round4(k.time)));
                    for (double v : k.value) values.push_back(static_cast<float>(Round4(v)));
                }
                int in = buf.Floats(times, 1, "SCALAR", true, 0);
                int out = buf.Floats(values, static_cast<int>(comps), comps == 4 ? "VEC4" : "VEC3", false, 0);
                samplers.push_back({{"input", in}, {"output", out}, {"interpolation", "LINEAR"}});
                channels.push_back(
                    {{"sampler", samplers.size() - 1}, {"target", {{"node", c.node}, {"path", c.path}}}});
            }
            anims.push_back({{"name", a.name},
                             {"channels", channels},
                             {"samplers", samplers},
                             {"extras", {{"wrapMode", a.wrapMode}}}});
        }
        doc["animations"] = anims;
    }

    // Comes last, because the length and the base64 text need the finished buffer.
    if (!buf.bytes.empty()) {
        doc["accessors"] = buf.accessors;
        doc["bufferViews"] = buf.views;
        std::string uri = binOut ? binUri : "data:application/octet-stream;base64," + Base64(buf.bytes);
        doc["buffers"] = Json::array({{{"byteLength", buf.bytes.size()}, {"uri", uri}}});
        if (binOut) *binOut = buf.bytes;
    }
    return doc.dump(1) + "\n";
}

// Turns each 3 bytes into 4 characters of 6 bits and pads the end with '='. Empty input gives an
// empty string.
std::string Base64(const std::vector<uint8_t>& data) {
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than 2 bytes.
    for (; i + 2 < data.size(); i += 3) {
        uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += chars[(v >> 18) & 63];
        out += chars[(v >> 12) & 63];
        out += chars[(v >> 6) & 63];
        out += chars[v & 63];
    }
    // One byte left: its 8 bits fill two characters, the second padded with zero bits. The byte 77
    // gives 19 and 16, so "TQ==".
    if (i + 1 == data.size()) {
        uint32_t v = uint32_t(data[i]) << 16;
        out += chars[(v >> 18) & 63];
        out += chars[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8);
        out += chars[(v >> 18) & 63];
        out += chars[(v >> 12) & 63];
        out += chars[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace content
