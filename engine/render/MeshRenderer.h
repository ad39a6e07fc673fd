#pragma once
// The mesh of an object and the renderer that draws it with its materials.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Cloneable<MeshFilter, Component> {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        ownsMesh_ = false;
    }
    // This filter's own copy of the mesh, made on first use, so changes stay on this object.
    const std::shared_ptr<Mesh>& mesh();
    void setMesh(std::shared_ptr<Mesh> m) { setSharedMesh(std::move(m)); }

    std::unique_ptr<Component> Clone() const override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

// Draws the object's MeshFilter mesh: sub-mesh i with material i (the last material for the rest).
class MeshRenderer : public Cloneable<MeshRenderer, Behaviour> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    ~MeshRenderer() override;

    // Every renderer that is switched on, in the order they were switched on.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);

    // This renderer's own copy of the first material, made on first use; changing it leaves
    // every other user of the shared material alone.
    std::shared_ptr<Material> material();
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();

    // A flat opaque rectangle (a backdrop) that hides whatever lies wholly behind it: the renderer
    // leaves such things out for each camera that sees it.
    bool occluder = false;

    // Bounds of the mesh in world space; empty at the object's position without a mesh.
    Bounds bounds() const;

    std::unique_ptr<Component> Clone() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // which slots hold this renderer's own copy
};

// An object with a primitive mesh and a renderer with a new lit material.
SceneObject* CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

}  // namespace engine
