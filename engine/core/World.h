#pragma once
// The world: loaded scenes, every live object, the frame loop and scene loading.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    bool isPersistent() const { return persistent_; }

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;
    std::string name_;
    bool persistent_ = false;
    std::vector<SceneObject*> roots_;
};

// A background scene load: progress stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;

private:
    friend class World;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
};

class World {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    // Per-frame hooks of engine facilities (input, physics sync, rendering, GUI) by phase.
    enum class Phase { Input, PreUpdate, PostUpdate, Render, EndOfFrame };
    using FrameHook = std::function<void()>;
    // Where frame time goes, for the --stats readout. A probe, when set, hears each part begin and end;
    // parts nest (the UI overlay inside the render pass), so the probe keeps its own stack.
    enum class Subsystem : unsigned char { Logic, Render, UI, Audio, Count };
    using TimingProbe = void (*)(Subsystem part, bool begin);
    static void SetTimingProbe(TimingProbe probe) { timingProbe_ = probe; }
    static void Mark(Subsystem part, bool begin) {
        if (timingProbe_) timingProbe_(part, begin);
    }

    static World& Get();
    // Destroys every object, template, scene and routine; clears builders unless keepBuilders.
    static void Reset(bool keepBuilders = false);

    // --- scenes
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Replaces the loaded scene at the end of the frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds a scene right now (used by the driver for the first scene and by tests).
    static void LoadSceneImmediate(const std::string& name);
    static Scene& ActiveScene();
    static void DontDestroyOnLoad(SceneObject* obj);

    // --- objects
    static Ref<SceneObject> Instantiate(SceneObject* original, Transform* parent = nullptr);
    static Ref<SceneObject> Instantiate(SceneObject* original, const Vector3& position,
                                        const Quaternion& rotation, Transform* parent = nullptr);
    static void Destroy(SceneObject* obj);
    static void Destroy(Component* c);
    static void DestroyImmediate(SceneObject* obj);
    static void DestroyImmediate(Component* c);

    // Scene order, then root order, then depth-first. Templates are never found.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // Appends to out, so a caller that keeps its buffer allocates nothing.
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
        Get().VisitScenes(includeInactive, [&](SceneObject* o) {
            o->GetComponents(out);
            return true;
        });
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        Get().VisitScenes(includeInactive, [&](SceneObject* o) {
            found = o->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // First active object with that name (a "a/b" path finds a child by path).
    static SceneObject* Find(const std::string& name);
    static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);
    static size_t LiveObjectCount();
    // Changes whenever an object or component joins or leaves a scene, is re-parented or is marked
    // for destruction: what a scene walk finds can only differ once it has moved.
    static uint64_t structureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }

    // --- frame
    // One frame: time -> input -> start -> update -> routines -> late update -> render
    // -> end-of-frame routines -> deferred destroys -> scene load.
    static void Step(float deltaSeconds);
    // `part` says which subsystem the hook's time is charged to.
    static int AddFrameHook(Phase phase, FrameHook hook, Subsystem part = Subsystem::Logic);
    static void RemoveFrameHook(int id);
    // False once the hook was removed or the world was reset (facilities re-register then).
    static bool HasFrameHook(int id);
    // Asked as each frame begins: while it answers true the game is suspended, as a phone
    // suspends it under a full-screen service: game time holds, no behaviour updates and no
    // routine resumes; the hooks (input, the services, the UI, rendering) and the start of new
    // behaviours still run.
    // A world reset drops it (the facility that set it sets it again).
    static void SetSuspendQuery(std::function<bool()> query);
    // Whether the frame under way is suspended.
    static bool suspended() { return Get().suspended_; }

    // --- application events, delivered to every active behaviour
    static void SendApplicationFocus(bool focused);
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();
    static void SendGUI();
    static void SendPostRender();

