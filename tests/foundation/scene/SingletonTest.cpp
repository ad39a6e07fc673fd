/*
 * Tests how a Singleton subclass finds, creates, registers and drops its instance, using a small
 * local subclass. Instance() is called with no candidate, during scene building, with duplicate or
 * inactive candidates, and after quitting. The set-up counter, the object's name and the "Created
 * Singleton" log lines tell whether set-up ran, and how often. Registration and set-up are
 * separate steps: an inactive object can be registered long before it is set up.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/scene/Singleton.h"
#include "tests/support/TestSupport.h"

using engine::LogCapture;
using engine::SceneObject;
using engine::World;

namespace QVUtils {
namespace {
// Stands for a subclass living in a namespace: its object is named without it.
// Internal to this file, so it never meets the real QVUtils::WebRequest.
class WebRequest : public Singleton<WebRequest> {
public:
    // Counts set-ups over all instances, so it shows both a repeated set-up and one run on a
    // duplicate.
    static inline int constructed = 0;
    bool wasCreated() const { return created; }
    bool wasDestroyed() const { return destroyed; }

protected:
    void Constructor() override { ++constructed; }
};
}  // namespace
}  // namespace QVUtils

using QVUtils::WebRequest;

// The singleton's state and the counter are static and would leak from one test into the next; the
// quitting test, for one, ends with Quitting() still true.
TEST_RESET_HOOK(ResetSingletons) {
    WebRequest::ResetForTests();
    WebRequest::constructed = 0;
}

namespace {

// Counts by prefix because Contains would pass just as well if the line had been logged twice.
int CreatedLines(const LogCapture& capture) {
    int n = 0;
    for (const auto& line : capture.lines())
        if (line.message.rfind("Created Singleton: ", 0) == 0) ++n;
    return n;
}

TEST(SingletonTest, WithNoCandidateInstanceCreatesANamedObjectOnce) {
    LogCapture capture;
    EXPECT_FALSE(WebRequest::InstanceExists());
    WebRequest* first = WebRequest::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(WebRequest::InstanceExists());
    EXPECT_EQ(first->sceneObject()->name(), "WebRequest");
    EXPECT_EQ(WebRequest::Instance(), first);
    EXPECT_EQ(WebRequest::constructed, 1);
    EXPECT_TRUE(capture.Contains("Created Singleton: WebRequest", engine::LogType::Log));
    EXPECT_EQ(CreatedLines(capture), 1);

    first->Create();  // a second Create does nothing
    EXPECT_EQ(WebRequest::constructed, 1);
    EXPECT_EQ(CreatedLines(capture), 1);

    // Gone with its scene (the base does not keep it): the next use makes a new one.
    World::RegisterScene("main", [](engine::Scene&) {});
    World::LoadSceneImmediate("main");
    EXPECT_FALSE(WebRequest::InstanceExists());
    WebRequest* second = WebRequest::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WebRequest::constructed, 2);
}

TEST(SingletonTest, InstanceAskedWhileASceneIsBuiltIsRegisteredAtOnce) {
    WebRequest* during = nullptr;
    bool existed = false;
    World::RegisterScene("main", [&](engine::Scene&) {
        // Asks from inside the scene callback, before loading has finished. The new object must be
        // registered at once, or the second call below would create another.
        during = WebRequest::Instance();
        existed = WebRequest::InstanceExists();
        EXPECT_EQ(WebRequest::Instance(), during);
    });
    World::LoadSceneImmediate("main");
    EXPECT_TRUE(existed);
    EXPECT_EQ(WebRequest::Instance(), during);
    EXPECT_EQ(WebRequest::constructed, 1);
    EXPECT_EQ(World::FindObjectsOfType<WebRequest>(true).size(), 1u);
}

TEST(SingletonTest, ASecondPlacedCopyDestroysItsOwnObjectWithoutLogging) {
    WebRequest* placed[2] = {};
    World::RegisterScene("main", [&](engine::Scene&) {
        placed[0] = SceneObject::Create("Designer name")->AddComponent<WebRequest>();
        placed[1] = SceneObject::Create("Copy")->AddComponent<WebRequest>();
    });
    LogCapture capture;
    World::LoadSceneImmediate("main");
    // Taken while the copy can still be reached: it is marked destroyed by now, but its object
    // goes only with the next frame. The reference then tests false, where a raw pointer would
    // dangle.
    engine::Ref<SceneObject> copyObject(placed[1]->sceneObject());
    EXPECT_EQ(WebRequest::Instance(), placed[0]);
    // The kept object loses its designer name, since set-up renames it after the class.
    EXPECT_EQ(placed[0]->sceneObject()->name(), "WebRequest");
    EXPECT_EQ(WebRequest::constructed, 1);
    EXPECT_EQ(CreatedLines(capture), 1);
    // The copy went through creation and was then destroyed, but never ran Constructor(), so the
    // counter stays at 1.
    EXPECT_TRUE(placed[1]->wasCreated());
    EXPECT_TRUE(placed[1]->wasDestroyed());
    EXPECT_FALSE(placed[0]->wasDestroyed());
    test::StepFrames(1);
    EXPECT_FALSE(copyObject);
}

TEST(SingletonTest, AnInactiveCandidateIsRegisteredAndSetUpOnlyWhenActivated) {
    SceneObject* holder = SceneObject::Create("Placed");
    // Deactivated before the component is added, so that adding it does not start its set-up.
    holder->SetActive(false);
    WebRequest* placed = holder->AddComponent<WebRequest>();
    LogCapture capture;

    // The lookup finds and registers the inactive object instead of creating a second one. The
    // counter, name and log show that set-up has not happened.
    EXPECT_EQ(WebRequest::Instance(), placed);
    EXPECT_TRUE(WebRequest::InstanceExists());
    EXPECT_FALSE(placed->wasCreated());
    EXPECT_EQ(WebRequest::constructed, 0);
    EXPECT_EQ(holder->name(), "Placed");
    EXPECT_EQ(CreatedLines(capture), 0);

    // Activation runs the delayed set-up. The object is already the registered instance and must
    // recognise itself, not destroy itself as a duplicate.
    holder->SetActive(true);
    EXPECT_EQ(WebRequest::Instance(), placed);
    EXPECT_TRUE(placed->wasCreated());
    EXPECT_FALSE(placed->wasDestroyed());
    EXPECT_EQ(WebRequest::constructed, 1);
    EXPECT_EQ(holder->name(), "WebRequest");
}

TEST(SingletonTest, OfSeveralCandidatesTheFirstInSceneOrderIsKept) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* c = SceneObject::Create("C", parent->transform());
    // All three are inactive, so none sets itself up on being added and the choice is left to
    // Instance(). A comes first in scene order, so wa is kept and the objects of B and C are
    // destroyed.
    for (SceneObject* o : {a, b, c}) o->SetActive(false);
    WebRequest* wa = a->AddComponent<WebRequest>();
    b->AddComponent<WebRequest>();
    c->AddComponent<WebRequest>();
    engine::Ref<SceneObject> refA(a), refB(b), refC(c), refParent(parent);

    EXPECT_EQ(WebRequest::Instance(), wa);
    test::StepFrames(1);
    EXPECT_TRUE(refA);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refC);
    EXPECT_TRUE(refParent) << "only the candidates' own objects go";
}

TEST(SingletonTest, AfterQuittingInstanceFindsAndCreatesNothing) {
    // Created before the quit, because afterwards Instance() creates nothing.
    WebRequest* live = WebRequest::Instance();
    World::SendApplicationQuit();
    EXPECT_TRUE(WebRequest::Quitting());
    EXPECT_EQ(WebRequest::Instance(), live) << "the registered object is still returned";

    World::Destroy(live->sceneObject());
    test::StepFrames(1);
    // With the registered object gone, the call returns null where it would normally build a new
    // one.
    EXPECT_EQ(WebRequest::Instance(), nullptr);
    EXPECT_TRUE(World::FindObjectsOfType<WebRequest>(true).empty());
    EXPECT_TRUE(WebRequest::Quitting());
}

}  // namespace
