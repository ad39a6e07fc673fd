// glTF 2.0 reading through tinygltf, into a description that builds template trees.
// The JSON library comes in first with default visibility (tinygltf would hide it).
#include "engine/resources/Model.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

using Json = nlohmann::json;

// ---------------------------------------------------------------- flags

bool ModelFlags::GetBool(const std::string& key, bool def) const {
    // The kind is checked strictly: a number 1 is not taken as true and gives def, as a missing
    // key does.
    auto it = values.find(key);
    return it != values.end() && it->is_boolean() ? it->get<bool>() : def;
}
// Whole numbers count too, so an extra written as 2 reads as 2.0f.
float ModelFlags::GetFloat(const std::string& key, float def) const {
    auto it = values.find(key);
    return it != values.end() && it->is_number() ? it->get<float>() : def;
}
// Stricter than GetFloat: a value written as 2.0 is a floating number in the JSON library, so it
// gives def here.
int ModelFlags::GetInt(const std::string& key, int def) const {
    auto it = values.find(key);
    return it != values.end() && it->is_number_integer() ? it->get<int>() : def;
}
std::string ModelFlags::GetString(const std::string& key, const std::string& def) const {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : def;
}

// ---------------------------------------------------------------- description

namespace {

// A collider as the node extras describe it, with center already mirrored into engine space. The
// initial values stand for whatever the extras leave out; size has a meaning for Box and radius
// for Sphere, while Mesh takes its shape from the node's MeshDesc.
struct ColliderDesc {
    enum class Kind { Box, Sphere, Mesh } kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    float radius = 0.5f;
    bool trigger = false;
};

// One glTF mesh, ready to be shared by the nodes that name it. materials runs parallel to the
// sub-meshes: entry i is drawn with sub-mesh i, so the two must grow together in ReadMesh.
struct MeshDesc {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<const ColliderMesh> collider;  // made when a node asks for a mesh collider
};

// One node in engine space. children and mesh are indices into Data::nodes and Data::meshes rather
// than pointers, so the node list may grow while loading; a mesh of -1 means none. ReadNode checks
// both kinds of index, and later steps use them unchecked.
struct NodeDesc {
    std::string name;
    std::vector<int> children;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    int mesh = -1;
    int layer = 0;
    std::string tag;
    bool active = true;
    bool occluder = false;
    std::vector<ColliderDesc> colliders;
    Json flags = Json::object();
};

// Right-handed glTF to the left-handed engine: mirror x.
Vector3 MirrorX(const Vector3& v) {
    // Applying it twice gives the input back. It is for positions, directions and centres; sizes
    // and scales must not pass through it, as they would turn negative.
    return {-v.x, v.y, v.z};
}
// Mirroring x keeps the turn about x and reverses those about y and z. A quarter turn about y, (0,
// 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707), the same turn the other way. The arguments come
// in glTF order with w last, while the constructor takes w first.
Quaternion MirrorQ(double x, double y, double z, double w) {
    return Quaternion(static_cast<float>(w), static_cast<float>(x), static_cast<float>(-y),
                      static_cast<float>(-z));
}

// Thrown by Reader and its helpers to abandon the whole file. FromBytes catches this type alone
// and turns it into a log line and a null result, so a new check in the reading code should throw
// this and not another exception.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Limits on what a model file may ask for. The JSON reader and tinygltf's extras recurse once per
// level of nesting, and so does the template build once per level of the node tree.
constexpr int kMaxJsonDepth = 64;
// The root counts as depth 0 and the test is "greater than", so a chain of 65 nodes still loads
// and the 66th is refused.
constexpr int kMaxNodeDepth = 64;
// 67,108,864 bytes. It holds for the model file and for each side file separately, not for their
// sum.
constexpr uint64_t kMaxFileBytes = 64u << 20;

// Returns 0 for a type it does not list, which View turns into a LoadError before the size is
// used.
size_t ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// The bytes of an accessor's elements, checked against the buffer: a broken
// file must fail here, never read past its data.
struct AccessorView {
    // Borrowed from the tinygltf buffer, so a view must not be kept longer than the model it came
    // from.
    const uint8_t* base = nullptr;
    size_t stride = 0, count = 0, components = 0;
    int componentType = 0;
    bool normalized = false;
};

// Follows accessor, buffer view and buffer, checking each index before using it, then proves that
// the last element ends inside the view and the view inside the buffer. ReadComponent does no
// checks of its own and depends on this. The word in `what` goes into the error message.
AccessorView View(const tinygltf::Model& m, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
        throw LoadError(std::string("no accessor for ") + what);
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) throw LoadError(std::string("sparse accessor for ") + what + " is not supported");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
        throw LoadError(std::string("accessor without data for ") + what);
    const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m.buffers.size())
        throw LoadError(std::string("buffer view without buffer for ") + what);
    const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(bv.buffer)];
    AccessorView v;
    v.components = static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
    size_t csize = ComponentSize(a.componentType);
    if (v.components == 0 || csize == 0) throw LoadError(std::string("bad accessor type for ") + what);
    size_t elem = v.components * csize;
    // A byteStride of 0 means tightly packed elements: three floats then step by 12 bytes.
    // Interleaved data gives its own, larger step.
    v.stride = bv.byteStride ? bv.byteStride : elem;
    v.count = a.count;
    v.componentType = a.componentType;
    v.normalized = a.normalized;
    size_t start = bv.byteOffset + a.byteOffset;
    size_t viewEnd = bv.byteOffset + bv.byteLength;
    // The test start <= viewEnd has to hold before the subtraction below, since size_t would wrap
    // to a huge value. A stride of at least elem, which is never 0 here, also keeps the division
    // from dividing by zero.
    bool fits = v.stride >= elem && viewEnd <= b.data.size() && start <= viewEnd;
    if (fits && v.count > 0) {
        size_t avail = viewEnd - start;
        // The last element needs elem bytes, not a whole stride. With 44 bytes available, elem 12
        // and stride 16, (44 - 12) / 16 is 2, so three elements fit, the last in bytes 32 to 43.
        // Dividing rather than multiplying keeps a huge count from overflowing.
        fits = avail >= elem && (v.count - 1) <= (avail - elem) / v.stride;
    }
    if (!fits) throw LoadError(std::string("accessor for ") + what + " runs past its buffer");
    v.base = b.data.data() + start;
    return v;
}

