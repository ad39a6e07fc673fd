/*
 * Follows pedestrians through placement, walking, being smashed and being reused. AddChav puts one
 * on a cell, taking it from InactiveChavs if one is free; OnUpdate and DestroyAll move them from
 * Chavs back to that list. Shadows come from PoolingManager and can pass from one pedestrian to
 * another, so the tests also follow who holds them. Random results are queued ahead of the call
 * that draws them, so a change in the number or order of draws upsets the scripted tests.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/pedestrians/ChavManager.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Sets up the pool component, a manager with two figure templates, and the shadow template, which
// is kept because the pool is asked for its size by template.
class ChavTest : public testing::Test {
protected:
    void SetUp() override {
        SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        manager = SceneObject::Create("Chavs")->AddComponent<ChavManager>();
        for (const char* name : {"WalkerA", "WalkerB"}) {
            SceneObject* t = SceneObject::CreateTemplate(name);
            // Each figure has two renderers, so a test can notice when only a part of it is shown
            // again.
            SceneObject::Create("Body", t->transform())->AddComponent<engine::MeshRenderer>();
            SceneObject::Create("Head", t->transform())->AddComponent<engine::MeshRenderer>();
            manager->ChavPrefabs.emplace_back(t);
        }
        shadowTemplate = SceneObject::CreateTemplate("Shadow");
        manager->ShadowPrefab = engine::Ref<SceneObject>(shadowTemplate);
    }
    std::shared_ptr<stCell> Cell(enCellDir dir) {
        // The cell lies away from the origin, so a placement that left out the cell's position
        // would fail.
        return std::make_shared<stCell>(Vector3(100.0f, 0.0f, 200.0f), dir, enCellType::Run, nullptr);
    }
    // One disabled renderer is enough to make the result false, and a figure without renderers
    // counts as shown.
    static bool Shown(Chav* c) {
        for (auto* r : c->sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (!r->enabled()) return false;
        return true;
    }

    ChavManager* manager = nullptr;
    SceneObject* shadowTemplate = nullptr;
};

TEST_F(ChavTest, PlacedBySlotAndSideStepFacingAlongTheCell) {
    struct Case {
        enCellDir dir;
        int slot, side;
        Vector3 offset;
        float yaw;
    };
    // Along the cell the offset is -19.995 + 7.998 * slot, so slot 4 gives 11.997; across it is
    // 0.27 * side. North and South run along z, East and West along x. The None row stays at the
    // centre and expects the 180 degrees left by the South row, so these two must keep their
    // order.
    const Case cases[] = {
        {enCellDir::North, 0, -1, {-0.27f, 0, -19.995f}, 0.0f},
        {enCellDir::North, 4, 0, {0, 0, 11.997f}, 0.0f},
        {enCellDir::East, 0, -1, {-19.995f, 0, -0.27f}, 90.0f},
        {enCellDir::East, 2, 1, {-3.999f, 0, 0.27f}, 90.0f},
        {enCellDir::West, 3, 1, {3.999f, 0, 0.27f}, 270.0f},
        {enCellDir::South, 1, 0, {0, 0, -11.997f}, 180.0f},
        {enCellDir::None, 2, 1, {0, 0, 0}, 180.0f},  // keeps the turn it had
    };
    // Making the first pedestrian takes a further random draw, so it is done before any result is
    // scripted.
    manager->AddChav(*Cell(enCellDir::North));
    manager->DestroyAll();  // from here on the one pedestrian is reused: the only draw is the side step
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir) * 10 + c.slot);
        auto cell = Cell(c.dir);
        engine::Random::ScriptInts({c.side});
        Chav* chav = manager->AddChav(*cell, c.slot);
        ASSERT_NE(chav, nullptr);
        EXPECT_NEAR(glm::distance(chav->Position(), cell->CellPosition + c.offset), 0.0f, 1e-3f);
        EXPECT_EQ(chav->transform()->position(), chav->Position());
        EXPECT_NEAR(chav->transform()->eulerAngles().y, c.yaw, 1e-3f);
        EXPECT_TRUE(chav->ChavActive);
        EXPECT_EQ(chav->Direction, c.dir);
        ASSERT_NE(chav->ShadowObject(), nullptr);
        // The shadow waits far away until SetShadowAtChavPosition brings it under the figure.
        EXPECT_EQ(chav->ShadowObject()->transform()->position(), Vector3(-10000.0f));
        manager->DestroyAll();
    }
    // Eight adds were made: the first made a new pedestrian and is the 1 below, and the seven
    // cases reused it.
    EXPECT_EQ(TempData::ChavsSpawned, 7);
    EXPECT_EQ(TempData::ChavsAboutToSpawn, 1);
}

TEST_F(ChavTest, ReusesAFreePedestrianBeforeMakingOne) {
    auto cell = Cell(enCellDir::North);
    Chav* first = manager->AddChav(*cell);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TempData::ChavsAboutToSpawn, 1);
    EXPECT_EQ(first->sceneObject()->transform()->parent(), manager->transform());
    // The index stays below the number of templates, which is two.
    EXPECT_LT(first->index, 2);
    manager->DestroyAll();
    EXPECT_FALSE(Shown(first));
    EXPECT_EQ(manager->InactiveChavs.size(), 1u);

    Chav* again = manager->AddChav(*cell);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(Shown(again)) << "every part of the figure shows again";
    EXPECT_TRUE(manager->InactiveChavs.empty());
    // The only pedestrian is in use again, so this add has to make another.
    Chav* second = manager->AddChav(*cell);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager->Chavs.size(), 2u);
}

TEST_F(ChavTest, SmashedFliesAheadShrinksAwayAndGivesItsShadowBackOnce) {
    auto cell = Cell(enCellDir::North);
    TempData::PlayerRunSpeed = 1.0f;
    engine::Random::ScriptInts({0, 0});
    engine::Random::ScriptFloats({1.0f});  // the largest sideways drift, 0.5
    Chav* chav = manager->AddChav(*cell, 2);
    Vector3 start = chav->Position();
    chav->SetShadowAtChavPosition();
    EXPECT_EQ(chav->ShadowObject()->transform()->position(), Vector3(start.x, 0.001f, start.z));

    const float dt = 0.01f;
    float peak = 0.0f;
    int step = 0;
    // The limit of 200 ends the loop even if the figure never comes down. The break skips the
    // increment, so step + 1 updates have run by then, which is why the distances below use step +
    // 1.
    for (; step < 200; ++step) {
        chav->UpdateSmashedPosition(dt);
        peak = std::max(peak, chav->Position().y);
        if (chav->Position().y < start.y) break;
    }
    EXPECT_NEAR(step * dt, 2.0f, 0.02f) << "back at its height after about 2 s";
    EXPECT_NEAR(peak, 1.0f, 0.02f);
    // The run speed is 1, so the figure covers 8 units a second, about 16 over the flight.
    EXPECT_NEAR(chav->Position().z - start.z, (1.0f + 7.0f) * (step + 1) * dt, 1e-2f)
        << "forward at run speed + 7";
    EXPECT_NEAR(chav->Position().x - start.x, 0.5f * (step + 1) * dt, 1e-3f);

    // Kept aside because the pedestrian gives up its own hold on the shadow once it has shrunk.
    auto shadow = chav->ShadowObject();
    // A power of two, so the repeated subtraction is exact: 28 steps leave 1 - 28/32 = 0.125. The
    // next step leaves 0.09375, and that retires the pedestrian.
    const float shrink = 1.0f / 32.0f;
    for (int i = 0; i < 28; ++i) {
        chav->UpdateSmashedSize(shrink);
        chav->SetInactiveAfterSmash();
    }
    EXPECT_TRUE(chav->ChavActive) << "scale 0.125 is still in play";
    EXPECT_FLOAT_EQ(chav->transform()->localScale().y, 0.125f);
    chav->UpdateSmashedSize(shrink);
    chav->SetInactiveAfterSmash();
    EXPECT_FALSE(chav->ChavActive);
    EXPECT_FALSE(shadow->gameObject()->activeSelf());
    EXPECT_EQ(chav->ShadowObject(), nullptr);

    // The shadow now serves another pedestrian; the first one's later upkeep must not take it away.
    Chav* other = manager->AddChav(*cell, 0);
    // The checks that follow mean something only if the same shadow was handed out again.
    ASSERT_EQ(other->ShadowObject(), shadow);
    // These bring the total to 33 steps of 1/32, one more than the full size, so the scale has to
    // stop at zero and not go negative.
    for (int i = 0; i < 4; ++i) {
        chav->UpdateSmashedSize(shrink);
        chav->SetInactiveAfterSmash();
    }
    EXPECT_NEAR(chav->SmashScale(), 0.0f, 1e-6f) << "gone within a second";
    EXPECT_TRUE(shadow->gameObject()->activeSelf()) << "still under the other pedestrian";
    manager->DestroyAll();  // the smashed one has no shadow left to give back
    EXPECT_FALSE(shadow->activeInScene());
    // Two pedestrians have held the shadow, yet the pool has it once.
    EXPECT_EQ(PoolingManager::PoolSize(shadowTemplate), 1u);
    Chav* third = manager->AddChav(*cell, 0);
    EXPECT_EQ(third->ShadowObject(), shadow);
    EXPECT_TRUE(shadow->gameObject()->activeSelf());
}

TEST_F(ChavTest, WalksAgainstTheCellDirection) {
    struct Case {
        enCellDir dir;
        Vector3 step;
    };
    // Half a second moves the figure half a unit, towards smaller z on a North cell. EastWest
    // gives no single direction, so it stays in place.
    const Case cases[] = {
        {enCellDir::North, {0, 0, -0.5f}}, {enCellDir::East, {-0.5f, 0, 0}}, {enCellDir::West, {0.5f, 0, 0}},
        {enCellDir::South, {0, 0, 0.5f}},  {enCellDir::EastWest, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        Chav* chav = manager->AddChav(*Cell(c.dir), 1);
        Vector3 before = chav->Position();
        chav->UpdateWalkingPosition(0.5f);
        EXPECT_NEAR(glm::distance(chav->Position() - before, c.step), 0.0f, 1e-5f);
        manager->DestroyAll();
    }
}

TEST_F(ChavTest, UpkeepRetiresOutOfPlayPedestriansOnePositionAtATime) {
    auto cell = Cell(enCellDir::North);
    Chav* a = manager->AddChav(*cell, 0);
    Chav* b = manager->AddChav(*cell, 1);
    Chav* c = manager->AddChav(*cell, 2);
    a->ChavActive = false;
    b->ChavActive = false;
    // Taking a out of the list shifts b to position 0, which this pass has already dealt with. The
    // list goes from a, b, c to b, c and, after the second pass, to c alone.
    manager->OnUpdate();
    ASSERT_EQ(manager->Chavs.size(), 2u);
    EXPECT_EQ(manager->Chavs[0].get(), b) << "b moved into a's place and waits for the next pass";
    EXPECT_EQ(manager->InactiveChavs.size(), 1u);
    EXPECT_FALSE(Shown(a));
    manager->OnUpdate();
    ASSERT_EQ(manager->Chavs.size(), 1u);
    EXPECT_EQ(manager->Chavs[0].get(), c);
    EXPECT_EQ(manager->InactiveChavs[1].get(), b);
}

// Without templates the add returns null and logs, and the counter must not move for a pedestrian
// that was never made.
TEST_F(ChavTest, NoTemplatesLogsAndAddsNothing) {
    manager->ChavPrefabs.clear();
    engine::LogCapture log;
    EXPECT_EQ(manager->AddChav(*Cell(enCellDir::North)), nullptr);
    EXPECT_TRUE(log.Contains("ChavManager: no pedestrian templates"));
    EXPECT_TRUE(manager->Chavs.empty());
    EXPECT_EQ(TempData::ChavsAboutToSpawn, 0);
}

TEST_F(ChavTest, PlaysItsRunClipWhenItHasOne) {
    // The template is changed before the first pedestrian is made from it, so the copy carries the
    // clip.
    SceneObject* t = manager->ChavPrefabs[0].get();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "run";
    clip->length = 1.0f;
    auto* anim = t->AddComponent<engine::Animation>();
    // Automatic playing is off, so a running clip can only have been started by the pedestrian
    // code.
    anim->playAutomatically = false;
    anim->AddClip(clip);
    // Leaves one template, so the random pick cannot land on the one without the clip.
    manager->ChavPrefabs.resize(1);
    engine::LogCapture log;
    Chav* chav = manager->AddChav(*Cell(enCellDir::North), 0);
    EXPECT_TRUE(chav->sceneObject()->GetComponent<engine::Animation>()->IsPlaying("run"));
    manager->ChavPrefabs = {engine::Ref<SceneObject>(SceneObject::CreateTemplate("NoClips"))};
    // With no free pedestrian to reuse, the next add has to build one from the new template.
    manager->InactiveChavs.clear();
    EXPECT_NE(manager->AddChav(*Cell(enCellDir::North), 0), nullptr);
    // Covers both adds: a figure without an animation is accepted with no warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0);
}

}  // namespace
