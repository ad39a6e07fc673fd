/*
 * Runs the object world one frame at a time: Step drives hooks, starts, updates, routines,
 * destruction and scene loads in a fixed order. An attached component wakes at once or, while
 * deferAwake_ is above zero, waits for FlushDeferredAwake; waking lists a behaviour, RunStarts
 * starts it and ForEachActiveBehaviour then calls it. Destroy and LoadScene only record a request,
 * which the end of Step carries out. Since callbacks may destroy or create almost anything, queues
 * hold life tokens beside pointers, and the behaviour lists keep holes and a version number so
 * that a walk in progress can find its place again.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace detail {
// TickRoutines sets this for the length of an end-of-frame pass and clears it on the way out;
// Resume hands it to Ready.
extern bool g_inEndOfFramePhase;
}

World::World() {
    active_ = std::make_unique<Scene>();
    active_->name_ = "";
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->persistent_ = true;
}

World& World::Get() {
    // Never destroyed: at exit the objects' destructors would call back into a world whose
    // lists were already gone (a removed frame hook wrote into freed memory).
    static World* w = new World();
    return *w;
}

// Routines go first, with their shared running flags cleared so that handles held elsewhere read
// as stopped. The order and hook id counters are not rewound, so numbers given out before the
// reset are not given out again.
void World::Reset(bool keepBuilders) {
    World& w = Get();
    StructureChanged();
    for (auto& e : w.routines_) {
        e->stopped = true;
        if (e->running) *e->running = false;
    }
    w.routines_.clear();
    // Destroy from the roots so children go with them; no callbacks past this point matter.
    std::vector<SceneObject*> roots = w.active_->roots_;
    // The roots are gathered in a copy because DestroyNow takes each one out of its scene's own
    // vector.
    roots.insert(roots.end(), w.persistent_->roots_.begin(), w.persistent_->roots_.end());
    for (SceneObject* r : roots)
        if (r->alive()) w.DestroyNow(r);
    w.ProcessDestroys();
    w.objects_.clear();
    w.templates_.clear();
    w.updating_.clear();
    w.pendingStarts_.clear();
    w.listHoles_ = 0;
    ++w.listVersion_;
    w.pendingAwake_.clear();
    w.deferAwake_ = 0;
    w.destroyQueue_.clear();
    w.destroyComponentQueue_.clear();
    w.pendingScene_.clear();
    w.asyncLoads_.clear();
    w.hooks_.clear();
    w.suspendQuery_ = nullptr;
    w.suspended_ = false;
    w.active_ = std::make_unique<Scene>();
    w.persistent_ = std::make_unique<Scene>();
    w.persistent_->name_ = "DontDestroyOnLoad";
    StructureChanged();
    w.persistent_->persistent_ = true;
    if (!keepBuilders) w.builders_.clear();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    Get().builders_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) {
    return Get().builders_.count(name) > 0;
}

// Only the name is kept, so a second call before the frame ends replaces the first. An unknown
// name leaves an earlier request standing.
void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("World: no scene named \"" + name + "\"");
        return;
    }
    Get().pendingScene_ = name;
}

// An unknown name yields an operation that is already done with progress 1, so code polling it
// does not wait forever. A known one advances in ProcessSceneLoad.
std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!HasScene(name)) {
        Log::Error("World: no scene named \"" + name + "\"");
        op->done_ = true;
        op->progress_ = 1.0f;
        return op;
    }
    Get().asyncLoads_.push_back(op);
    return op;
}

void World::LoadSceneImmediate(const std::string& name) {
    Get().BuildScene(name);
}

Scene& World::ActiveScene() {
    return *Get().active_;
}

// Scenes list roots only, so passing a child moves its whole tree. RemoveRoot must come before
// AddRoot: it clears scene_, which AddRoot then points at the persistent scene.
void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj || obj->isTemplate()) return;
    SceneObject* root = obj->transform()->root()->sceneObject();
    World& w = Get();
    if (root->scene_ == w.persistent_.get()) return;
    w.RemoveRoot(root);
    w.AddRoot(root, w.persistent_.get());
}

// Replaces the active scene and leaves the persistent one alone. Roots already marked by Destroy
// are skipped in the loop because they sit in the queue that ProcessDestroys empties next. Nothing
// the builder creates wakes until the whole scene stands, so an Awake can find objects built after
// its own.
void World::BuildScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("World: no scene named \"" + name + "\"");
        return;
    }
    std::vector<SceneObject*> roots = active_->roots_;
    for (SceneObject* r : roots)
        if (r->alive() && !r->pendingDestroy_) DestroyNow(r);
    ProcessDestroys();
    active_ = std::make_unique<Scene>();
    active_->name_ = name;
    StructureChanged();
    ++deferAwake_;
    SceneBuilder builder = it->second;  // the builder may register scenes
    builder(*active_);
    --deferAwake_;
    FlushDeferredAwake();
}

// A background load starting at 0 goes 0.3, 0.6, 0.9 over three frames and then holds at 0.9 until
// it is chosen. A name set by LoadScene wins over background loads, which stay queued for a later
// frame. At most one scene is built per call, and equal priorities go to the earliest request
// because the comparison is strict.
void World::ProcessSceneLoad() {
    // Background loads report progress over a few frames and wait for activation.
    for (auto& op : asyncLoads_) {
        if (op->done_) continue;
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
    }
    std::string next = std::move(pendingScene_);
    // A moved-from string has no guaranteed value, so it is emptied explicitly. This happens
    // before BuildScene, whose callbacks may ask for another scene.
    pendingScene_.clear();
    if (next.empty()) {
        // The highest priority load that is ready and allowed goes first.
        std::shared_ptr<AsyncOperation> best;
        for (auto& op : asyncLoads_)
            if (!op->done_ && op->progress_ >= 0.9f && op->allowSceneActivation &&
                (!best || op->priority > best->priority))
                best = op;
        if (best) {
            next = best->scene_;
            best->progress_ = 1.0f;
            best->done_ = true;
        }
    }
    std::erase_if(asyncLoads_, [](auto& op) { return op->done_; });
    if (!next.empty()) BuildScene(next);
}

void World::AddRoot(SceneObject* obj, Scene* scene) {
    if (!scene) return;
    scene->roots_.push_back(obj);
    StructureChanged();
    obj->scene_ = scene;
}

// An object without a scene, such as a template, passes through with nothing to erase.
void World::RemoveRoot(SceneObject* obj) {
    StructureChanged();
    if (Scene* s = obj->scene_) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), obj), r.end());
    }
    obj->scene_ = nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject* World::NewObject(std::string name, bool isTemplate) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = o.get();
    raw->isTemplate_ = isTemplate;
    // Templates live in a store of their own and join no scene, so LiveObjectCount and the root
    // lists leave them out. Other objects begin as roots of the active scene.
    if (isTemplate) {
        templates_.push_back(std::move(o));
    } else {
        objects_.push_back(std::move(o));
        AddRoot(raw, active_.get());
    }
    return raw;
}

size_t World::LiveObjectCount() {
    return Get().objects_.size();
}

// For "Door/Frame/Bolt" the visit looks for an object named "Door" and asks its transform for
// "Frame/Bolt". A "Door" without that path, or with an inactive object at its end, does not stop
// the search, so a later "Door" can still match.
SceneObject* World::Find(const std::string& name) {
    size_t slash = name.find('/');
    std::string head = name.substr(0, slash);
    SceneObject* found = nullptr;
    Get().VisitScenes(false, [&](SceneObject* o) {
        if (o->name() != head) return true;
        if (slash == std::string::npos) {
            found = o;
        } else if (Transform* t = o->transform()->Find(std::string_view(name).substr(slash + 1))) {
            if (t->sceneObject()->activeInHierarchy()) found = t->sceneObject();
        }
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<SceneObject*> out;
    Get().VisitScenes(false, [&](SceneObject* o) {
        if (o->tag() == tag) out.push_back(o);
        return true;
    });
    return out;
}

namespace {
// Copies depth first and records each source and copy pair in remap. References are not fixed
// here, because one may point at a part of the tree that is not copied yet; cloned collects the
// components for that later step. Only the root is renamed: "Door" becomes "Door(Clone)" while its
// child "Bolt" keeps its name.
SceneObject* CloneTree(SceneObject* src, Transform* parent, RefRemap& remap, std::vector<Component*>& cloned,
                       bool isRoot) {
    SceneObject* dst = SceneObject::Create(isRoot ? src->name() + "(Clone)" : src->name(), parent);
    remap.Add(src, dst);
    dst->setTag(src->tag());
    dst->setLayer(src->layer());
    dst->transform()->setLocalPosition(src->transform()->localPosition());
    dst->transform()->setLocalRotation(src->transform()->localRotation());
    dst->transform()->setLocalScale(src->transform()->localScale());
    dst->SetActive(src->activeSelf());
    for (auto& c : src->components()) {
        if (!c->alive()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        // A component whose Clone returns nothing is left out of the copy, and no pair is recorded
        // for it.
        if (!copy) continue;
        remap.Add(c.get(), copy.get());
        cloned.push_back(copy.get());
        World::Get().AttachClone(dst, std::move(copy));
    }
    for (Transform* child : src->transform()->children())
        CloneTree(child->sceneObject(), dst->transform(), remap, cloned, false);
    return dst;
}
}  // namespace

// The copy must begin its own life whatever state its source was in. With awoken_ still true
// RunAwake would return at once, and with started_ true the behaviour would never get its Start.
void World::AttachClone(SceneObject* dst, std::unique_ptr<Component> copy) {
    copy->owner_ = nullptr;
    copy->awoken_ = false;
    copy->enabledCalled_ = false;
    if (auto* b = ComponentCast<Behaviour>(copy.get())) {
        b->started_ = false;
        b->routineCount_ = 0;
    }
    dst->Attach(std::move(copy));
}

Ref<SceneObject> World::Instantiate(SceneObject* original, Transform* parent) {
    return Get().InstantiateTree(original, parent, nullptr, nullptr);
}

Ref<SceneObject> World::Instantiate(SceneObject* original, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent) {
    return Get().InstantiateTree(original, parent, &position, &rotation);
}

// A null position or rotation keeps the local value copied from the original. Inside a scene
// builder or another deferral the count stays above zero after the decrement, so the flush does
// nothing and the copy wakes with the rest.
Ref<SceneObject> World::InstantiateTree(SceneObject* original, Transform* parent, const Vector3* position,
                                        const Quaternion* rotation) {
    if (!original || !original->alive()) {
        Log::Error("World: Instantiate of a missing object");
        return {};
    }
    // Creation callbacks wait until every handle inside the copy is remapped.
    ++deferAwake_;
    RefRemap remap;
    std::vector<Component*> cloned;
    SceneObject* copy = CloneTree(original, parent, remap, cloned, true);
    if (position) copy->transform()->setPosition(*position);
    if (rotation) copy->transform()->setRotation(*rotation);
    for (Component* c : cloned) c->RemapReferences(remap);
    --deferAwake_;
    FlushDeferredAwake();
    return Ref<SceneObject>(copy);
}

// Marks the whole tree at once but frees it only in ProcessDestroys, so pointers to it hold for
// the rest of the frame unless something destroys it immediately. The mark makes a repeated call
// return early. Templates get no callbacks and go straight away.
void World::Destroy(SceneObject* obj) {
    if (!obj || !obj->alive() || obj->pendingDestroy_) return;
    World& w = Get();
    if (obj->isTemplate()) {
        w.DestroyNow(obj);
        return;
    }
    obj->VisitDepthFirst(true, [](const SceneObject* o) {
        const_cast<SceneObject*>(o)->pendingDestroy_ = true;
        return true;
    });
    StructureChanged();
    w.destroyQueue_.emplace_back(obj, obj->lifeToken());
}

// The component is not marked, so two calls queue it twice; the second entry is skipped because
// its token is dead by then.
void World::Destroy(Component* c) {
    if (!c || !c->alive()) return;
    Get().destroyComponentQueue_.push_back({c, c->lifeToken()});
}

// Also carries out every destruction queued so far, not just this one.
void World::DestroyImmediate(SceneObject* obj) {
    if (!obj || !obj->alive()) return;
    World& w = Get();
    w.DestroyNow(obj);
    w.ProcessDestroys();
}

void World::DestroyImmediate(Component* c) {
    if (!c || !c->alive()) return;
    Get().DestroyComponentNow(c);
}

void World::DestroyNow(SceneObject* obj) {
    // Disable callbacks first over the whole tree, then destroy callbacks, then free.
    std::vector<SceneObject*> tree;
    obj->VisitDepthFirst(true, [&](const SceneObject* o) {
        tree.push_back(const_cast<SceneObject*>(o));
        return true;
    });
    // Marked before any callback runs, so a Destroy on part of this tree from inside one returns
    // early, and a component woken meanwhile gets no OnEnable.
    for (SceneObject* o : tree) o->pendingDestroy_ = true;
    StructureChanged();
    if (!obj->isTemplate()) {
        for (SceneObject* o : tree) {
            for (auto& c : o->components_) {
                if (auto* b = ComponentCast<Behaviour>(c.get())) StopRoutines(b);
                if (c->enabledCalled_) {
                    // Cleared before the call, so an OnDisable that switches its own behaviour off
                    // does not trigger a second one.
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
            }
        }
        // A component that never woke gets no OnDestroy either.
        for (SceneObject* o : tree)
            for (size_t i = 0; i < o->components_.size(); ++i)
                if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();
    }
    // Detach the tree from its parent or scene.
    if (Transform* p = obj->transform_.parent_) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), &obj->transform_), ch.end());
        obj->transform_.parent_ = nullptr;
        obj->transform_.Touch();
    } else {
        RemoveRoot(obj);
    }
    // A set lets one pass over the store drop the whole tree, however large it is.
    std::unordered_set<SceneObject*> dead(tree.begin(), tree.end());
    // Tokens are turned and list entries blanked while the objects still exist; the erase below
    // frees them, and any pointer left in a list would dangle.
    for (SceneObject* o : tree) {
        o->MarkDead();
        for (auto& c : o->components_) {
            if (auto* b = ComponentCast<Behaviour>(c.get())) Unlist(b);
            c->MarkDead();
        }
    }
    auto& store = obj->isTemplate() ? templates_ : objects_;
    std::erase_if(store, [&](const std::unique_ptr<SceneObject>& p) { return dead.count(p.get()) > 0; });
}

// Follows the same order as DestroyNow for a single component. The owner is read first because the
// final erase frees c, after which nothing may touch it.
void World::DestroyComponentNow(Component* c) {
    StructureChanged();
    SceneObject* o = c->owner_;
    if (auto* b = ComponentCast<Behaviour>(c)) StopRoutines(b);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    if (auto* b = ComponentCast<Behaviour>(c)) Unlist(b);
    c->MarkDead();
    if (o) {
        auto& v = o->components_;
        std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
}

// Each queue is moved to a local before it is walked, since callbacks may call Destroy again;
// those requests wait for the next call. Components go first, then objects.
void World::ProcessDestroys() {
    auto components = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& p : components)
        if (*p.life) DestroyComponentNow(p.component);
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object whose parent went first is already gone: its token says so.
    for (auto& [o, life] : queue)
        if (*life) DestroyNow(o);
    CompactLists();
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAttached(Component* c) {
    // Behaviours are numbered as they are attached, and both lists are sorted by that number, so
    // starts and updates run in order of attachment. Under an inactive owner nothing more happens
    // until OnActivated.
    if (auto* b = ComponentCast<Behaviour>(c)) b->listing_.order = nextOrder_++;
    if (!c->owner_->activeInHierarchy()) return;
    if (deferAwake_ > 0)
        pendingAwake_.push_back({c, c->lifeToken()});
    else
        RunAwake(c);
}

// The flag is set before Awake so that a nested call cannot wake the component twice. Awake may
// also destroy the component, hence the separate token, which is checked before c is touched
// again. If Awake turns its own behaviour off and on, OnEnable has already run by then, and
// enabledCalled_ prevents a second one.
void World::RunAwake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    if (auto* b = ComponentCast<Behaviour>(c)) List(b);
    auto life = c->lifeToken();
    c->Awake();
    if (!*life) return;
    if (c->owner_->activeInHierarchy() && c->isEnabled() && !c->enabledCalled_ &&
        !c->owner_->pendingDestroy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void World::FlushDeferredAwake() {
    if (deferAwake_ > 0) return;
    // Index loop: an Awake may add components, which queue behind.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        // A copy, because an Awake that queues more may reallocate the vector. An Awake that
        // instantiates something runs its own flush from index 0: it passes over what is awake,
        // wakes the rest and clears the list, which ends this loop too.
        Pending p = pendingAwake_[i];
        if (!*p.life) continue;
        if (p.component->owner_->activeInHierarchy()) RunAwake(p.component);
    }
    pendingAwake_.clear();
}

void World::OnActivated(SceneObject* obj) {
    // The size is read afresh each round, since an Awake or OnEnable may add components.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (!c->awoken_) {
            if (deferAwake_ > 0)
                pendingAwake_.push_back({c, c->lifeToken()});
            else
                RunAwake(c);
        } else if (c->isEnabled() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
        // A callback may have switched the object off again; the remaining components then wait
        // for the next activation.
        if (!obj->activeInHierarchy()) break;
    }
}

// Routines are ended here, not paused, so reactivating the object does not continue them. Only
// components that had their OnEnable receive OnDisable.
void World::OnDeactivated(SceneObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (auto* b = ComponentCast<Behaviour>(c)) StopRoutines(b);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
}

// enabledCalled_ pairs the two callbacks: setting the same state twice calls nothing, and each
// OnDisable follows an OnEnable.
void World::OnBehaviourEnabledChanged(Behaviour* b, bool enabled) {
    if (enabled) List(b);
    if (!b->owner_ || b->owner_->isTemplate() || !b->awoken_ || !b->owner_->activeInHierarchy()) return;
    if (enabled && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
    } else if (!enabled && b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->OnDisable();
    }
}

// Appending moves no entry, so walks keep their index and the version stays. Otherwise the entry
// goes before the first order not below its own: 7 into 3, 5, 9 lands at index 2. If a hole with
// the same order is still there, the new entry lands in front of it, which is where Unlist looks.
void World::Insert(std::vector<Listed>& list, Behaviour* b) {
    uint64_t order = b->listing_.order;
    if (list.empty() || list.back().order < order) {
        list.push_back({b, order});  // nothing moves
        return;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(After(list, order - 1)), Listed{b, order});
    ++listVersion_;
}

// The index of the first entry with a greater order, or the list's size when there is none.
// Passing order - 1 finds the entry with that order itself.
size_t World::After(const std::vector<Listed>& list, uint64_t order) {
    auto it = std::upper_bound(list.begin(), list.end(), order,
                               [](uint64_t o, const Listed& e) { return o < e.order; });
    return static_cast<size_t>(it - list.begin());
}

// The two flags make repeated calls harmless: a behaviour has at most one live entry in each list.
void World::List(Behaviour* b) {
    if (b->listing_.order == 0 || !b->alive()) return;  // not attached to a live object
    if (!b->listing_.updating) {
        b->listing_.updating = true;
        Insert(updating_, b);
    }
    if (!b->started_ && !b->listing_.pendingStart) {
        b->listing_.pendingStart = true;
        Insert(pendingStarts_, b);
    }
}

// Blanks the entry instead of erasing it, so no index shifts under a walk. The hole keeps its
// order, which the binary search still needs.
void World::Unlist(Behaviour* b) {
    auto hole = [&](std::vector<Listed>& list) {
        size_t i = After(list, b->listing_.order - 1);
        if (i < list.size() && list[i].behaviour == b) {
            list[i].behaviour = nullptr;
            ++listHoles_;
        }
    };
    if (b->listing_.updating) hole(updating_);
    if (b->listing_.pendingStart) hole(pendingStarts_);
    b->listing_.updating = b->listing_.pendingStart = false;
}

// Erasing shifts entries, so the version goes up and a walk that is under way looks up its
// position by order.
void World::CompactLists() {
    if (listHoles_ == 0) return;
    auto empty = [](const Listed& e) { return e.behaviour == nullptr; };
    std::erase_if(updating_, empty);
    std::erase_if(pendingStarts_, empty);
    listHoles_ = 0;
    ++listVersion_;
}

void World::RunStarts() {
    // Starts may create behaviours that need a start too, before the first update. One that is not
    // ready leaves the list; waking, enabling or activating it lists it again.
    for (size_t i = 0; i < pendingStarts_.size();) {
        // Copied, since Start may grow the vector; e.order is what finds the place again
        // afterwards.
        Listed e = pendingStarts_[i];
        if (!e.behaviour) {
            ++i;
            continue;
        }
        Behaviour* b = e.behaviour;
        pendingStarts_[i].behaviour = nullptr;
        ++listHoles_;
        b->listing_.pendingStart = false;
        if (b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) {
            ++i;
            continue;
        }
        uint64_t version = listVersion_;
        b->started_ = true;
        b->Start();
        // Newly attached behaviours have higher orders and are reached in this same loop. One
        // inserted at a lower order than e waits for the next call.
        i = listVersion_ == version ? i + 1 : After(pendingStarts_, e.order);
    }
}

template <class F>
void World::ForEachActiveBehaviour(F&& f) {
    // Behaviours made during the pass wait for the next one.
    const uint64_t limit = nextOrder_;
    for (size_t i = 0; i < updating_.size();) {
        Listed e = updating_[i];
        // The list is sorted, so everything from here on is newer than the pass.
        if (e.order >= limit) break;
        Behaviour* b = e.behaviour;
        if (!b) {
            ++i;
            continue;
        }
        if (!b->awoken_ || !b->isActiveAndEnabled()) {
            updating_[i].behaviour = nullptr;
            ++listHoles_;
            b->listing_.updating = false;
            ++i;
            continue;
        }
        uint64_t version = listVersion_;
        f(b);
        // Say orders 4, 6, 8 are listed and the call for 6, at index 1, causes 5 to be inserted.
        // Index 2 would now be 6 again, while After(6) gives 3, the entry for 8.
        i = listVersion_ == version ? i + 1 : After(updating_, e.order);
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner || !owner->sceneObject() || !owner->sceneObject()->activeInHierarchy()) {
        Log::Warning("World: routine not started because \"" + (owner ? owner->name() : std::string("?")) +
                     "\" is inactive");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->owner = owner;
    e->ownerLife = owner->lifeToken();
    e->routine = std::move(routine);
    e->running = std::make_shared<bool>(true);
    // The entry lives on the heap, so this reference holds even if the routine starts others and
    // routines_ reallocates.
    RoutineEntry& ref = *e;
    RoutineHandle handle(e->running);
    routines_.push_back(std::move(e));
    ++owner->routineCount_;
    // Runs at once up to the first wait.
    ref.executing = true;
    // While executing is set, stopping the routine only flags it: its coroutine must not be
    // released while its own code is running. The check below does that afterwards.
    ref.routine.handle().resume();
    ref.executing = false;
    if (ref.routine.done() || ref.stopped) {
        if (!ref.stopped) {
            ref.stopped = true;
            // Counted down only when the routine ended by itself, because the stop functions have
            // already adjusted the count. The token is checked since the body may have destroyed
            // its owner.
            if (*ref.ownerLife) --owner->routineCount_;
        }
        *ref.running = false;
        ref.routine = Routine();
    }
    return handle;
}

// Finds the entry by its shared running flag. The entry itself stays in the vector until
// TickRoutines sweeps it, so a pass over routines_ is not disturbed.
void World::StopRoutine(Behaviour* owner, const RoutineHandle& h) {
    if (!h.token()) return;
    for (auto& e : routines_) {
        if (e->running == h.token() && !e->stopped) {
            e->stopped = true;
            *e->running = false;
            if (*e->ownerLife) --e->owner->routineCount_;
            if (!e->executing) e->routine = Routine();
            return;
        }
    }
}

void World::StopRoutines(Behaviour* owner) {
    if (owner->routineCount_ <= 0) return;
    for (auto& e : routines_) {
        // The token check keeps out entries of a dead owner whose address a new behaviour has
        // taken over.
        if (e->owner == owner && !e->stopped && *e->ownerLife) {
            e->stopped = true;
            *e->running = false;
            if (!e->executing) e->routine = Routine();
        }
    }
    owner->routineCount_ = 0;
}

// Time waits last at least until the next frame: a wait of 0 seconds begun in frame 10 resumes in
// frame 11. The 1e-6 is slack for a clock that lands just short through rounding.
bool World::Ready(const Routine::promise_type& p, bool eof) const {
    int frame = Time::frameCount();
    switch (p.wait) {
        case WaitKind::NextFrame:
            return !eof && frame > p.suspendFrame;
        case WaitKind::EndOfFrame:
            // A wait begun during the updates of frame 10 ends with that same frame; one begun in
            // its end-of-frame pass lasts until the end of frame 11.
            return eof && (frame > p.suspendFrame || !p.suspendedAtEndOfFrame);
        case WaitKind::GameSeconds:
            return !eof && frame > p.suspendFrame && static_cast<double>(Time::time()) >= p.until - 1e-6;
        case WaitKind::RealSeconds:
            return !eof && frame > p.suspendFrame &&
                   static_cast<double>(Time::unscaledTime()) >= p.until - 1e-6;
        case WaitKind::Until:
            return !eof && frame > p.suspendFrame && p.condition && p.condition();
        // A routine waiting for a nested one is never resumed from here; Resume continues it when
        // the nested one finishes.
        case WaitKind::Child:
        case WaitKind::None:
            return false;
    }
    return false;
}

// Only the innermost routine of the chain is tested and resumed. If A awaits B, B awaits C and C
// finishes, B goes on in the same tick, and so does A if B finishes too.
void World::Resume(RoutineEntry& e) {
    Routine::promise_type* leaf = &e.routine.handle().promise();
    while (leaf->child) leaf = leaf->child;
    if (!Ready(*leaf, detail::g_inEndOfFramePhase)) return;
    e.executing = true;
    Routine::Handle::from_promise(*leaf).resume();
    // A finished nested routine hands control back to the routine that awaited it.
    while (!e.stopped && leaf->done && leaf->parent) {
        Routine::promise_type* parent = leaf->parent;
        // Unlinked before the parent runs, because it may await another routine at once and set a
        // new child, which a later reset would wipe out.
        parent->child = nullptr;
        leaf->parent = nullptr;
        Routine::Handle::from_promise(*parent).resume();
        leaf = parent;
    }
    e.executing = false;
}

void World::TickRoutines(bool endOfFrame) {
    detail::g_inEndOfFramePhase = endOfFrame;
    // Routines started during the pass are left out: StartRoutine has already run them to their
    // first wait.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped) continue;
        if (!*e.ownerLife) {
            e.stopped = true;
            *e.running = false;
            e.routine = Routine();
            continue;
        }
        Resume(e);
        if (!e.stopped && e.routine.done()) {
            e.stopped = true;
            *e.running = false;
            // Destroying the owner stops its routines, so an entry not yet stopped still has an
            // owner to count down.
            --e.owner->routineCount_;
        }
        if (e.stopped && !e.executing) e.routine = Routine();
    }
    // Swept after the loop, so the indices above stay valid while routines stop one another.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->executing; });
    detail::g_inEndOfFramePhase = false;
}

// ---------------------------------------------------------------- frame

int World::AddFrameHook(Phase phase, FrameHook hook, Subsystem part) {
    World& w = Get();
    int id = w.nextHookId_++;
    // Held by shared pointer so that RunHooks can keep the function alive while it runs.
    w.hooks_.push_back({id, phase, std::make_shared<const FrameHook>(std::move(hook)), part});
    return id;
}

void World::RemoveFrameHook(int id) {
    std::erase_if(Get().hooks_, [id](const Hook& h) { return h.id == id; });
}

bool World::HasFrameHook(int id) {
    for (const Hook& h : Get().hooks_)
        if (h.id == id) return true;
    return false;
}

void World::RunHooks(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            // These copies outlast the entry: the hook may remove itself, or add another and make
            // the vector reallocate.
            std::shared_ptr<const FrameHook> fn = hooks_[i].fn;
            Subsystem part = hooks_[i].part;
            Mark(part, true);
            (*fn)();
            Mark(part, false);
        }
}

void World::SetSuspendQuery(std::function<bool()> query) {
    Get().suspendQuery_ = std::move(query);
}

// Hooks, starts, destruction and scene loads run in a suspended frame too; updates and both
// routine passes do not. Destruction comes before loading, so objects queued this frame are gone
// when the next scene is built.
void World::Step(float deltaSeconds) {
    World& w = Get();
    Mark(Subsystem::Logic, true);
    // Decided once, as the frame begins: a frame is suspended or not from end to end.
    const bool suspended = w.suspendQuery_ && w.suspendQuery_();
    w.suspended_ = suspended;
    Time::BeginFrame(deltaSeconds, suspended);
    Input::BeginFrame(suspended);
    w.RunHooks(Phase::Input);
    // Starts still run: a behaviour made just before the cover hears the services' results.
    w.RunStarts();
    w.RunHooks(Phase::PreUpdate);
    if (!suspended) {
        w.ForEachActiveBehaviour([](Behaviour* b) {
            // A behaviour attached by a PreUpdate hook is already listed but missed RunStarts, so
            // it gets Start and its first Update in the next frame.
            if (b->started_ && !b->noUpdate_) b->Update();
        });
        w.TickRoutines(false);
        w.ForEachActiveBehaviour([](Behaviour* b) {
            if (b->started_ && !b->noLateUpdate_) b->LateUpdate();
        });
    }
    w.RunHooks(Phase::PostUpdate);
    w.RunHooks(Phase::Render);
    if (!suspended) w.TickRoutines(true);
    w.RunHooks(Phase::EndOfFrame);
    w.ProcessDestroys();
    w.ProcessSceneLoad();
    Mark(Subsystem::Logic, false);
}

// The preferences store is flushed whenever the application may be about to die.
void World::SendApplicationFocus(bool focused) {
    // Unlike the update passes, this reaches behaviours whose Start has not run yet. Saving comes
    // after the callbacks, so preferences they write are included.
    Get().ForEachActiveBehaviour([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
    if (!focused) Prefs::Save();
}
void World::SendApplicationPause(bool paused) {
    Get().ForEachActiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
    if (paused) Prefs::Save();
}
void World::SendApplicationQuit() {
    Get().ForEachActiveBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    Prefs::Save();
}
void World::SendGUI() {
    Get().ForEachActiveBehaviour([](Behaviour* b) { b->OnGUI(); });
}
void World::SendPostRender() {
    Get().ForEachActiveBehaviour([](Behaviour* b) { b->OnPostRender(); });
}

}  // namespace engine