// Reads component c of element i as a double, which holds each 32-bit integer exactly, so indices
// pass through it unharmed. The caller keeps i below count and c below components. Wider values
// are copied with memcpy because the data may lie at an unaligned address.
double ReadComponent(const AccessorView& v, size_t i, size_t c) {
    const uint8_t* p = v.base + i * v.stride + c * ComponentSize(v.componentType);
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return v.normalized ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto s = static_cast<int8_t>(p[0]);
            // Signed bytes reach one step further down than up: -128 / 127 is about -1.008, so the
            // result is held at -1.
            return v.normalized ? std::max(s / 127.0, -1.0) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            return v.normalized ? s / 65535.0 : s;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, p, 2);
            // The same clamp for -32768 / 32767.
            return v.normalized ? std::max(s / 32767.0, -1.0) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, p, 4);
            return s;
        }
        default:
            return 0;
    }
}

// Unpacks an accessor into one flat list without its stride: component c of element i is at i *
// components + c, so two positions give six floats. Integer data is converted on the way. A NaN or
// infinity fails the load here, before it can get into vertices or animation keys.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, size_t components, const char* what) {
    AccessorView v = View(m, index, what);
    if (v.components != components) throw LoadError(std::string("wrong element size for ") + what);
    std::vector<float> out;
    out.reserve(v.count * components);
    for (size_t i = 0; i < v.count; ++i)
        for (size_t c = 0; c < components; ++c) {
            double d = ReadComponent(v, i, c);
            if (!std::isfinite(d)) throw LoadError(std::string("non-finite value in ") + what);
            out.push_back(static_cast<float>(d));
        }
    return out;
}

// Widens the index types to 32 bits. The values are not compared with a vertex count here, as that
// is known only to ReadMesh, which must check them before use.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index) {
    AccessorView v = View(m, index, "indices");
    if (v.components != 1 || v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw LoadError("indices are not integers");
    std::vector<uint32_t> out;
    out.reserve(v.count);
    for (size_t i = 0; i < v.count; ++i) out.push_back(static_cast<uint32_t>(ReadComponent(v, i, 0)));
    return out;
}

// All or nothing: [1, 2] or [1, "a", 3] gives def as a whole, never a mix of read and default
// parts. A JSON null, which callers pass for a missing key, gives def as well.
Vector3 JsonVec3(const Json& j, const Vector3& def) {
    if (!j.is_array() || j.size() != 3) return def;
    Vector3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return def;
        v[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return v;
}

// The result is an object in each case, so callers can search it and loop over it without a check.
// Parsing runs with exceptions off, because FromBytes would not catch a JSON exception; bad text
// costs the extras and a warning, not the model. Empty text just means no extras and is not
// logged.
Json ParseExtras(const std::string& text, const std::string& where, const std::string& file) {
    if (text.empty()) return Json::object();
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("ModelAsset: extras of " + where + " in " + file + " are not an object; ignored");
        return Json::object();
    }
    return j;
}

// An unknown name quietly keeps def, the kind already worked out from the alpha mode.
ShaderKind ShaderByName(const std::string& name, ShaderKind def) {
    if (name == "unlit") return ShaderKind::Unlit;
    if (name == "unlitTransparent") return ShaderKind::UnlitTransparent;
    if (name == "lit") return ShaderKind::Lit;
    if (name == "cutout") return ShaderKind::AlphaCutout;
    return def;
}

// An unknown name quietly gives Default.
WrapMode WrapByName(const std::string& name) {
    if (name == "loop") return WrapMode::Loop;
    if (name == "once") return WrapMode::Once;
    if (name == "pingpong") return WrapMode::PingPong;
    if (name == "clamp") return WrapMode::ClampForever;
    return WrapMode::Default;
}

