#pragma once
// A small glTF 2.0 writer for placeholder models: nodes with TRS and extras,
// coloured meshes, and keyframed animations, written as one .gltf text with
// the binary data embedded. Output is byte-stable: no clocks, fixed rounding.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace content {

using Json = nlohmann::ordered_json;

struct V3 {
    double x = 0, y = 0, z = 0;
};
struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

// Platform-independent trigonometry (libm results may differ in the last bit).
double Sin(double radians);
double Cos(double radians);
constexpr double kPi = 3.14159265358979323846;

Quat AxisAngle(V3 axis, double degrees);
Quat Mul(const Quat& a, const Quat& b);
// Rounds to 1e-4 so written numbers stay short and stable.
double Round4(double v);

struct MeshData {
    std::vector<float> positions;  // xyz per vertex
    std::vector<float> normals;    // xyz per vertex
    std::vector<float> uvs;        // uv per vertex
    std::vector<uint16_t> indices;

    size_t vertexCount() const { return positions.size() / 3; }
    void Append(const MeshData& other);
};

// Counter-clockwise front faces, outward normals.
MeshData Box(V3 center, V3 size);
// axis: 0 = x, 1 = y, 2 = z.
MeshData Cylinder(V3 center, double radius, double length, int axis, int segments = 12);
MeshData Sphere(V3 center, double radius, int rings = 6, int segments = 10);
// A ramp that runs along +z over `length`, its top rising from height y0 at the
// back to y1 at the front, standing on y = 0 and `width` wide.
MeshData Wedge(V3 center, double width, double length, double y0, double y1);
// A flat quad facing +z (or up when faceUp), centred on the origin.
MeshData Quad(V3 center, double w, double h, bool faceUp);

struct Material {
    std::string name;
    double r = 1, g = 1, b = 1, a = 1;
    std::string alphaMode = "OPAQUE";  // OPAQUE, MASK, BLEND
    std::string shader;                // extras "shader": unlit, unlitTransparent, lit, cutout
    std::map<std::string, double> floats;
    std::string texture;  // image uri relative to the model file
    bool unlit = false;
};

class GltfBuilder {
public:
    // Returns the node index; parent -1 makes a scene root.
    int AddNode(const std::string& name, int parent = -1, V3 translation = {}, Quat rotation = {},
                V3 scale = {1, 1, 1});
    void SetMesh(int node, const MeshData& mesh, const Material& material);
    Json& Extras(int node);
    // A collider entry in the node's extras "colliders".
    void AddBoxCollider(int node, V3 center, V3 size, bool trigger = false);
    void AddSphereCollider(int node, V3 center, double radius, bool trigger = false);
    void AddMeshCollider(int node);

    struct Key {
        double time;
        std::vector<double> value;  // 3 for translation and scale, 4 (xyzw) for rotation
    };
    int AddAnimation(const std::string& name, const std::string& wrapMode);
    void AddChannel(int animation, int node, const std::string& path, const std::vector<Key>& keys);

    // The glTF JSON. With binOut, the buffer goes there and the JSON names it by binUri (a side
    // ".bin" file, which loads without base64 decoding); without, it is embedded as base64.
    std::string Write(const std::string& binUri = "", std::vector<uint8_t>* binOut = nullptr) const;

private:
    struct Node {
        std::string name;
        int parent;
        V3 t;
        Quat r;
        V3 s;
        int mesh = -1;
        Json extras = Json::object();
    };
    struct Channel {
        int node;
        std::string path;
        std::vector<Key> keys;
    };
    struct Animation {
        std::string name;
        std::string wrapMode;
        std::vector<Channel> channels;
    };
    std::vector<Node> nodes_;
    std::vector<std::pair<MeshData, Material>> meshes_;
    std::vector<Animation> animations_;
};

std::string Base64(const std::vector<uint8_t>& data);

}  // namespace content
