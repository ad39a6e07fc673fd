#pragma once
// Models: glTF 2.0 files (.gltf with embedded or side buffers, or .glb) loaded
// into a template object tree that game code instantiates.
//
// - Node names become object names; node TRS becomes the local transform.
// - glTF is right-handed; the engine is left-handed. Positions, rotations and
//   collider centres are mirrored on x, and triangle winding is reversed, so a
//   model faces +z in both and its own left stays its left.
// - Node extras: "layer" (int), "tag" (string), "active" (bool), "occluder"
//   (bool: the node's flat opaque mesh hides what lies wholly behind it), "colliders"
//   (array of {"type": "box", "center", "size"} / {"type": "sphere", "center",
//   "radius"} / {"type": "mesh"} with optional "trigger": true); every other key
//   is kept in a ModelFlags component on the object.
// - Meshes become a MeshFilter and a MeshRenderer; each primitive is a sub-mesh
//   with its material (base colour, colour texture, alpha mode -> shader kind;
//   material extras "shader" and "floats" override and add properties).
// - Animations become named clips on an Animation component on the root
//   (animation extras "wrapMode": "loop", "once", "pingpong", "clamp").
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace engine {

// Free-form node extras of a model, copied with the object.
class ModelFlags : public Cloneable<ModelFlags, Component> {
public:
    nlohmann::json values = nlohmann::json::object();

    bool Has(const std::string& key) const { return values.contains(key); }
    // The value of a key, or def when it is missing or of another kind.
    bool GetBool(const std::string& key, bool def = false) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    int GetInt(const std::string& key, int def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
};

class ModelAsset : public Asset {
public:
    struct Data;
    explicit ModelAsset(std::shared_ptr<const Data> data);
    ~ModelAsset() override;

    // One template for a path for the whole process: pools key on it.
    bool pinned() const override { return true; }

    // The template root. Built again (a new object) only if the world was reset
    // since, which tests do between cases.
    SceneObject* templateObject() const;
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const;

    // Reads a .gltf or .glb file; none, with a log line naming the file, when it
    // is missing or broken.
    static std::shared_ptr<ModelAsset> LoadFile(const std::string& file);
    // The same from the file's bytes; `file` names it in log lines, and side files (buffers,
    // images) are read from below its folder only.
    static std::shared_ptr<ModelAsset> FromBytes(const std::string& bytes, const std::string& file);
    // Registers the loader for ".gltf" and ".glb" resources; safe to repeat.
    static void RegisterResourceLoader();

private:
    std::shared_ptr<const Data> data_;
    mutable Ref<SceneObject> root_;
};

}  // namespace engine