// Whether JSON text nests arrays and objects no deeper than the limit (strings skipped).
bool JsonDepthWithin(std::string_view text, int limit) {
    // The number of arrays and objects open at this point: {"a":[1]} reaches 2. With a limit of 64
    // the 65th open bracket fails. Whether brackets match in kind is left to the parser, which
    // runs afterwards.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. Otherwise brackets
            // later in the text would be counted or missed wrongly.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The JSON part of a .gltf file, or the JSON chunk of a .glb one.
std::string_view JsonPart(std::string_view bytes, bool binary) {
    if (!binary) return bytes;
    // Too short for the 12-byte file header and the 8-byte chunk header. The empty text passes the
    // depth check, and tinygltf then rejects the file itself.
    if (bytes.size() < 20) return {};
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    // The chunk's length stands at byte 12, its type at 16 and its text from 20. substr cuts a
    // length that claims more than the file holds down to what is there.
    return bytes.substr(20, length);
}

// Side files (buffers, images) are read only from below the model's own folder, only when they
// are regular files, and only up to the file cap.
struct SideFiles {
    std::filesystem::path folder;  // empty when it cannot be found: nothing is read then

    // Resolves the folder to its real path, links and dots included, so that it can be compared
    // with the resolved paths in Allowed. A model named without a folder, such as "a.glb", has an
    // empty parent path and uses the current folder.
    static SideFiles For(const std::string& modelFile) {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::path(modelFile).parent_path();
        SideFiles side{std::filesystem::weakly_canonical(dir.empty() ? "." : dir, ec)};
        if (ec) side.folder.clear();
        return side;
    }

    // Gives the real path of a side file, or nothing when it may not be read. Links are resolved
    // before the comparison, so a link inside the folder is judged by where it leads.
    std::optional<std::filesystem::path> Allowed(const std::string& file) const {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path real = fs::weakly_canonical(fs::path(file), ec);
        if (ec || folder.empty()) return std::nullopt;
        auto rel = real.lexically_relative(folder);
        // With folder /m, /m/t/a.bin is "t/a.bin" and passes, while /m/../x.bin resolves to
        // /x.bin, is "../x.bin" and is refused. The first path component is compared as a whole,
        // so a file named "..a.bin" is not mistaken for a step up. An empty result means the paths
        // share no root.
        if (rel.empty() || *rel.begin() == ".." || !fs::is_regular_file(real, ec)) return std::nullopt;
        auto size = fs::file_size(real, ec);
        if (ec || size > kMaxFileBytes) return std::nullopt;
        return real;
    }
    static bool Exists(const std::string& file, void* self) {
        return static_cast<SideFiles*>(self)->Allowed(file).has_value();
    }
    // The path comes back unchanged: variables and home shortcuts in a uri are not expanded.
    static std::string Expand(const std::string& file, void*) { return file; }
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* self) {
        // Checks the path again rather than counting on an earlier call of Exists, and reads the
        // resolved path, not the one asked for. The cap is passed once more because the file may
        // have grown since its size was taken.
        auto path = static_cast<SideFiles*>(self)->Allowed(file);
        std::optional<std::string> bytes = path ? ReadFile(*path, kMaxFileBytes) : std::nullopt;
        if (!bytes) {
            if (err) *err += "side file " + file + " refused or unreadable\n";
            return false;
        }
        out->assign(bytes->begin(), bytes->end());
        return true;
    }
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "models are never written\n";
        return false;
    }
};

// Images are decoded by the engine's texture code, not by tinygltf: keep the bytes.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    // The bytes are copied because they belong to tinygltf, and stay as PNG or the like until
    // TextureFor decodes them. Images in side files do not come through here:
    // TINYGLTF_NO_EXTERNAL_IMAGE leaves them with just their uri.
    image->image.assign(bytes, bytes + size);
    image->width = image->height = -1;  // marks "still encoded"
    return true;
}

// Turns one parsed file into a ModelAsset::Data; Read runs the other methods in the order they
// depend on each other. It keeps a reference to the tinygltf model, which must outlive it, but the
// Data it returns refers to nothing in that model.
class Reader {
public:
    Reader(const tinygltf::Model& m, std::string file) : m_(m), file_(std::move(file)) {}

    std::shared_ptr<ModelAsset::Data> Read();

private:
    std::shared_ptr<Texture2D> TextureFor(int textureIndex);
    std::shared_ptr<Material> MaterialFor(int index);
    MeshDesc ReadMesh(const tinygltf::Mesh& mesh);
    void ReadNode(size_t i, NodeDesc& n);
    void ReadAnimations(ModelAsset::Data& d, const std::vector<std::string>& paths);

    const tinygltf::Model& m_;
    std::string file_;
    // By glTF texture index. Failures are kept as null, so a broken texture used by five materials
    // is tried and logged once.
    std::map<int, std::shared_ptr<Texture2D>> textures_;
    // By glTF material index, so primitives with the same material share one object. Primitives
    // without a material share the entry for -1.
    std::map<int, std::shared_ptr<Material>> materials_;
};

}  // namespace

// The finished description, held as const by the asset, from which Build can make the template
// more than once. meshes keeps the order of the glTF mesh list, so NodeDesc::mesh indexes it
// directly; nodes can have one entry more than the file, the added root.
struct ModelAsset::Data {
    std::string file;
    std::vector<NodeDesc> nodes;
    int root = 0;
    std::vector<MeshDesc> meshes;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
};

