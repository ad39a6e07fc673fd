/*
 * Hands out copies of templates and takes them back by switching them off, so a later request can
 * reuse them. The static calls that create or recycle look up the manager registered in Awake and
 * pass the work to its pools, one per template; with no manager they log an error and do nothing
 * more. A pool keeps its handles whether in use or free, and the handle's activeInScene flag tells
 * the two apart. Whoever recycles a handle must stop using it, because the next request for that
 * template may hand out the same one.
 */
#include "run/PoolingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

engine::Ref<PoolingManager> PoolingManager::Manager;

namespace {
PoolingManager* Require() {
    PoolingManager* m = PoolingManager::Instance();
    if (!m) engine::Log::Error("PoolingManager: no pooling manager in the scene");
    return m;
}
}  // namespace

void PoolingManager::Awake() {
    Manager = engine::Ref<PoolingManager>(this);
}

void PoolingManager::OnDestroy() {
    // If another manager has woken since, Manager points at that one and must stay set.
    if (Manager.get() == this) Manager.reset();
}

std::shared_ptr<QVManagedGameObject> PoolingManager::Create(engine::SceneObject* prefab) {
    return Create(prefab, engine::Vector3(0.0f), engine::math::Identity());
}

std::shared_ptr<QVManagedGameObject> PoolingManager::Create(engine::SceneObject* prefab,
                                                            const engine::Vector3& position) {
    return Create(prefab, position, engine::math::Identity());
}

std::shared_ptr<QVManagedGameObject> PoolingManager::Create(engine::SceneObject* prefab,
                                                            const engine::Vector3& position,
                                                            const engine::Quaternion& rotation) {
    PoolingManager* m = Require();
    return m ? m->GetPrefabObject(prefab, position, rotation) : nullptr;
}

std::shared_ptr<QVManagedGameObject> PoolingManager::CreateRandom(
    const std::vector<engine::SceneObject*>& prefabs) {
    if (prefabs.empty()) {
        engine::Log::Warning("PoolingManager: CreateRandom was given no templates");
        return nullptr;
    }
    int i = engine::Random::Range(0, static_cast<int>(prefabs.size()));
    return Create(prefabs[static_cast<size_t>(i)]);
}

void PoolingManager::Recycle(const std::shared_ptr<QVManagedGameObject>& obj) {
    if (!obj) return;
    if (PoolingManager* m = Require()) m->DestroyManagedGameObject(obj);
}

void PoolingManager::Recycle(engine::SceneObject* obj) {
    if (!obj) return;
    if (PoolingManager* m = Require()) m->DestroyObject(obj);
}

void PoolingManager::_NUKE() {
    if (PoolingManager* m = Require()) m->_NUKEALL();
}

// Goes through Instance instead of Require, so a missing manager counts as 0 without an error, and
// uses find so that asking about an unknown template adds no empty pool.
size_t PoolingManager::PoolSize(engine::SceneObject* prefab) {
    PoolingManager* m = Instance();
    if (!m) return 0;
    auto it = m->m_ManagedObjectPools.find(prefab);
    return it == m->m_ManagedObjectPools.end() ? 0 : it->second.Objects.size();
}

size_t PoolingManager::TotalPooled() {
    PoolingManager* m = Instance();
    size_t n = 0;
    if (m)
        for (auto& [k, pool] : m->m_ManagedObjectPools) n += pool.Objects.size();
    return n;
}

std::shared_ptr<QVManagedGameObject> PoolingManager::GetPrefabObject(engine::SceneObject* prefab,
                                                                     const engine::Vector3& position,
                                                                     const engine::Quaternion& rotation) {
    // A missing template never reaches the pool or Instantiate.
    if (!prefab || !prefab->alive()) {
        engine::Log::Error("PoolingManager: asked for an object of a missing template");
        return nullptr;
    }
    // Reuse comes first; a new copy is made just when no handle is free, so a pool grows to the
    // largest number in use at once.
    std::shared_ptr<QVManagedGameObject> obj = FindPrefabInPool(prefab);
    if (!obj) obj = CreateNewPrefabInPool(prefab);
    if (!obj || !obj->gameObject()) return nullptr;
    // Claims the handle: FindPrefabInPool goes by this flag, so without it the next request would
    // get the same object.
    obj->setActiveInScene(true);
    obj->gameObject()->SetActive(true);
    // A reused copy still has the pose of its last use, so position and rotation are written on
    // each request.
    obj->transform()->setPosition(position);
    obj->transform()->setRotation(rotation);
    return obj;
}

std::shared_ptr<QVManagedGameObject> PoolingManager::FindPrefabInPool(engine::SceneObject* prefab) {
    // The index operator adds an empty pool on the first request for a template. With handles A in
    // use, B and C free, the loop returns B; a handle whose object is gone is passed over but
    // stays in the list.
    ManagedObjectPool& pool = m_ManagedObjectPools[prefab];
    for (auto& h : pool.Objects)
        if (!h->activeInScene() && h->gameObject()) return h;
    return nullptr;
}

std::shared_ptr<QVManagedGameObject> PoolingManager::CreateNewPrefabInPool(engine::SceneObject* prefab) {
    engine::Ref<engine::SceneObject> copy = engine::World::Instantiate(prefab);
    if (!copy) return nullptr;
    auto handle = std::make_shared<QVManagedGameObject>(copy.get());
    handle->setPrefab(prefab);
    // The pool shares ownership of the handle, so it survives when the caller drops its pointer
    // and can be found again later.
    m_ManagedObjectPools[prefab].Objects.push_back(handle);
    copy->transform()->SetParent(transform(), true);
    return handle;
}

void PoolingManager::DestroyManagedGameObject(const std::shared_ptr<QVManagedGameObject>& obj) {
    // Clearing the flag is what frees the handle; nothing leaves the pool. The object may already
    // be gone, hence the separate check.
    obj->setActiveInScene(false);
    if (engine::SceneObject* go = obj->gameObject()) go->SetActive(false);
}

void PoolingManager::DestroyObject(engine::SceneObject* obj) {
    engine::World::Destroy(obj);
}

// Destroys the objects in use as well as the free ones. Callers may still hold handles afterwards,
// so they must check gameObject() before using them.
void PoolingManager::_NUKEALL() {
    for (auto& [prefab, pool] : m_ManagedObjectPools) {
        for (auto& h : pool.Objects)
            if (engine::SceneObject* go = h->gameObject()) engine::World::Destroy(go);
        pool.Objects.clear();
    }
    m_ManagedObjectPools.clear();
}

void PoolingManager::_NUKEOBJECT(engine::SceneObject* obj) {
    if (obj) engine::World::Destroy(obj);
}

void PowerUpObject::Release() {
    if (!mesh) return;
    PoolingManager::Recycle(mesh);
    // Dropped because the handle may soon serve another user; a later release through it would
    // switch off that user's object.
    mesh.reset();
}

void PooledObject::Awake() {
    gameObjCached = engine::Ref<engine::SceneObject>(sceneObject());
    if (!transformCached) transformCached = transform();
    // Rebuilt from empty, so a second run adds no duplicates. A direct child that is inactive now
    // is left out with its whole subtree, and switching it on later does not add it.
    Renderers.clear();
    for (auto* r : sceneObject()->GetComponents<engine::MeshRenderer>()) Renderers.emplace_back(r);
    for (engine::Transform* c : transform()->children())
        if (c->sceneObject()->activeInHierarchy())
            for (auto* r : c->sceneObject()->GetComponentsInChildren<engine::MeshRenderer>())
                Renderers.emplace_back(r);
}
