#pragma once
// A pooled scene object's handle: the object and its transform cached once,
// the template it was made from (the pool's key) and whether it is in use.
// The cached handle is never refreshed; once the engine destroys the object
// it reads as none, and so does the transform.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class QVManagedGameObject {
public:
    explicit QVManagedGameObject(engine::SceneObject* gObj)
        : m_CachedGameObject(gObj), m_CachedTransform(gObj ? gObj->transform() : nullptr) {}

    engine::SceneObject* gameObject() const { return m_CachedGameObject.get(); }
    engine::Transform* transform() const { return m_CachedGameObject ? m_CachedTransform : nullptr; }

    engine::SceneObject* prefab() const { return m_PrefabObjectReference.get(); }
    void setPrefab(engine::SceneObject* templateObject) { m_PrefabObjectReference = templateObject; }

    // Only the handle's users change this; the object's own active state is untouched.
    bool activeInScene() const { return m_ActiveInScene; }
    void setActiveInScene(bool active) { m_ActiveInScene = active; }

    // The object's own name; empty (and not written) once the object is gone.
    std::string name() const { return m_CachedGameObject ? m_CachedGameObject->name() : std::string(); }
    void setName(std::string n) {
        if (m_CachedGameObject) m_CachedGameObject->setName(std::move(n));
    }

private:
    engine::Ref<engine::SceneObject> m_CachedGameObject;
    engine::Transform* m_CachedTransform;
    engine::Ref<engine::SceneObject> m_PrefabObjectReference;
    bool m_ActiveInScene = false;
};