namespace {

// Tries the cache, then bytes embedded in the model, then a file named by uri. Null means no
// texture; it does not fail the load.
std::shared_ptr<Texture2D> Reader::TextureFor(int textureIndex) {
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= m_.textures.size()) return nullptr;
    if (auto it = textures_.find(textureIndex); it != textures_.end()) return it->second;
    std::shared_ptr<Texture2D> tex;
    int source = m_.textures[static_cast<size_t>(textureIndex)].source;
    if (source >= 0 && static_cast<size_t>(source) < m_.images.size()) {
        const tinygltf::Image& img = m_.images[static_cast<size_t>(source)];
        if (!img.image.empty()) {
            tex = Texture2D::Decode(std::string(img.image.begin(), img.image.end()));
        } else if (!img.uri.empty()) {
            // A side file: through the resource registry when it lies in the resources folder.
            namespace fs = std::filesystem;
            // For a model res/m/a.gltf with the uri ../t/b.png and the resources folder res, file
            // is res/t/b.png and rel is t/b.png, which is loaded as the resource "t/b". Such a
            // texture may lie outside the model's own folder; one outside the resources folder
            // must pass SideFiles.
            fs::path file = (fs::path(file_).parent_path() / img.uri).lexically_normal();
            fs::path root = fs::path(Application::resourcesPath()).lexically_normal();
            fs::path rel = file.lexically_relative(root);
            if (!rel.empty() && *rel.begin() != "..") {
                tex = Resources::Load<Texture2D>(rel.replace_extension().generic_string());
            } else if (auto allowed = SideFiles::For(file_).Allowed(file.string())) {
                if (auto bytes = ReadFile(*allowed, kMaxFileBytes)) tex = Texture2D::Decode(*bytes);
            }
        }
        if (!tex)
            Log::Warning("ModelAsset: texture " + std::to_string(textureIndex) + " of " + file_ +
                         " not loaded");
    }
    textures_[textureIndex] = tex;
    return tex;
}

// An index outside the list, -1 included, gives a plain lit material, so a primitive always gets
// one.
std::shared_ptr<Material> Reader::MaterialFor(int index) {
    if (auto it = materials_.find(index); it != materials_.end()) return it->second;
    auto mat = std::make_shared<Material>(ShaderKind::Lit);
    if (index >= 0 && static_cast<size_t>(index) < m_.materials.size()) {
        const tinygltf::Material& src = m_.materials[static_cast<size_t>(index)];
        mat->name = src.name;
        const auto& f = src.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            mat->setColor(Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                static_cast<float>(f[3])));
        // The alpha mode goes before the unlit extension: a material with BLEND is
        // UnlitTransparent with or without it, and a MASK one is AlphaCutout. A shader named in
        // the extras then overrides either.
        ShaderKind kind = ShaderKind::Lit;
        if (src.alphaMode == "BLEND") {
            kind = ShaderKind::UnlitTransparent;
        } else if (src.alphaMode == "MASK") {
            kind = ShaderKind::AlphaCutout;
            mat->SetFloat("_Cutoff", static_cast<float>(src.alphaCutoff));
        } else if (src.extensions.count("KHR_materials_unlit")) {
            kind = ShaderKind::Unlit;
        }
        Json extras = ParseExtras(src.extras_json_string, "material " + src.name, file_);
        if (auto s = extras.find("shader"); s != extras.end() && s->is_string())
            kind = ShaderByName(*s, kind);
        mat->shader = kind;
        // Applied after the alpha cutoff, so an extra such as {"_Cutoff": 0.3} replaces the value
        // from the glTF material.
        if (auto fl = extras.find("floats"); fl != extras.end() && fl->is_object())
            for (auto& [k, v] : fl->items())
                if (v.is_number()) mat->SetFloat(k, v.get<float>());
        int tex = src.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0)
            if (auto t = TextureFor(tex)) mat->setMainTexture(t);
    }
    materials_[index] = mat;
    return mat;
}

