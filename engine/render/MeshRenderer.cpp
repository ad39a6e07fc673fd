/*
 * Gives objects their mesh and materials on a copy-on-first-use basis, and tracks which renderers
 * are switched on. The shared setters store the caller's pointer and mark it as not owned; asking
 * for the non-shared version clones it once and marks it owned, so later calls return the same
 * copy. OnEnable and OnDisable keep the list that the render loop walks, and bounds() carries the
 * mesh box of the object's filter into world space.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // Copies only while the mesh is still shared; a second call finds ownsMesh_ set and returns
    // the same mesh, so edits made through it persist.
    if (mesh_ && !ownsMesh_) {
        mesh_ = std::make_shared<Mesh>(*mesh_);
        ownsMesh_ = true;
    } else if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return mesh_;
}

std::unique_ptr<Component> MeshFilter::Clone() const {
    auto c = std::make_unique<MeshFilter>(*this);
    // A copy shares what this filter holds until it asks for its own mesh.
    c->ownsMesh_ = false;
    return c;
}

namespace {
EnabledList<MeshRenderer>& Enabled() {
    static auto* list = new EnabledList<MeshRenderer>();  // outlives every renderer, even at exit
    return *list;
}
}  // namespace

MeshRenderer::~MeshRenderer() {
    Enabled().Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return Enabled().items();
}

void MeshRenderer::OnEnable() {
    Enabled().Add(this);
}

void MeshRenderer::OnDisable() {
    Enabled().Remove(this);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    // owned_ must stay as long as materials_, since material() and materials() index both with one
    // slot number.
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) setSharedMaterial(std::make_shared<Material>());
    if (!owned_[0]) {
        materials_[0] = std::make_shared<Material>(materials_[0] ? *materials_[0] : Material());
        owned_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!owned_[i]) {
            // An empty slot gets a default material, so no returned pointer is null.
            materials_[i] = std::make_shared<Material>(materials_[i] ? *materials_[i] : Material());
            owned_[i] = true;
        }
    return materials_;
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    Transform* t = transform();
    if (!filter || !filter->sharedMesh()) return Bounds(t->position(), Vector3(0.0f));
    const Bounds& local = filter->sharedMesh()->bounds();
    Matrix4 m = t->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    Bounds world(Vector3(m * Vector4(local.center, 1.0f)), Vector3(0.0f));
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes max x, min y, max z. All eight
        // are needed because a rotation can make any of them the outermost.
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        world.Encapsulate(Vector3(m * Vector4(corner, 1.0f)));
    }
    return world;
}

std::unique_ptr<Component> MeshRenderer::Clone() const {
    auto c = std::make_unique<MeshRenderer>(*this);
    // The copy refers to the same materials; it makes its own on first use of material().
    c->owned_.assign(c->materials_.size(), false);
    return c;
}

SceneObject* CreatePrimitive(PrimitiveType type, Transform* parent) {
    // Indexed by the enum's value, so the order must match PrimitiveType: Cube is 2.
    static const char* names[] = {"Sphere", "Cylinder", "Cube", "Plane", "Quad"};
    auto* obj = SceneObject::Create(names[static_cast<int>(type)], parent);
    obj->AddComponent<MeshFilter>()->setSharedMesh(Mesh::CreatePrimitive(type));
    obj->AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>(ShaderKind::Lit));
    return obj;
}

}  // namespace engine
