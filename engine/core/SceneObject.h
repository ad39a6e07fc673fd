#pragma once
// Scene objects, their transforms, and the components attached to them.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"

namespace engine {

class SceneObject;
class Scene;
class Component;
class Behaviour;
class Transform;

// Maps template objects and components to their copies while instantiating.
class RefRemap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }
    // Points a handle at the copy when it pointed into the template; leaves it otherwise.
    template <class T>
    void Apply(Ref<T>& ref) const {
        if (!ref.identity()) return;
        if (Object* to = Find(static_cast<const Object*>(ref.identity()))) ref = Ref<T>(dynamic_cast<T*>(to));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

namespace detail {
// Dense numbers for the concrete component classes, handed out the first time a class is seen.
int ComponentClassId(const std::type_info& type);

// A component's class number; a copy works its own out, since it may be of another class.
struct ClassIdSlot {
    int value = -1;
    ClassIdSlot() = default;
    ClassIdSlot(const ClassIdSlot&) {}
    ClassIdSlot& operator=(const ClassIdSlot&) { return *this; }
};

// Per target class: for each component class number, how far the target sits from the component
// (the answer dynamic_cast gave the first time), or that it is not one.
constexpr std::int32_t kCastUnknown = INT32_MIN;
constexpr std::int32_t kCastNone = INT32_MIN + 1;
// Never freed, so a lookup from a destructor at exit stays sound.
template <class T>
std::vector<std::int32_t>& CastTable() {
    static auto* offsets = new std::vector<std::int32_t>();
    return *offsets;
}
}  // namespace detail

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* sceneObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(std::string_view name) const;  // direct child by name, or a "a/b" path
    Transform* root();
    int siblingIndex() const;
    bool IsChildOf(const Transform* other) const;

    // keepWorld keeps the world position, rotation and (approximately) scale.
    void SetParent(Transform* parent, bool keepWorld = true);

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    void setLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(math::Euler(e)); }

    // When this transform's local values or parent last changed, on a count shared by every
    // transform: what was worked out from a chain at count N still holds while no transform in the
    // chain has a stamp above N.
    uint64_t changeStamp() const { return changeStamp_; }
    static uint64_t changeCount() { return changeCount_; }
    bool UnchangedSince(uint64_t count) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changeStamp_ > count) return false;
        return true;
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void setEulerAngles(const Vector3& e) { setRotation(math::Euler(e)); }

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }
    void setForward(const Vector3& f) { setRotation(math::LookRotation(f)); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& d, bool worldSpace = false);
    // Rotates by Euler angles (degrees) in local space, or in world space.
    void Rotate(const Vector3& euler, bool worldSpace = false);
    void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = math::Up());

private:
    friend class SceneObject;
    friend class World;
    void Touch() { changeStamp_ = ++changeCount_; }
    static inline uint64_t changeCount_ = 0;
    // The world matrix and its inverse, kept while no transform in the chain changes: the same
    // values as working them out again, for a fraction of the cost. A copy starts empty.
    struct WorldCache {
        Matrix4 matrix{1.0f};
        Matrix4 inverse{1.0f};
        uint64_t count = 0;
        bool valid = false;
        bool inverseValid = false;
        WorldCache() = default;
        WorldCache(const WorldCache&) {}
        WorldCache& operator=(const WorldCache&) {
            valid = inverseValid = false;
            return *this;
        }
    };
    const Matrix4& WorldInverse() const;
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    uint64_t changeStamp_ = 0;
    mutable WorldCache world_;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
};

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    // True when the component counts as switched on (behaviours and colliders can be switched off).
    virtual bool isEnabled() const { return true; }

    // Copy for Instantiate; a component that cannot be copied returns none and is left out.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a whole tree is copied: point handles that pointed into the template at the copies.
    virtual void RemapReferences(const RefRemap&) {}

    template <class T>
    T* GetComponent() const;

    // The component's concrete class as a small number (for casts without dynamic_cast).
    int classId() const {
        if (classId_.value < 0) classId_.value = detail::ComponentClassId(typeid(*this));
        return classId_.value;
    }

protected:
    // Lifecycle hooks for every component (behaviours add the frame callbacks).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Behaviour;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    mutable detail::ClassIdSlot classId_;
};

// The component as a T, or none: what dynamic_cast answers, remembered per class, so lookups on
// hot paths compare no type names.
template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        auto& table = detail::CastTable<U>();
        size_t id = static_cast<size_t>(c->classId());
        if (id >= table.size()) table.resize(id + 1, detail::kCastUnknown);
        std::int32_t offset = table[id];
        if (offset == detail::kCastUnknown) {
            U* p = dynamic_cast<U*>(c);
            offset = p ? static_cast<std::int32_t>(reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c))
                       : detail::kCastNone;
            table[id] = offset;
        }
        if (offset == detail::kCastNone) return nullptr;
        return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

// Copy support: class MyComp : public Cloneable<MyComp, Behaviour> { ... };
template <class Derived, class Base>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class SceneObject : public Object {
public:
    // Creates an active object at the root of the active scene (or under parent).
    static SceneObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates a template root: kept out of every scene, never updated; instantiate it to use it.
    static SceneObject* CreateTemplate(std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool isTemplate() const { return isTemplate_; }
    bool pendingDestroy() const { return pendingDestroy_; }
    Scene* scene() const;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    // Adds a component; on an active object in a scene its creation callback runs at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Appends to out, so a caller that keeps its buffer allocates nothing.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->alive()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const SceneObject* o) {
            if (!found) found = o->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Appends to out.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitDepthFirst(includeInactive, [&](const SceneObject* o) {
            o->GetComponents(out);
            return true;
        });
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->sceneObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first; the visitor returns false to stop.
    template <class F>
    bool VisitDepthFirst(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return true;
        if (!visit(this)) return false;
        for (Transform* c : transform_.children())
            if (!c->sceneObject()->VisitDepthFirst(includeInactive, visit)) return false;
        return true;
    }

    ~SceneObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;  // for roots; children read their root's
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