// Joins the primitives into one vertex list with one sub-mesh each. vertices, normals and uv must
// be equally long after each primitive, so missing data is filled with zeros. A primitive's
// indices are moved up by the vertices before it: after one of 4 vertices, index 2 becomes 6.
MeshDesc Reader::ReadMesh(const tinygltf::Mesh& mesh) {
    MeshDesc d;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::vector<int>> subMeshes;
    bool allNormals = true;
    for (const tinygltf::Primitive& p : mesh.primitives) {
        // -1 is tinygltf's value for a mode that was not set, which glTF reads as triangles.
        // Skipping happens before anything is appended, so sub-meshes and materials stay in step.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
            Log::Warning("ModelAsset: mesh \"" + mesh.name + "\" of " + file_ +
                         " has a primitive that is not triangles; skipped");
            continue;
        }
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end())
            throw LoadError("mesh \"" + mesh.name + "\" has a primitive without positions");
        std::vector<float> pv = ReadFloats(m_, pos->second, 3, "POSITION");
        size_t count = pv.size() / 3, base = vertices.size();
        // Triangle indices are stored as int, so the joined vertex count has to fit in one.
        if (base + count > static_cast<size_t>(std::numeric_limits<int>::max()))
            throw LoadError("mesh too large");
        for (size_t i = 0; i < count; ++i)
            vertices.push_back(MirrorX({pv[3 * i], pv[3 * i + 1], pv[3 * i + 2]}));
        if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
            std::vector<float> nv = ReadFloats(m_, n->second, 3, "NORMAL");
            if (nv.size() != pv.size()) throw LoadError("normal count differs from vertex count");
            for (size_t i = 0; i < count; ++i)
                normals.push_back(MirrorX({nv[3 * i], nv[3 * i + 1], nv[3 * i + 2]}));
        } else {
            // One primitive without normals has them worked out again for the whole mesh at the
            // end, including for primitives that brought their own. The zeros just hold the places
            // until then.
            allNormals = false;
            normals.resize(vertices.size(), Vector3(0.0f));
        }
        if (auto t = p.attributes.find("TEXCOORD_0"); t != p.attributes.end()) {
            std::vector<float> tv = ReadFloats(m_, t->second, 2, "TEXCOORD_0");
            if (tv.size() / 2 != count) throw LoadError("texture coordinate count differs from vertex count");
            // glTF puts v = 0 at the top of an image; textures here have row 0 at the bottom.
            for (size_t i = 0; i < count; ++i) uv.emplace_back(tv[2 * i], 1.0f - tv[2 * i + 1]);
        } else {
            // vertices already includes this primitive, so resizing to its length adds exactly the
            // missing entries.
            uv.resize(vertices.size(), Vector2(0.0f));
        }
        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
            idx = ReadIndices(m_, p.indices);
        } else {
            // Without an index list each three vertices in a row make a triangle, so the indices
            // are 0, 1, 2 and so on.
            for (size_t i = 0; i < count; ++i) idx.push_back(static_cast<uint32_t>(i));
        }
        if (idx.size() % 3) throw LoadError("mesh \"" + mesh.name + "\" has a partial triangle");
        std::vector<int> tris;
        tris.reserve(idx.size());
        for (size_t i = 0; i < idx.size(); i += 3) {
            for (size_t k : {size_t{0}, size_t{2}, size_t{1}}) {  // mirrored: reverse the winding
                // Compared with this primitive's own count before base is added, so an index
                // cannot reach into the vertices of another primitive.
                if (idx[i + k] >= count)
                    throw LoadError("mesh \"" + mesh.name + "\" has an index past its vertices");
                tris.push_back(static_cast<int>(base + idx[i + k]));
            }
        }
        subMeshes.push_back(std::move(tris));
        d.materials.push_back(MaterialFor(p.material));
    }
    d.mesh = std::make_shared<Mesh>();
    d.mesh->name = mesh.name;
    d.mesh->setVertices(std::move(vertices));
    d.mesh->setNormals(std::move(normals));
    d.mesh->setUV(std::move(uv));
    // The count is set first so that each setTriangles call below has its sub-mesh to fill. If all
    // primitives were skipped, the mesh stays empty with no sub-meshes.
    d.mesh->setSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t i = 0; i < subMeshes.size(); ++i)
        d.mesh->setTriangles(std::move(subMeshes[i]), static_cast<int>(i));
    // Has to come after the triangles are set, since normals are derived from them.
    if (!allNormals) d.mesh->RecalculateNormals();
    d.mesh->RecalculateBounds();
    // Worked out while loading, so that drawing the model never has to.
    d.mesh->closed();
    d.mesh->faceted();
    return d;
}

// Fills n from node i: transform, mesh, children, then extras. The mesh has to be known before the
// extras are read, because a mesh collider is accepted only on a node that has one.
void Reader::ReadNode(size_t i, NodeDesc& n) {
    const tinygltf::Node& src = m_.nodes[i];
    // Animation paths are built from these names, so a node without one gets a name from its
    // index: node 3 becomes "Node3".
    n.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
    if (src.matrix.size() == 16) {
        Matrix4 mat;
        // Both sides store columns one after another, so element c * 4 + r goes to column c, row
        // r. The translation, elements 12 to 14, lands in column 3.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                mat[c][r] = static_cast<float>(src.matrix[static_cast<size_t>(c * 4 + r)]);
        Matrix4 mirror(1.0f);
        mirror[0][0] = -1.0f;
        // Mirroring on both sides restates the transform in mirrored space: a move of (2, 0, 0)
        // becomes (-2, 0, 0), and a plain scale stays positive. Mirroring on one side alone would
        // leave a reflection in the node's scale.
        mat = mirror * mat * mirror;
        Vector3 skew;
        Vector4 perspective;
        // Skew and perspective are dropped, as a node holds only position, rotation and scale. A
        // matrix that cannot be inverted, such as one with a zero scale, makes decompose fail and
        // the file with it.
        if (!glm::decompose(mat, n.scale, n.rotation, n.position, skew, perspective))
            throw LoadError("node \"" + n.name + "\" has a matrix that is not a transform");
    } else {
        if (src.translation.size() == 3)
            n.position =
                MirrorX({static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                         static_cast<float>(src.translation[2])});
        if (src.rotation.size() == 4)
            n.rotation =
                glm::normalize(MirrorQ(src.rotation[0], src.rotation[1], src.rotation[2], src.rotation[3]));
        // Not mirrored: a factor along x is the same whichever way x points.
        if (src.scale.size() == 3)
            n.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                       static_cast<float>(src.scale[2])};
    }
    // One NaN or infinity makes the whole sum non-finite, and infinities of opposite sign add up
    // to NaN, so one test covers all the numbers in it.
    if (!std::isfinite(n.position.x + n.position.y + n.position.z + n.scale.x + n.scale.y + n.scale.z) ||
        !std::isfinite(n.rotation.x + n.rotation.y + n.rotation.z + n.rotation.w))
        throw LoadError("node \"" + n.name + "\" has a non-finite transform");
    if (src.mesh >= 0) {
        if (static_cast<size_t>(src.mesh) >= m_.meshes.size())
            throw LoadError("node \"" + n.name + "\" names a missing mesh");
        n.mesh = src.mesh;
    }
    // Only the range is checked here. Cycles and shared children cannot be seen from a single node
    // and are found by the walk in Read.
    for (int c : src.children) {
        if (c < 0 || static_cast<size_t>(c) >= m_.nodes.size())
            throw LoadError("node \"" + n.name + "\" names a missing child");
        n.children.push_back(c);
    }

    Json extras = ParseExtras(src.extras_json_string, "node \"" + n.name + "\"", file_);
    // A known key with a value of the wrong kind falls through to the last branch: "layer": "3"
    // leaves the layer at 0 and is kept as a flag.
    for (auto& [key, value] : extras.items()) {
        if (key == "layer" && value.is_number_integer()) {
            n.layer = value.get<int>();
        } else if (key == "tag" && value.is_string()) {
            n.tag = value.get<std::string>();
        } else if (key == "active" && value.is_boolean()) {
            n.active = value.get<bool>();
        } else if (key == "occluder" && value.is_boolean()) {
            n.occluder = value.get<bool>();
        } else if (key == "colliders" && value.is_array()) {
            for (const Json& c : value) {
                // An entry that is not an object, or has no type string, gets an empty type and
                // ends in the warning below rather than failing the load.
                std::string type = c.is_object() && c.contains("type") && c["type"].is_string()
                                       ? c["type"].get<std::string>()
                                       : "";
                ColliderDesc cd;
                cd.trigger = c.is_object() && c.contains("trigger") && c["trigger"].is_boolean() &&
                             c["trigger"].get<bool>();
                if (type == "box") {
                    cd.kind = ColliderDesc::Kind::Box;
                    // A missing key gives null here, which JsonVec3 turns into the default. The
                    // centre is mirrored, so [1, 2, 3] becomes (-1, 2, 3); the size is an extent
                    // and is taken as it stands.
                    cd.center = MirrorX(JsonVec3(c.value("center", Json()), Vector3(0.0f)));
                    cd.size = JsonVec3(c.value("size", Json()), Vector3(1.0f));
                } else if (type == "sphere") {
                    cd.kind = ColliderDesc::Kind::Sphere;
                    cd.center = MirrorX(JsonVec3(c.value("center", Json()), Vector3(0.0f)));
                    const Json r = c.value("radius", Json());
                    cd.radius = r.is_number() ? r.get<float>() : 0.5f;
                } else if (type == "mesh" && n.mesh >= 0) {
                    // Accepted only when the node has a mesh, because Read and Build use n.mesh as
                    // an index for this kind without checking it.
                    cd.kind = ColliderDesc::Kind::Mesh;
                } else {
                    Log::Warning("ModelAsset: node \"" + n.name + "\" of " + file_ +
                                 " has a collider of unknown type \"" + type + "\"" +
                                 (type == "mesh" ? " (no mesh on the node)" : "") + "; skipped");
                    continue;
                }
                n.colliders.push_back(cd);
            }
        } else {
            n.flags[key] = value;
        }
    }
}