    // Internals used by SceneObject, Behaviour and Routine.
    void OnComponentAttached(Component* c);
    void OnActivated(SceneObject* obj);
    void OnDeactivated(SceneObject* obj);
    void OnBehaviourEnabledChanged(Behaviour* b, bool enabled);
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, const RoutineHandle& h);
    void StopRoutines(Behaviour* owner);
    void AddRoot(SceneObject* obj, Scene* scene);
    void RemoveRoot(SceneObject* obj);
    SceneObject* NewObject(std::string name, bool isTemplate);
    void AttachClone(SceneObject* dst, std::unique_ptr<Component> copy);
    Ref<SceneObject> InstantiateTree(SceneObject* original, Transform* parent, const Vector3* position,
                                     const Quaternion* rotation);
    bool deferringAwake() const { return deferAwake_ > 0; }

    template <class F>
    void VisitScenes(bool includeInactive, F&& visit) {
        for (auto* scene : SceneOrder())
            for (size_t i = 0; i < scene->roots_.size(); ++i)
                if (!scene->roots_[i]->pendingDestroy() &&
                    !scene->roots_[i]->VisitDepthFirst(includeInactive, [&](const SceneObject* o) {
                        return o->pendingDestroy() || visit(const_cast<SceneObject*>(o));
                    }))
                    return;
    }

private:
    World();
    // A behaviour in one of the frame loop's lists, kept in creation order; a destroyed one leaves a
    // hole (none) until the list is compacted.
    struct Listed {
        Behaviour* behaviour;
        uint64_t order;
    };
    struct RoutineEntry {
        Behaviour* owner;
        std::shared_ptr<bool> ownerLife;
        Routine routine;
        std::shared_ptr<bool> running;
        bool stopped = false;
        bool executing = false;
    };
    std::array<Scene*, 2> SceneOrder() const { return {active_.get(), persistent_.get()}; }
    void RunAwake(Component* c);
    void FlushDeferredAwake();
    void Activate(Component* c);
    void DestroyNow(SceneObject* obj);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void ProcessSceneLoad();
    void BuildScene(const std::string& name);
    void RunStarts();
    void TickRoutines(bool endOfFrame);
    void Resume(RoutineEntry& e);
    bool Ready(const Routine::promise_type& p, bool endOfFrame) const;
    void RunHooks(Phase phase);
    // Calls f for each behaviour that is awake, active and enabled, in creation order, among those
    // that existed when the pass began.
    template <class F>
    void ForEachActiveBehaviour(F&& f);
    // A behaviour that may have become awake, active and enabled goes into the lists it is missing from.
    void List(Behaviour* b);
    void Unlist(Behaviour* b);
    void Insert(std::vector<Listed>& list, Behaviour* b);
    static size_t After(const std::vector<Listed>& list, uint64_t order);
    void CompactLists();

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<SceneObject>> objects_;    // every live object, in creation order
    std::vector<std::unique_ptr<SceneObject>> templates_;  // template trees
    // Behaviours that may be awake, active and enabled (a pass checks), and those also not yet started;
    // both in creation order. listVersion_ changes whenever an entry moves, so a pass finds its place again.
    std::vector<Listed> updating_;
    std::vector<Listed> pendingStarts_;
    uint64_t nextOrder_ = 1;
    uint64_t listVersion_ = 0;
    size_t listHoles_ = 0;
    struct Pending {
        Component* component;
        std::shared_ptr<bool> life;
    };
    std::vector<Pending> pendingAwake_;
    int deferAwake_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::pair<SceneObject*, std::shared_ptr<bool>>> destroyQueue_;
    std::vector<Pending> destroyComponentQueue_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    struct Hook {
        int id;
        Phase phase;
        std::shared_ptr<const FrameHook> fn;  // shared, so a hook that removes itself finishes its call
        Subsystem part;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool inRoutineTick_ = false;
    std::function<bool()> suspendQuery_;
    bool suspended_ = false;
    static inline TimingProbe timingProbe_ = nullptr;
    static inline uint64_t structureVersion_ = 1;
    friend class SceneObject;
};

// Short forms game code uses.
inline Ref<SceneObject> Instantiate(SceneObject* original, Transform* parent = nullptr) {
    return World::Instantiate(original, parent);
}
inline Ref<SceneObject> Instantiate(SceneObject* original, const Vector3& pos, const Quaternion& rot,
                                    Transform* parent = nullptr) {
    return World::Instantiate(original, pos, rot, parent);
}
inline void Destroy(SceneObject* obj) {
    World::Destroy(obj);
}
inline void Destroy(Component* c) {
    World::Destroy(c);
}
inline void DestroyImmediate(SceneObject* obj) {
    World::DestroyImmediate(obj);
}
inline void DontDestroyOnLoad(SceneObject* obj) {
    World::DontDestroyOnLoad(obj);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::FindObjectsOfType<T>(includeInactive);
}
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    World::FindObjectsOfType(out, includeInactive);
}

}  // namespace engine
