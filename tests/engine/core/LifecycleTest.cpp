/*
 * Records the callbacks that objects and behaviours receive while scenes are built, stepped and
 * torn down, and compares their order. Recorder appends to one shared list, g_calls, which the
 * fixture empties before each test and some tests empty again midway to look at a single step.
 * Work that the engine puts off, such as Start, Destroy and LoadScene, shows only after
 * World::Step, so many tests check once before the step and once after it. Others cover finding,
 * copying and placing objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using test::StepFrames;

namespace {

// One list for all recorders, so that the order between different objects shows as well. Entries
// read id.Callback, as in "a.Awake".
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    std::string id;
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Looks for a Recorder on another object in Awake: it must already exist when the scene is built.
class Finder : public Behaviour {
public:
    // Set once, in Awake, so it tells what existed at that moment and not later.
    bool foundInAwake = false;
    void Awake() override { foundInAwake = FindObjectOfType<Recorder>() != nullptr; }
};

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, BuiltSceneWakesEverythingBeforeAnyStartAndStartsBeforeUpdate) {
    Finder* finder = nullptr;
    World::RegisterScene("s", [&](Scene&) {
        // Created before either Recorder on purpose. If Awake ran inside AddComponent, the search
        // would find nothing; it succeeds only because waking waits until the builder has
        // returned.
        finder = SceneObject::Create("f")->AddComponent<Finder>();
        SceneObject::Create("a")->AddComponent<Recorder>("a");
        SceneObject::Create("b")->AddComponent<Recorder>("b");
    });
    World::LoadSceneImmediate("s");
    EXPECT_TRUE(finder->foundInAwake);
    // Waking goes object by object, with OnEnable straight after that object's Awake. No Start
    // appears yet, since that waits for the first step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_calls.clear();
    World::Step(0.016f);
    // Within a step it goes phase by phase instead: both Starts, then both Updates, then both
    // LateUpdates.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto* o = SceneObject::Create("o");
    o->SetActive(false);
    o->AddComponent<Recorder>("r");
    EXPECT_TRUE(g_calls.empty());
    // Even a whole frame must not wake a component whose object is inactive.
    World::Step(0.016f);
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    o->SetActive(false);
    o->SetActive(true);
    // The second activation repeats OnEnable but not Awake, which runs once in a component's life.
    EXPECT_EQ(g_calls.back(), "r.OnEnable");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Awake"), 1);
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsParent) {
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", parent->transform());
    child->AddComponent<Recorder>("c");
    parent->SetActive(false);
    // The child's own flag stays true. Only the combined state turns false, and that is what sends
    // OnDisable, so the child comes back by itself with its parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls.back(), "c.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButNeitherStartsNorUpdates) {
    auto* o = SceneObject::Create("o");
    World::Get();
    auto* r = o->AddComponent<Recorder>("r");
    // Outside a scene build AddComponent has already run Awake and OnEnable. Disabling before the
    // first step therefore adds OnDisable and holds Start back.
    r->setEnabled(false);
    World::Step(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r->setEnabled(true);
    World::Step(0.016f);
    EXPECT_EQ(g_calls.back(), "r.LateUpdate");
    // The held-back Start is not lost: it comes in the first step after enabling.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Start"), g_calls.end());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadNone) {
    auto* o = SceneObject::Create("o");
    auto* child = SceneObject::Create("child", o->transform());
    auto* r = child->AddComponent<Recorder>("r");
    // Handles rather than raw pointers, because they can still be asked after the object is gone;
    // a plain pointer would dangle.
    Ref<SceneObject> ref(o);
    Ref<Recorder> rr(r);
    World::Step(0.016f);
    g_calls.clear();
    Destroy(o);
    EXPECT_TRUE(ref);  // still readable until the end of the frame
    EXPECT_EQ(World::Find("o"), nullptr) << "a pending object is no longer found";
    World::Step(0.016f);
    EXPECT_FALSE(ref);
    // Destroying the parent also ends the child and the child's component, so this handle empties
    // too and no live object is counted below.
    EXPECT_FALSE(rr);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
    EXPECT_EQ(World::LiveObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateActsAtOnce) {
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("r");
    Ref<SceneObject> ref(o);
    DestroyImmediate(o);
    // No step in between: the handle is empty and OnDestroy has run by the time the call returns.
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>("r");
    Ref<Recorder> rr(r);
    Destroy(r);
    World::Step(0.016f);
    EXPECT_FALSE(rr);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(o));
}

TEST_F(LifecycleTest, FindVisitsSceneThenRootThenDepthFirstWithOrWithoutInactive) {
    auto* a = SceneObject::Create("a");
    auto* a1 = SceneObject::Create("a1", a->transform());
    auto* b = SceneObject::Create("b");
    auto* p = SceneObject::Create("p");
    // Moves p out of the scene, which is why searches list it after the scene's own objects.
    DontDestroyOnLoad(p);
    a->AddComponent<Recorder>("a");
    a1->AddComponent<Recorder>("a1");
    b->AddComponent<Recorder>("b");
    p->AddComponent<Recorder>("p");
    a1->SetActive(false);
    auto ids = [](const std::vector<Recorder*>& v) {
        std::vector<std::string> out;
        for (auto* r : v) out.push_back(r->id);
        return out;
    };
    EXPECT_EQ(ids(FindObjectsOfType<Recorder>()), (std::vector<std::string>{"a", "b", "p"}));
    // Passing true adds the inactive a1, placed directly after its parent a and before the next
    // root b.
    EXPECT_EQ(ids(FindObjectsOfType<Recorder>(true)), (std::vector<std::string>{"a", "a1", "b", "p"}));
    // Lookup by name skips inactive objects. Once a1 is active again, a path from the root finds
    // it.
    EXPECT_EQ(World::Find("a1"), nullptr);
    EXPECT_EQ(World::Find("a"), a);
    a1->SetActive(true);
    EXPECT_EQ(World::Find("a/a1"), a1);
}

// A template with an internal reference: the copy must point at its own child.
class Linker : public Cloneable<Linker, Behaviour> {
public:
    // Points inside the template in the test below, so a copy must end up with its own
    // counterpart.
    Ref<SceneObject> target;
    // Points at an object that is not copied, so it must stay the same in the copy.
    Ref<SceneObject> outside;
    // Each Ref that may point into the copied tree has to be passed to Apply here, or the copy
    // would go on pointing at the template's object.
    void RemapReferences(const RefRemap& m) override {
        m.Apply(target);
        m.Apply(outside);
    }
};

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInternalReferences) {
    auto* tmpl = SceneObject::CreateTemplate("T");
    auto* inner = SceneObject::Create("inner", tmpl->transform());
    auto* world = SceneObject::Create("world");
    auto* link = tmpl->AddComponent<Linker>();
    link->target = Ref<SceneObject>(inner);
    link->outside = Ref<SceneObject>(world);
    tmpl->transform()->setLocalPosition({1, 2, 3});
    EXPECT_TRUE(FindObjectsOfType<Linker>(true).empty()) << "templates are never found";

    // The given position replaces the template's (1, 2, 3) rather than adding to it, so x reads 5
    // below and not 6.
    Ref<SceneObject> copy = Instantiate(tmpl, Vector3(5, 0, 0), math::Identity());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "T(Clone)");
    auto* copiedLink = copy->GetComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    // Compared with the child found inside the copy, since the template's inner has the same name
    // and a check by name would not tell them apart.
    EXPECT_EQ(copiedLink->target.get(), copy->transform()->Find("inner")->sceneObject());
    EXPECT_EQ(copiedLink->outside.get(), world);
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 5.0f);
    EXPECT_EQ(link->target.get(), inner) << "the template is unchanged";
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
    // Filled in by the builder, which captures them by reference, and read after the second load
    // may have destroyed what they point to.
    Ref<SceneObject> keep, lose;
    World::RegisterScene("one", [&](Scene&) {
        keep = Ref<SceneObject>(SceneObject::Create("keep"));
        DontDestroyOnLoad(keep.get());
        lose = Ref<SceneObject>(SceneObject::Create("lose"));
    });
    World::RegisterScene("two", [](Scene&) { SceneObject::Create("new"); });
    World::LoadSceneImmediate("one");
    // Unlike LoadSceneImmediate this only asks for the load. The old scene stays whole until the
    // step below ends.
    World::LoadScene("two");
    EXPECT_TRUE(lose) << "loading happens at the end of the frame";
    World::Step(0.016f);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(lose);
    EXPECT_EQ(World::ActiveScene().name(), "two");
    EXPECT_NE(World::Find("new"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivationAndReportsProgress) {
    World::RegisterScene("next", [](Scene&) { SceneObject::Create("n"); });
    auto op = World::LoadSceneAsync("next");
    op->allowSceneActivation = false;
    StepFrames(5);
    // Progress stops at 0.9 for as long as activation is held back, however many frames pass. The
    // last part is the activation itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    World::Step(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(World::ActiveScene().name(), "next");
}

TEST_F(LifecycleTest, TransformWorldValuesFollowTheParentChain) {
    auto* p = SceneObject::Create("p");
    auto* c = SceneObject::Create("c", p->transform());
    p->transform()->setPosition({10, 0, 0});
    p->transform()->setRotation(math::Euler(0, 90, 0));
    c->transform()->setLocalPosition({0, 0, 1});
    // The parent's quarter turn about y carries the local (0, 0, 1) to (1, 0, 0). Added to the
    // parent's (10, 0, 0) this gives (11, 0, 0).
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 11.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    // With true the world pose is kept, so the child takes over the parent's 90 degrees and offset
    // as its own.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(c->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
