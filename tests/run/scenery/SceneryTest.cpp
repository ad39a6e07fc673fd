/*
 * Checks the moving and animated scenery of a run: cars crossing a cell, decorations sliding with
 * the runner, camera-facing planes, scrolling textures and two small marker components. The car
 * tests and the position table call the components directly, while the others step frames and let
 * the components update themselves. A cell supplies the centre and direction, a time from 0 to 1
 * picks the place along it, and the expected positions span 19.995 to either side of that centre.
 * TempData's static runner cell and timer must be set before the frame that is meant to read them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/BillboardPlane.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/scenery/CarSceneryObjectManager.h"
#include "run/scenery/GameSceneryObject.h"
#include "run/scenery/SceneryMarkers.h"
#include "run/scenery/ScrollTexture.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<stCell> Cell(enCellDir dir, Vector3 pos = Vector3(100.0f, 0.0f, 200.0f)) {
    return std::make_shared<stCell>(pos, dir, enCellType::Run, nullptr);
}

class CarsTest : public testing::Test {
protected:
    void SetUp() override {
        SceneObject::Create("Pools")->AddComponent<PoolingManager>();
        cars = SceneObject::Create("Cars")->AddComponent<CarSceneryObjectManager>();
        carTemplate = SceneObject::CreateTemplate("Car");
        cars->CarMeshPrefab = engine::Ref<SceneObject>(carTemplate);
        // The car tests call OnConstruct and OnUpdate by hand, so this step comes first to leave a
        // frame time of kFrame behind. Without it the advance of 0.005 that they expect would have
        // no known frame length.
        test::StepFrames(1, kFrame);
    }
    CarSceneryObjectManager* cars = nullptr;
    SceneObject* carTemplate = nullptr;
};

TEST_F(CarsTest, CarsAreSpreadEvenlyAcrossTheCellAndTurnedSideways) {
    struct Case {
        enCellDir dir;
        Vector3 across;  // the axis the cars move along
        float yaw;
    };
    const Case cases[] = {
        {enCellDir::North, {1, 0, 0}, 270.0f},
        {enCellDir::South, {1, 0, 0}, 270.0f},
        {enCellDir::East, {0, 0, 1}, 180.0f},
        {enCellDir::West, {0, 0, 1}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        auto cell = Cell(c.dir);
        cars->OnConstruct(3, cell);
        ASSERT_EQ(cars->Cars().size(), 3u);
        // With three cars the timers start at 0, 1/3 and 2/3, and each is already one step on when
        // construction returns. Car 0 therefore has timer 0.005 and stands at 0.005 * 39.99 -
        // 19.995 = -19.795 from the centre.
        float step = kFrame * 0.3f;  // the construction's own first advance
        for (int i = 0; i < 3; ++i) {
            const CarSceneryObject& car = cars->Cars()[static_cast<size_t>(i)];
            EXPECT_FLOAT_EQ(car.Speed, 0.3f);
            EXPECT_NEAR(car.Timer, i / 3.0f + step, 1e-5f);
            Vector3 expected = cell->CellPosition + c.across * (car.Timer * 39.99f - 19.995f);
            Vector3 at = car.Mesh->transform()->position();
            EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-3f);
            EXPECT_NEAR(car.Mesh->transform()->eulerAngles().y, c.yaw, 1e-3f);
        }
        Vector3 a = cars->Cars()[0].Mesh->transform()->position();
        Vector3 b = cars->Cars()[1].Mesh->transform()->position();
        // Neighbours are a third of the crossing apart: 39.99 / 3 = 13.33. The shared first step
        // cancels out of the difference.
        EXPECT_NEAR(glm::distance(a, b), 13.33f, 1e-2f);
        cars->Release();
        EXPECT_TRUE(cars->Cars().empty());
    }
    // Four cells of three cars would leave twelve in the pool if each construction made new ones.
    // Three shows that Release gave the cars back and the next OnConstruct took the same ones out.
    EXPECT_EQ(PoolingManager::PoolSize(carTemplate), 3u) << "given-back cars are reused for the next cell";
}

TEST_F(CarsTest, AdvanceMovesEveryCarAlikeAndWrapsAfterTheFarEdge) {
    auto cell = Cell(enCellDir::North, Vector3(0.0f));
    cars->OnConstruct(2, cell);
    Vector3 before0 = cars->Cars()[0].Mesh->transform()->position();
    Vector3 before1 = cars->Cars()[1].Mesh->transform()->position();
    cars->OnUpdate();
    EXPECT_NEAR(cars->Cars()[0].Mesh->transform()->position().x - before0.x,
                cars->Cars()[1].Mesh->transform()->position().x - before1.x, 1e-4f);

    // About 1.7 s later the second car (starting at 0.5) passes the far edge.
    int frames = 0;
    // The timer is compared with exactly 0 because wrapping assigns that value. From 0.505 after
    // construction, steps of 0.005 need about 99 updates to reach 1, so the cap of 200 only ends
    // the loop when a car fails to wrap.
    while (cars->Cars()[1].Timer != 0.0f && frames < 200) {
        cars->OnUpdate();
        ++frames;
    }
    ASSERT_LT(frames, 200);
    EXPECT_GE(cars->Cars()[1].Mesh->transform()->position().x, 19.995f - 1e-3f)
        << "placed at the far edge once";
    // The wrapping update leaves the car at the far edge although its timer is already 0. Only the
    // next one uses the new timer: 0.005 * 39.99 - 19.995 = -19.795.
    cars->OnUpdate();
    EXPECT_NEAR(cars->Cars()[1].Mesh->transform()->position().x, -19.995f + kFrame * 0.3f * 39.99f, 1e-3f)
        << "then from the near edge";
}

TEST_F(CarsTest, ACellGivesItsCarsBackWithItself) {
    auto cell = Cell(enCellDir::East);
    cars->OnConstruct(2, cell);
    // The mesh reference is taken before the release because the car list is empty afterwards. The
    // object itself lives on in the pool, switched off, so it can still be asked for its state.
    auto first = cars->Cars()[0].Mesh;
    cell->CarManager = cars;
    cell->Release();
    EXPECT_EQ(cell->CarManager, nullptr);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(cars->Cars().empty());
}

class DecorationTest : public testing::Test {
protected:
    void SetUp() override {
        decoration = SceneObject::Create("Sign")->AddComponent<GameSceneryObject>();
        decoration->IsMoving = true;
    }
    GameSceneryObject* decoration = nullptr;
};

TEST_F(DecorationTest, SlideFollowsTheCellDirectionAndCrossroad) {
    struct Case {
        enCellDir dir;
        bool crossroad;
        Vector3 atStart;  // relative to the cell, for time 0
    };
    const float h = 19.995f;
    // Time 0 puts the decoration at atStart and time 1 at its mirror image across the cell centre.
    // A crossroad swaps the x and z axes but keeps the sign, so West goes from -x to -z. None and
    // the combined NorthSouth have no single direction and leave just the offset.
    const Case cases[] = {
        {enCellDir::North, false, {0, 0, h}},  {enCellDir::North, true, {h, 0, 0}},
        {enCellDir::East, false, {h, 0, 0}},   {enCellDir::East, true, {0, 0, h}},
        {enCellDir::West, false, {-h, 0, 0}},  {enCellDir::West, true, {0, 0, -h}},
        {enCellDir::South, false, {0, 0, -h}}, {enCellDir::South, true, {-h, 0, 0}},
        {enCellDir::None, false, {0, 0, 0}},   {enCellDir::NorthSouth, true, {0, 0, 0}},
    };
    decoration->PositionOffset = Vector3(0.0f, 2.0f, 0.0f);
    for (const Case& c : cases) {
        // The trace packs both inputs into one number: the last digit is the crossroad flag, the
        // digits before it the direction.
        SCOPED_TRACE(static_cast<int>(c.dir) * 10 + c.crossroad);
        auto cell = Cell(c.dir);
        decoration->CurrentCell = cell;
        decoration->IsOnCrossroad = c.crossroad;
        decoration->UpdatePositionForTime(0.0f);
        Vector3 start = decoration->transform()->position() - cell->CellPosition;
        EXPECT_NEAR(glm::distance(start, c.atStart + Vector3(0, 2, 0)), 0.0f, 1e-3f);
        decoration->UpdatePositionForTime(1.0f);
        Vector3 end = decoration->transform()->position() - cell->CellPosition;
        EXPECT_NEAR(glm::distance(end, -c.atStart + Vector3(0, 2, 0)), 0.0f, 1e-3f);
    }
    // The multiplier scales the slide, not the offset.
    auto cell = Cell(enCellDir::North);
    decoration->CurrentCell = cell;
    decoration->IsOnCrossroad = false;
    decoration->OffsetMultiplier = 0.5f;
    decoration->UpdatePositionForTime(0.0f);
    // Half of 19.995 is 9.9975 from the centre. The offset is on y alone, so reading z tests the
    // slide without it.
    EXPECT_NEAR(decoration->transform()->position().z - cell->CellPosition.z, h * 0.5f, 1e-3f);
}

TEST_F(DecorationTest, SlidesOnlyWhileTheRunnerIsOnItsCellAndSpinsAboutX) {
    auto runnerCell = Cell(enCellDir::North, Vector3(0.0f));
    auto otherCell = Cell(enCellDir::North, Vector3(0.0f, 0.0f, 40.0f));
    decoration->CurrentCell = otherCell;
    decoration->Rotation = 120.0f;
    // The runner's timer is 0.5 from the start, which would put the sign at its cell's centre, z =
    // 40. Staying at 59.995 for two frames therefore proves that the timer of a runner on another
    // cell is ignored.
    TempData::PlayerCurrentCell = runnerCell;
    TempData::PlayerTimer = 0.5f;
    test::StepFrames(1, 0.25f);  // Start places it for time 0 on its own cell
    EXPECT_NEAR(decoration->transform()->position().z, 40.0f + 19.995f, 1e-3f);
    test::StepFrames(1, 0.25f);
    EXPECT_NEAR(decoration->transform()->position().z, 40.0f + 19.995f, 1e-3f) << "the runner is elsewhere";

    TempData::PlayerCurrentCell = otherCell;
    test::StepFrames(1, 0.25f);
    EXPECT_NEAR(decoration->transform()->position().z, 40.0f, 1e-3f) << "half-way along with the runner";
    Vector3 up = decoration->transform()->up();
    // The first two frames count towards the turn as well, so spinning does not wait for the
    // runner: 3 * 0.25 s * 120 = 90 degrees.
    EXPECT_NEAR(up.y, 0.0f, 1e-3f) << "0.75 s at 120 degrees a second: 90 degrees about x";
    EXPECT_NEAR(std::abs(up.z), 1.0f, 1e-3f);
}

TEST_F(DecorationTest, OnAPooledTileModelItFollowsTheCellTheRunnerReaches) {
    SceneObject::Create("Pools")->AddComponent<PoolingManager>();
    SceneObject* tileTemplate = SceneObject::CreateTemplate("Tile");
    SceneObject* sign = SceneObject::Create("Sign", tileTemplate->transform());
    auto* onTemplate = sign->AddComponent<GameSceneryObject>();
    onTemplate->IsMoving = true;
    // The fixture's own sign has no cell in this test, so its sliding is switched off and only the
    // one on the pooled model moves.
    decoration->IsMoving = false;

    auto first = Cell(enCellDir::North, Vector3(0.0f, 0.0f, 0.0f));
    first->SetCellModel(PoolingManager::Create(tileTemplate, first->CellPosition));
    auto* onModel = first->CellModel()->gameObject()->GetComponentInChildren<GameSceneryObject>();
    ASSERT_NE(onModel, nullptr);
    TempData::PlayerCurrentCell = first;
    TempData::PlayerTimer = 1.0f;
    test::StepFrames(1, kFrame);
    EXPECT_NEAR(onModel->transform()->position().z, -19.995f, 1e-3f);

    // The model goes back to the pool and comes out again for a cell further on.
    first->Release();
    // Creating the second model after the first was released is what makes the pool hand out the
    // same object, which the assertion below confirms. The sign's cell is never set by hand here,
    // so reaching x = 419.995 shows that it dropped the old cell for the one the runner is on.
    auto later = Cell(enCellDir::East, Vector3(400.0f, 0.0f, 0.0f));
    later->SetCellModel(PoolingManager::Create(tileTemplate, later->CellPosition));
    ASSERT_EQ(later->CellModel()->gameObject(), onModel->transform()->parent()->sceneObject());
    TempData::PlayerCurrentCell = later;
    TempData::PlayerTimer = 0.0f;
    test::StepFrames(1, kFrame);
    EXPECT_NEAR(onModel->transform()->position().x, 400.0f + 19.995f, 1e-3f);
}

TEST(BillboardPlaneTest, FacesTheMainCamera) {
    SceneObject* camObj = SceneObject::Create("Camera");
    camObj->setTag("MainCamera");
    camObj->AddComponent<engine::Camera>();
    camObj->transform()->setPosition({3.0f, 10.0f, -20.0f});
    for (bool rotated : {true, false}) {
        SCOPED_TRACE(rotated);
        auto* plane = SceneObject::Create("Billboard")->AddComponent<BillboardPlane>();
        plane->rotated = rotated;
        plane->transform()->setPosition({0.0f, 1.0f, 5.0f});
        test::StepFrames(1, kFrame);
        Vector3 toCamera = glm::normalize(camObj->transform()->position() - plane->transform()->position());
        // Turned up on its x axis, the plane's y axis faces the camera; turned about z, its z axis still
        // does.
        Vector3 facing = rotated ? plane->transform()->up() : plane->transform()->forward();
        // Both vectors have length one, so a dot product of 1 means the same direction. A plane
        // turned exactly away would give -1 and fail.
        EXPECT_NEAR(glm::dot(facing, toCamera), 1.0f, 1e-4f);
        camObj->transform()->setPosition({-8.0f, 4.0f, 30.0f});
        test::StepFrames(1, kFrame);
        toCamera = glm::normalize(camObj->transform()->position() - plane->transform()->position());
        facing = rotated ? plane->transform()->up() : plane->transform()->forward();
        EXPECT_NEAR(glm::dot(facing, toCamera), 1.0f, 1e-4f) << "and keeps facing it as it moves";
        engine::World::Destroy(plane->sceneObject());
    }
}

TEST(ScrollTextureTest, OffsetAdvancesModuloOneOnTheRenderersOwnMaterial) {
    SceneObject* obj = SceneObject::Create("Water");
    auto* renderer = obj->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>();
    renderer->setSharedMaterial(shared);
    auto* scroll = obj->AddComponent<ScrollTexture>();
    scroll->meshRenderer = engine::Ref<engine::MeshRenderer>(renderer);
    test::StepFrames(1, kFrame);
    // Modulo one, each frame of 1/60 s lowers the offset by a sixth: from 0 to -1/6, which wraps
    // to 0.8333, and then to 0.6667.
    EXPECT_NEAR(scroll->offset, 0.8333f, 1e-4f);
    test::StepFrames(1, kFrame);
    EXPECT_NEAR(scroll->offset, 0.6667f, 1e-4f);
    // The scroll is written to the y offset of the renderer's own material. Writing it to the
    // shared one would move the texture on every object that uses it.
    EXPECT_NEAR(renderer->material()->GetTextureOffset("_MainTex").y, 0.6667f, 1e-4f);
    EXPECT_EQ(renderer->material()->GetTextureOffset("_MainTex").x, 0.0f);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex").y, 0.0f) << "other users of the material keep still";
}

TEST(SceneryMarkersTest, OrthographicSortAndTriggerLog) {
    SceneObject* camObj = SceneObject::Create("Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    camObj->AddComponent<CameraOrthoTransparencySort>();
    auto* trigger = SceneObject::Create("Trigger")->AddComponent<TriggerCollisions>();
    engine::LogCapture log;
    test::StepFrames(1, kFrame);
    EXPECT_EQ(cam->transparencySortMode, engine::TransparencySortMode::Orthographic);
    // The trigger is called directly with no collider, so the message has to be logged without
    // looking at what was hit.
    trigger->OnTriggerEnter(nullptr);
    EXPECT_TRUE(log.Contains("HIT SOMETHING"));
}

}  // namespace