// Makes one clip per animation. Tracks are addressed by node path from the root, not by index, so
// Read must have filled paths first. Channels with nothing here to move are skipped, while key
// data that does not add up fails the file.
void Reader::ReadAnimations(ModelAsset::Data& d, const std::vector<std::string>& paths) {
    for (const tinygltf::Animation& a : m_.animations) {
        auto clip = std::make_shared<AnimationClip>();
        // Each earlier animation has added its clip by now, so an unnamed first animation becomes
        // "Take 1" and an unnamed third "Take 3".
        clip->name = a.name.empty() ? "Take " + std::to_string(d.clips.size() + 1) : a.name;
        Json extras = ParseExtras(a.extras_json_string, "animation \"" + clip->name + "\"", file_);
        if (auto w = extras.find("wrapMode"); w != extras.end() && w->is_string())
            clip->wrapMode = WrapByName(*w);
        for (const tinygltf::AnimationChannel& ch : a.channels) {
            int node = ch.target_node;
            if (node < 0 || static_cast<size_t>(node) >= m_.nodes.size() ||
                paths[static_cast<size_t>(node)] == "\x01" || ch.sampler < 0 ||
                static_cast<size_t>(ch.sampler) >= a.samplers.size())
                continue;  // a node outside the scene, or no sampler: nothing to move
            const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
            size_t comps = ch.target_path == "rotation" ? 4 : 3;
            // Other targets, such as morph weights, have no track here and are passed over before
            // their data is read.
            if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale")
                continue;
            std::vector<float> times = ReadFloats(m_, s.input, 1, "animation times");
            std::vector<float> values = ReadFloats(m_, s.output, comps, "animation values");
            bool cubic = s.interpolation == "CUBICSPLINE";
            // Cubic samplers store an in-tangent, a value and an out-tangent per key: two rotation
            // keys need 2 * 4 * 3 = 24 floats instead of 8. The loop below reads without checks
            // and depends on this match.
            if (values.size() != times.size() * comps * (cubic ? 3 : 1))
                throw LoadError("animation \"" + clip->name +
                                "\" has a key count that does not match its times");
            AnimationTrack& track = clip->Track(paths[static_cast<size_t>(node)]);
            for (size_t k = 0; k < times.size(); ++k) {
                // For the second rotation key of a cubic sampler, k = 1, the value starts at (3 *
                // 1 + 1) * 4 = 16. Tangents and the sampler's interpolation mode are not carried
                // over; the track gets times and values alone.
                const float* v =
                    values.data() + (cubic ? (3 * k + 1) : k) * comps;  // cubic: the middle of in, value, out
                if (ch.target_path == "translation")
                    track.position.push_back({times[k], MirrorX({v[0], v[1], v[2]})});
                else if (ch.target_path == "scale")
                    track.scale.push_back({times[k], {v[0], v[1], v[2]}});
                else
                    track.rotation.push_back({times[k], glm::normalize(MirrorQ(v[0], v[1], v[2], v[3]))});
            }
        }
        // Needs the finished tracks, so it runs after the last channel.
        clip->RecalculateLength();
        d.clips.push_back(clip);
    }
}

