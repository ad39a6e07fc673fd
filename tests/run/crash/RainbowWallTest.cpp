/*
 * Plays the rainbow wall once on a hand-built cell and checks it at set moments of game time. Once
 * started, the wall leaves its cell model and swings its arc through a half turn; on the way it
 * removes the pickups beyond it a single time, and at the end it hides itself. The steps of 0.1 s
 * add up from StartRainbow, so changing one count shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "run/RainbowWall.h"
#include "tests/run/RunTestScene.h"

using engine::Vector3;

namespace {

class RainbowWallTest : public runtest::RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        pickup = engine::SceneObject::CreateTemplate("Pickup");
        cell = std::make_shared<stCell>(Vector3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr);
        // The cell joins the track's list, as the wall is handed no cell of its own.
        pellow->m_cells.push_back(cell);
        auto* holder = engine::SceneObject::Create("CellModel");
        holder->transform()->setPosition(Vector3(0, 0, 40));
        auto* obj = engine::SceneObject::Create("Rainbow");
        obj->transform()->SetParent(holder->transform(), false);
        // Under the holder at z 40 this puts the wall at 40 + 59.985 = 99.985, the wallZ of the
        // test.
        obj->transform()->setLocalPosition(Vector3(0, 0, 59.985f));
        arc = engine::SceneObject::Create("Arc");
        arc->transform()->SetParent(obj->transform(), false);
        wall = obj->AddComponent<RainbowWall>();
        wall->rainbow = engine::Ref<engine::SceneObject>(arc);
        particles = obj->AddComponent<engine::ParticleSystem>();
        wall->particles = engine::Ref<engine::ParticleSystem>(particles);
        this->holder = holder;
    }
    std::shared_ptr<PowerUpObject> Put(float z) {
        auto p = std::make_shared<PowerUpObject>(PoolingManager::Create(pickup, Vector3(0, 1, z)),
                                                 PowerUpType::Magnet);
        cell->PowerUps.push_back(p);
        return p;
    }
    float ArcAngle() const { return arc->transform()->localEulerAngles().z; }

    engine::SceneObject* pickup = nullptr;
    engine::SceneObject* arc = nullptr;
    engine::SceneObject* holder = nullptr;
    RainbowWall* wall = nullptr;
    engine::ParticleSystem* particles = nullptr;
    std::shared_ptr<stCell> cell;
};

TEST_F(RainbowWallTest, SweepsClearsOnceThenHides) {
    const float wallZ = 99.985f;
    auto before = Put(wallZ - 1.0f);
    // The scene object is held because the pickup drops out of the cell's list when it is cleared.
    engine::SceneObject* beyond = Put(wallZ + 1.0f)->mesh->gameObject();
    engine::LogCapture log;
    wall->StartRainbow();
    EXPECT_TRUE(particles->isPlaying());

    test::StepFrames(1, 0.1f);
    EXPECT_EQ(wall->transform()->parent(), nullptr) << "left where it was put";
    EXPECT_NEAR(wall->transform()->position().z, wallZ, 1e-3f);

    // The game clock standing still holds everything.
    engine::Time::setTimeScale(0.0f);
    // These are 6 s of steps, longer than the whole effect, so a timer running on real time would
    // have finished by now.
    test::StepFrames(60, 0.1f);
    engine::Time::setTimeScale(1.0f);
    test::StepFrames(2, 0.1f);  // 0.3 s of game time
    EXPECT_EQ(cell->PowerUps.size(), 2u);
    EXPECT_TRUE(particles->isPlaying());

    test::StepFrames(3, 0.1f);  // 0.6 s
    EXPECT_FALSE(particles->isPlaying());
    ASSERT_EQ(cell->PowerUps.size(), 1u);
    EXPECT_EQ(cell->PowerUps[0], before);
    EXPECT_FALSE(beyond->activeSelf());

    // Put there after the clearing: it stays.
    Put(wallZ + 2.0f);
    test::StepFrames(12, 0.1f);  // 1.8 s: the sweep has ended a half turn on
    const Vector3 up = arc->transform()->localRotation() * engine::math::Up();
    // 270 + 180 = 450 degrees is the same turn as 90. Comparing up vectors avoids that wrap, and a
    // dot product above cos 13 means less than 13 degrees apart.
    const Vector3 swept = engine::math::Euler(0.0f, 180.0f, 270.0f + 180.0f) * engine::math::Up();
    EXPECT_GT(engine::math::Dot(up, swept), std::cos(13.0f * engine::math::kDeg2Rad));
    test::StepFrames(10, 0.1f);  // 2.8 s
    EXPECT_TRUE(wall->sceneObject()->activeSelf());
    // The pickup before the wall and the late one are both still there, so the clearing did not
    // run again.
    EXPECT_EQ(cell->PowerUps.size(), 2u);
    EXPECT_FALSE(log.Contains("removing rainbow "));
    // 3.2 s in all, so the wall hides between 2.8 and 3.2 s.
    test::StepFrames(4, 0.1f);
    EXPECT_FALSE(wall->sceneObject()->activeSelf());
    EXPECT_TRUE(log.Contains("removing rainbow "));
}

}  // namespace
