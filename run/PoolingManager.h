#pragma once
// Pools of track objects keyed by the template they are copied from. Objects
// are given back by deactivation and reused, earliest made first.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "run/level/LevelEnums.h"

class PoolingManager : public engine::Behaviour {
public:
    class ManagedObjectPool {
    public:
        std::vector<std::shared_ptr<QVManagedGameObject>> Objects;  // in the order made
    };

    static std::shared_ptr<QVManagedGameObject> Create(engine::SceneObject* prefab);
    static std::shared_ptr<QVManagedGameObject> Create(engine::SceneObject* prefab,
                                                       const engine::Vector3& position);
    static std::shared_ptr<QVManagedGameObject> Create(engine::SceneObject* prefab,
                                                       const engine::Vector3& position,
                                                       const engine::Quaternion& rotation);
    static std::shared_ptr<QVManagedGameObject> CreateRandom(
        const std::vector<engine::SceneObject*>& prefabs);
    static void Recycle(const std::shared_ptr<QVManagedGameObject>& obj);
    // Objects no pool made are destroyed.
    static void Recycle(engine::SceneObject* obj);
    static void _NUKE();

    static PoolingManager* Instance() { return Manager.get(); }
    // Number of instances made from a template, in use or free (tests, soak checks).
    static size_t PoolSize(engine::SceneObject* prefab);
    static size_t TotalPooled();

    void Awake() override;
    void OnDestroy() override;

    std::shared_ptr<QVManagedGameObject> GetPrefabObject(engine::SceneObject* prefab,
                                                         const engine::Vector3& position,
                                                         const engine::Quaternion& rotation);
    std::shared_ptr<QVManagedGameObject> FindPrefabInPool(engine::SceneObject* prefab);
    std::shared_ptr<QVManagedGameObject> CreateNewPrefabInPool(engine::SceneObject* prefab);
    void DestroyManagedGameObject(const std::shared_ptr<QVManagedGameObject>& obj);
    void DestroyObject(engine::SceneObject* obj);
    void _NUKEALL();
    void _NUKEOBJECT(engine::SceneObject* obj);

private:
    static engine::Ref<PoolingManager> Manager;
    // Keyed by template identity; templates live for the whole process.
    std::map<const engine::SceneObject*, ManagedObjectPool> m_ManagedObjectPools;
};

// A pickup on a cell: its pooled model and its kind.
class PowerUpObject {
public:
    PowerUpObject(std::shared_ptr<QVManagedGameObject> m, PowerUpType t) : mesh(std::move(m)), type(t) {}
    // Gives the model back once; a second release does nothing.
    void Release();

    std::shared_ptr<QVManagedGameObject> mesh;
    PowerUpType type;
};

// Kept on templates; caches its object and the mesh renderers below it when created.
class PooledObject : public engine::Cloneable<PooledObject, engine::Behaviour> {
public:
    void Awake() override;

    engine::Ref<engine::SceneObject> prefab;
    bool Active = false;
    bool DisableRenderers = false;
    std::vector<engine::Ref<engine::MeshRenderer>> Renderers;
    engine::Ref<engine::SceneObject> gameObjCached;
    engine::Transform* transformCached = nullptr;
};