// The order matters: nodes first, then the root and the walk that checks the tree, then meshes,
// which mesh colliders are made from, and last the animations, which need the paths of the walk. A
// LoadError from one step drops everything built so far.
std::shared_ptr<ModelAsset::Data> Reader::Read() {
    auto d = std::make_shared<ModelAsset::Data>();
    d->file = file_;
    d->nodes.resize(m_.nodes.size());
    for (size_t i = 0; i < m_.nodes.size(); ++i) ReadNode(i, d->nodes[i]);

    std::vector<int> roots;
    // A file that names no default scene uses its first one.
    int sceneIndex = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (static_cast<size_t>(sceneIndex) < m_.scenes.size()) {
        roots = m_.scenes[static_cast<size_t>(sceneIndex)].nodes;
    } else {
        // Without a scene the top nodes are those that no other node lists as a child.
        std::vector<bool> isChild(m_.nodes.size(), false);
        for (const NodeDesc& n : d->nodes)
            for (int c : n.children) isChild[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < m_.nodes.size(); ++i)
            if (!isChild[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots)
        if (r < 0 || static_cast<size_t>(r) >= m_.nodes.size())
            throw LoadError("the scene names a missing node");
    // No top node at all also takes the other branch and gives an empty root named after the file.
    if (roots.size() == 1) {
        d->root = roots[0];
    } else {
        // Several top nodes: one root named after the file holds them.
        NodeDesc top;
        top.name = std::filesystem::path(file_).stem().string();
        top.children = roots;
        // Added at the end so that the indices already stored in children, scenes and animations
        // stay right: in a file of 5 nodes the new root is number 5.
        d->nodes.push_back(top);
        d->root = static_cast<int>(d->nodes.size()) - 1;
    }

    // Paths from the root by name; "\x01" marks nodes outside the tree. A node
    // reached twice (a cycle or a shared child) makes the file broken.
    // The tree is built by recursion, so its depth is bounded here.
    std::vector<std::string> paths(d->nodes.size(), "\x01");
    struct Visit {
        int node;
        int depth;
        std::string path;
    };
    // The root's own path is empty, so a child is "Body" and a grandchild "Body/Arm"; an animation
    // of the root itself uses the empty path.
    std::vector<Visit> stack{{d->root, 0, ""}};
    while (!stack.empty()) {
        // Moved out into its own object before the pop, because the pushes below may reallocate
        // the stack.
        auto [i, depth, path] = std::move(stack.back());
        stack.pop_back();
        // A filled path also marks the node as visited, which is what ends the walk on a cycle.
        if (paths[static_cast<size_t>(i)] != "\x01")
            throw LoadError("node \"" + d->nodes[static_cast<size_t>(i)].name + "\" is reached twice");
        if (depth > kMaxNodeDepth)
            throw LoadError("the node tree is deeper than " + std::to_string(kMaxNodeDepth));
        paths[static_cast<size_t>(i)] = path;
        for (int c : d->nodes[static_cast<size_t>(i)].children) {
            const std::string& name = d->nodes[static_cast<size_t>(c)].name;
            stack.push_back({c, depth + 1, path.empty() ? name : path + "/" + name});
        }
    }

    d->meshes.reserve(m_.meshes.size());
    for (const tinygltf::Mesh& mesh : m_.meshes) d->meshes.push_back(ReadMesh(mesh));
    // Made once per mesh and shared by the nodes that ask for it. It is built from the mirrored
    // vertices and reversed triangles, so it matches what is drawn.
    for (const NodeDesc& n : d->nodes)
        for (const ColliderDesc& c : n.colliders)
            if (c.kind == ColliderDesc::Kind::Mesh && !d->meshes[static_cast<size_t>(n.mesh)].collider) {
                MeshDesc& md = d->meshes[static_cast<size_t>(n.mesh)];
                md.collider = ColliderMesh::Create(md.mesh->vertices(), md.mesh->triangles());
            }
    ReadAnimations(*d, paths);
    return d;
}

// Creates the object for one node and then, by recursion, those for its children. A null parent
// makes the template root. Read has already limited the depth, ruled out cycles and checked the
// indices, and Build depends on that.
SceneObject* Build(const ModelAsset::Data& d, int index, Transform* parent) {
    const NodeDesc& n = d.nodes[static_cast<size_t>(index)];
    SceneObject* o = parent ? SceneObject::Create(n.name, parent) : SceneObject::CreateTemplate(n.name);
    Transform* t = o->transform();
    t->setLocalPosition(n.position);
    t->setLocalRotation(n.rotation);
    t->setLocalScale(n.scale);
    o->setLayer(n.layer);
    if (!n.tag.empty()) o->setTag(n.tag);
    if (n.mesh >= 0) {
        const MeshDesc& md = d.meshes[static_cast<size_t>(n.mesh)];
        // Mesh, materials and collider mesh are handed over as shared pointers from the
        // description, so building the tree again does not load or copy them.
        o->AddComponent<MeshFilter>()->setSharedMesh(md.mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->setSharedMaterials(md.materials);
        r->occluder = n.occluder;
    }
    for (const ColliderDesc& c : n.colliders) {
        Collider* col = nullptr;
        if (c.kind == ColliderDesc::Kind::Box) {
            auto* b = o->AddComponent<BoxCollider>();
            b->setCenter(c.center);
            b->setSize(c.size);
            col = b;
        } else if (c.kind == ColliderDesc::Kind::Sphere) {
            auto* s = o->AddComponent<SphereCollider>();
            s->setCenter(c.center);
            s->setRadius(c.radius);
            col = s;
        } else {
            auto* m = o->AddComponent<MeshCollider>();
            m->setSharedMesh(d.meshes[static_cast<size_t>(n.mesh)].collider);
            col = m;
        }
        col->setIsTrigger(c.trigger);
    }
    // Only nodes with extras left over get the component, so code that looks for ModelFlags must
    // expect none.
    if (!n.flags.empty()) o->AddComponent<ModelFlags>()->values = n.flags;
    for (int c : n.children) Build(d, c, t);
    // Left to the end, when the components and children are in place, so that the object is
    // switched off as a whole.
    if (!n.active) o->SetActive(false);
    return o;
}

// Installed while the program starts, so every executable that loads models can.
struct LoaderRegistration {
    // Runs during static initialisation, before main, so RegisterResourceLoader and what it calls
    // must not depend on globals of other source files being constructed already.
    LoaderRegistration() { ModelAsset::RegisterResourceLoader(); }
} g_registration;

}  // namespace

// ---------------------------------------------------------------- asset

ModelAsset::ModelAsset(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

// The template stays with the world: assets outlive nothing that needs it gone,
// and the world may already be torn down when the registry is.
ModelAsset::~ModelAsset() = default;

// Builds the tree on the first call, and again when root_ no longer refers to an object, then
// returns the same one. The Animation goes on the root because track paths start there; a model
// without clips gets none.
SceneObject* ModelAsset::templateObject() const {
    if (!root_ && data_) {
        root_ = Build(*data_, data_->root, nullptr);
        if (!data_->clips.empty()) {
            auto* anim = root_->AddComponent<Animation>();
            for (const auto& clip : data_->clips) anim->AddClip(clip);
        }
    }
    return root_.get();
}

// Reads data_ without a check, so the asset must have been made with a description, as FromBytes
// does.
const std::vector<std::shared_ptr<const AnimationClip>>& ModelAsset::clips() const {
    return data_->clips;
}

std::shared_ptr<ModelAsset> ModelAsset::LoadFile(const std::string& file) {
    std::optional<std::string> bytes = ReadFile(file, kMaxFileBytes);
    if (!bytes) {
        Log::Warning("ModelAsset: no model file " + file + " (or over " + std::to_string(kMaxFileBytes) +
                     " bytes)");
        return nullptr;
    }
    return FromBytes(*bytes, file);
}

// Size and nesting are checked before tinygltf sees the text, because its parser recurses and a
// deeply nested file could exhaust the stack. Failures give null and a log line.
std::shared_ptr<ModelAsset> ModelAsset::FromBytes(const std::string& bytes, const std::string& file) {
    // Decided by the first four bytes, not by the file's extension.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    if (bytes.size() > kMaxFileBytes || !JsonDepthWithin(JsonPart(bytes, binary), kMaxJsonDepth)) {
        Log::Error("ModelAsset: cannot read " + file + ": over " + std::to_string(kMaxFileBytes) +
                   " bytes or nested deeper than " + std::to_string(kMaxJsonDepth));
        return nullptr;
    }
    std::string dir = std::filesystem::path(file).parent_path().string();
    // The loader gets the address of this object, so it has to live until parsing is done.
    SideFiles side = SideFiles::For(file);
    tinygltf::TinyGLTF loader;
    // Without this tinygltf leaves extras_json_string empty, and layers, colliders, shader names
    // and wrap modes from the extras would silently be lost.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    loader.SetImageLoader(KeepImageBytes, nullptr);
    loader.SetFsCallbacks({SideFiles::Exists, SideFiles::Expand, SideFiles::Read, SideFiles::Write, &side});
    tinygltf::Model model;
    std::string err, warn;
    // The narrowing of the size to unsigned int loses nothing, as the size was held to
    // kMaxFileBytes above. dir is what relative buffer uris are resolved against.
    bool parsed = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                                       static_cast<unsigned int>(bytes.size()), dir)
                         : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                                      static_cast<unsigned int>(bytes.size()), dir);
    if (!parsed) {
        Log::Error("ModelAsset: cannot read " + file + ": " + (err.empty() ? "not a glTF file" : err));
        return nullptr;
    }
    if (!warn.empty()) Log::Warning("ModelAsset: " + file + ": " + warn);
    try {
        // The description no longer refers to the tinygltf model, so that can go when this
        // function returns.
        return std::make_shared<ModelAsset>(Reader(model, file).Read());
    } catch (const LoadError& e) {
        Log::Error("ModelAsset: cannot read " + file + ": " + e.what());
        return nullptr;
    }
}

void ModelAsset::RegisterResourceLoader() {
    // Models load their side images as Texture2D resources, so the texture loader has to be
    // registered as well.
    Texture2D::RegisterResourceLoader();
    Resources::RegisterLoader(
        std::type_index(typeid(ModelAsset)), {".gltf", ".glb"},
        [](const std::string& file) -> std::shared_ptr<Asset> { return LoadFile(file); });
}

}  // namespace engine
