/*
 * Keeps the transform tree, its world-space maths and the active state of scene objects. Only
 * local position, rotation and scale are set directly; world values come from walking up the
 * parents, and the world matrix is cached against a change counter shared by all transforms.
 * Changes of parent, components and active state are passed on to World, though templates get no
 * activation or attach calls.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/World.h"

namespace engine {

int detail::ComponentClassId(const std::type_info& type) {
    static auto* ids = new std::unordered_map<std::type_index, int>();  // never freed, as the tables
    // The size is read before the insertion, so classes get 0, 1, 2 and so on; a known class keeps
    // its number.
    auto [it, added] = ids->try_emplace(std::type_index(type), static_cast<int>(ids->size()));
    return it->second;
}

// ---------------------------------------------------------------- Transform

Transform* Transform::Find(std::string_view name) const {
    // For "a/b" the head is "a" and the search goes on for "b" below it. If that fails, the next
    // child named "a" is tried.
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() == head) {
            if (slash == std::string_view::npos) return c;
            if (Transform* t = c->Find(name.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::siblingIndex() const {
    if (!parent_) {
        if (Scene* s = owner_->scene()) {
            auto& r = s->roots();
            auto it = std::find(r.begin(), r.end(), owner_);
            return it == r.end() ? 0 : static_cast<int>(it - r.begin());
        }
        return 0;
    }
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

// A transform counts as a child of itself, which lets SetParent refuse to make it its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values and the scene are read first, because all of them depend on the parent about to
    // be replaced.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    World& w = World::Get();
    Scene* formerScene = owner_->scene();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else {
        w.RemoveRoot(owner_);
    }
    parent_ = newParent;
    World::StructureChanged();
    Touch();
    if (parent_) {
        parent_->children_.push_back(this);
        // Only roots hold a scene pointer; scene() finds a child's by climbing to its root.
        owner_->scene_ = nullptr;
    } else if (!owner_->isTemplate()) {
        w.AddRoot(owner_, formerScene ? formerScene : &World::ActiveScene());
    }
    if (keepWorld) {
        // These setters convert through the new parent, so they must run after parent_ is changed.
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. An axis where the parent's
        // scale is 0 takes the world value, avoiding a division by zero.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
        Touch();
    }
    // The new parent may differ in active state; a root counts as having an active parent.
    owner_->RefreshActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

Matrix4 Transform::localToWorldMatrix() const {
    WorldCache& c = world_;
    // If the matrix was cached at count 7, moving an ancestor stamps it 8 and forces a rebuild,
    // while moving an unrelated transform does not.
    if (c.valid && UnchangedSince(c.count)) return c.matrix;
    Matrix4 m = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(Matrix4(1.0f), localScale_);
    if (parent_) m = parent_->localToWorldMatrix() * m;
    c.matrix = m;
    c.count = changeCount_;
    c.valid = true;
    c.inverseValid = false;
    return m;
}

const Matrix4& Transform::WorldInverse() const {
    Matrix4 m = localToWorldMatrix();  // refreshes the kept matrix, and drops a stale inverse
    WorldCache& c = world_;
    // The inverse is worked out only when asked for, at most once per rebuilt matrix.
    if (!c.inverseValid) {
        c.inverse = glm::inverse(m);
        c.inverseValid = true;
    }
    return c.inverse;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return WorldInverse();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so skew from a rotated child under an
// uneven scale is not represented.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::setRotation(const Quaternion& q) {
    // Solves parent * local = q for local, and normalizes to keep rounding errors from building
    // up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    Touch();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldInverse() * Vector4(p, 1.0f));
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    // A local move is turned by the rotation but not scaled.
    setPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion q = math::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(glm::normalize(localRotation_ * q));
}

void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
    Quaternion q = math::AngleAxis(degrees, axis);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(glm::normalize(localRotation_ * q));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: 180 degrees about the y axis through (1,0,0) takes (3,0,0)
    // to (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target at the same position gives no direction, so the rotation stays as it is.
    if (math::SqrMagnitude(d) > 0.0f) setRotation(math::LookRotation(d, up));
}

// ---------------------------------------------------------------- Component

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static, so the returned reference stays valid for a component without an owner.
    static const std::string none;
    return owner_ ? owner_->name() : none;
}

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    // A child created under a template becomes part of the template.
    bool tmpl = parent && parent->sceneObject()->isTemplate();
    SceneObject* o = World::Get().NewObject(std::move(name), tmpl);
    // The local values are kept, so the new object starts at the parent's origin.
    if (parent) o->transform_.SetParent(parent, false);
    return o;
}

SceneObject* SceneObject::CreateTemplate(std::string name) {
    return World::Get().NewObject(std::move(name), true);
}

Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->sceneObject()->scene_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(transform_.parent() ? transform_.parent()->sceneObject()->activeInHierarchy()
                                                 : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend only on this combined state, so the walk stops where it does not change,
    // as when an object under an inactive parent is switched off.
    if (now == activeInHierarchy_) return;
    // Set before World is told, so callbacks see the new state.
    activeInHierarchy_ = now;
    if (now && !isTemplate_)
        for (size_t i = 0; i < components_.size(); ++i)
            if (auto* b = ComponentCast<Behaviour>(components_[i].get())) World::Get().List(b);
    if (!isTemplate_ && !pendingDestroy_) {
        if (now)
            World::Get().OnActivated(this);
        else
            World::Get().OnDeactivated(this);
    }
    // Index loop: a callback may re-parent children.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->owner_->RefreshActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before World hears of the component, since its callbacks may ask for
    // its object or transform.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    World::StructureChanged();
    if (!isTemplate_) World::Get().OnComponentAttached(raw);
}

}  // namespace engine
