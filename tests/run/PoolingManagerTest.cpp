/*
 * Checks how the pool hands out, takes back and forgets instances, and two users of it: power-ups
 * and clouds. Create returns a free instance of the template or makes a new one, and Recycle
 * switches an instance off so that a later Create can return it. The pool belongs to the
 * PoolingManager component, which the static calls reach, so SetUp has to add it before a test
 * asks for an instance.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "run/Clouds.h"
#include "run/PoolingManager.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class PoolingManagerTest : public testing::Test {
protected:
    void SetUp() override {
        SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        prefab = SceneObject::CreateTemplate("Crate");
        other = SceneObject::CreateTemplate("Barrel");
    }
    SceneObject* prefab = nullptr;
    SceneObject* other = nullptr;
};

TEST_F(PoolingManagerTest, TwoRequestsInUseGiveTwoInstancesUnderTheManager) {
    auto a = PoolingManager::Create(prefab, Vector3(1, 2, 3));
    auto b = PoolingManager::Create(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->gameObject(), b->gameObject());
    EXPECT_EQ(a->gameObject()->transform()->parent(), PoolingManager::Instance()->transform());
    EXPECT_EQ(a->prefab(), prefab);
    EXPECT_TRUE(a->activeInScene());
    EXPECT_FLOAT_EQ(a->transform()->position().z, 3.0f);
}

// The instances go back in the order c, a, yet a is returned first: the search follows the order
// of making, not of giving back.
TEST_F(PoolingManagerTest, GivenBackInstancesAreReusedEarliestMadeFirst) {
    auto a = PoolingManager::Create(prefab);
    auto b = PoolingManager::Create(prefab);
    auto c = PoolingManager::Create(prefab);
    PoolingManager::Recycle(c);
    PoolingManager::Recycle(a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->activeInScene());
    auto again = PoolingManager::Create(prefab, Vector3(0, 0, 50), engine::math::Euler(0, 90, 0));
    EXPECT_EQ(again, a) << "the first free one, not the last given back";
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(again->transform()->position().z, 50.0f);
    EXPECT_NEAR(again->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // The size counts instances in use as well as free ones: a is out again while b was never
    // returned.
    EXPECT_EQ(PoolingManager::PoolSize(prefab), 3u);
    PoolingManager::Recycle(again);
    PoolingManager::Recycle(again);  // already free: stays free, nothing else changes
    EXPECT_EQ(PoolingManager::Create(prefab), a);
}

TEST_F(PoolingManagerTest, ObjectsNoPoolMadeAreDestroyedAndNukeForgetsEverything) {
    engine::Ref<SceneObject> loose(SceneObject::Create("loose"));
    PoolingManager::Recycle(loose.get());
    PoolingManager::Recycle(static_cast<SceneObject*>(nullptr));
    PoolingManager::Recycle(std::shared_ptr<QVManagedGameObject>());
    // Destruction is only looked for after a frame has passed, when the Ref no longer points to a
    // live object.
    test::StepFrames(1);
    EXPECT_FALSE(loose);

    auto a = PoolingManager::Create(prefab);
    engine::Ref<SceneObject> made(a->gameObject());
    PoolingManager::_NUKE();
    test::StepFrames(1);
    EXPECT_FALSE(made);
    auto fresh = PoolingManager::Create(prefab);
    // The test still holds the old a, so its address cannot be reused and the comparison really
    // tells the two apart.
    EXPECT_NE(fresh, a);
    EXPECT_EQ(PoolingManager::PoolSize(prefab), 1u);
}

TEST_F(PoolingManagerTest, MissingTemplatesAndEmptyListsPlaceNothing) {
    engine::LogCapture log;
    EXPECT_EQ(PoolingManager::Create(nullptr), nullptr);
    EXPECT_EQ(PoolingManager::CreateRandom({}), nullptr);
    EXPECT_EQ(PoolingManager::TotalPooled(), 0u);
    // Either severity counts, as long as both failed requests leave a message.
    EXPECT_GE(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 2);
}

TEST_F(PoolingManagerTest, CreateRandomCanPickEveryTemplate) {
    // 0 and 1 are the two ends of a list of two, so the last entry must be reachable.
    engine::Random::ScriptInts({0, 1});
    auto first = PoolingManager::CreateRandom({prefab, other});
    auto last = PoolingManager::CreateRandom({prefab, other});
    EXPECT_EQ(first->prefab(), prefab);
    EXPECT_EQ(last->prefab(), other);
    EXPECT_EQ(PoolingManager::CreateRandom({other})->prefab(), other);
}

// The model may already belong to someone else when a power-up is released again. Clearing mesh on
// the first release is what keeps the second from switching off the new owner's object.
TEST_F(PoolingManagerTest, PowerUpReleasedTwiceGivesItsModelBackOnce) {
    auto mesh = PoolingManager::Create(prefab);
    PowerUpObject p(mesh, PowerUpType::Magnet);
    p.Release();
    EXPECT_EQ(p.mesh, nullptr);
    auto reused = PoolingManager::Create(prefab);
    EXPECT_EQ(reused, mesh);
    p.Release();
    EXPECT_TRUE(reused->activeInScene()) << "the second release must not free the reused model";
}

// The column is slot % 3 and the row slot / 3, spaced 17.5 apart, with column 1 and row 1 at the
// cell's centre. Slot 5 is column 2, row 1, which gives (17.5, 0).
TEST_F(PoolingManagerTest, CloudSlotsSpreadOverThreeColumnsAndTwoRows) {
    auto* clouds = SceneObject::Create("Clouds")->AddComponent<Clouds>();
    clouds->CloudObjects.emplace_back(SceneObject::CreateTemplate("Cloud"));
    const Vector3 cell(0, 0, 100);
    struct Slot {
        int slot;
        float x, z;
    };
    for (Slot s : {Slot{0, -17.5f, -17.5f}, Slot{5, 17.5f, 0.0f}, Slot{4, 0.0f, 0.0f}}) {
        // Extreme jitters: both ends of the ranges are possible.
        engine::Random::ScriptFloats({1.0f, 0.0f, 1.0f});
        auto c = clouds->SpawnCloud(cell, engine::math::Identity(), s.slot);
        ASSERT_TRUE(c);
        Vector3 off = c->transform()->position() - cell;
        EXPECT_NEAR(off.x, s.x + 2.5f, 1e-4f) << s.slot;
        EXPECT_NEAR(off.z, s.z - 2.5f, 1e-4f) << s.slot;
        EXPECT_NEAR(off.y, 29.0f, 1e-4f) << s.slot;
    }
}

}  // namespace
