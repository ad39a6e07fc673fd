/*
 * Checks a handle around a scene object: it gives out the object and its transform, passes the
 * name through, and keeps an in-use flag of its own. Once the object is destroyed, the handle must
 * answer with null or empty values.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "foundation/scene/QVManagedGameObject.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;

namespace {

TEST(QVManagedGameObjectTest, CachesTheObjectAndPassesTheNameThrough) {
    SceneObject* templateObject = SceneObject::CreateTemplate("Coin");
    SceneObject* obj = SceneObject::Create("Coin(Clone)");
    QVManagedGameObject handle(obj);
    EXPECT_EQ(handle.gameObject(), obj);
    EXPECT_EQ(handle.transform(), obj->transform());
    EXPECT_EQ(handle.prefab(), nullptr);
    EXPECT_FALSE(handle.activeInScene());

    handle.setPrefab(templateObject);
    EXPECT_EQ(handle.prefab(), templateObject);
    handle.setName("Coin 7");
    EXPECT_EQ(obj->name(), "Coin 7");
    EXPECT_EQ(handle.name(), "Coin 7");

    obj->SetActive(false);
    handle.setActiveInScene(true);
    EXPECT_FALSE(obj->activeSelf()) << "the in-use flag leaves the object's own state alone";
    obj->SetActive(true);
    handle.setActiveInScene(false);
    EXPECT_TRUE(obj->activeSelf());
}

TEST(QVManagedGameObjectTest, ADestroyedObjectReadsAsNone) {
    SceneObject* obj = SceneObject::Create("Truck");
    QVManagedGameObject handle(obj);
    handle.setActiveInScene(true);
    engine::World::Destroy(obj);
    // Destruction is given one frame to complete before the handle is asked again.
    test::StepFrames(1);
    EXPECT_EQ(handle.gameObject(), nullptr);
    EXPECT_EQ(handle.transform(), nullptr);
    EXPECT_EQ(handle.name(), "");
    handle.setName("ignored");
    // The flag lives in the handle, not in the object, so it survives the destruction.
    EXPECT_TRUE(handle.activeInScene());
}

}  // namespace
