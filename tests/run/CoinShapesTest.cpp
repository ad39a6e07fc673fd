/*
 * Tests the two coin shapes: curves, which are laid out once by GenerateCurve, and rings, which
 * keep moving after OnStart. Both take coins from a GameCoinManager and record them in a cell's
 * m_Coins, where the tests find them again. Curve positions are compared with a Bezier computed
 * independently in the test. Rings are driven by OnUpdate, either directly or through the cell
 * that holds them, using the frame time set last with Time::BeginFrame. The last test covers
 * shared ownership: a ring still lists a coin that the pool has already given to someone else.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "run/CoinCircleGenerator.h"
#include "run/CoinCurveGenerator.h"
#include "run/GameCoinManager.h"
#include "run/TempData.h"
#include "run/stCell.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

namespace {

class CoinShapesTest : public testing::Test {
protected:
    void SetUp() override {
        manager = engine::SceneObject::Create("Coins")->AddComponent<GameCoinManager>();
        manager->CoinPrefab = engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Coin"));
        manager->SpecialCoinPrefab =
            engine::Ref<engine::SceneObject>(engine::SceneObject::CreateTemplate("Shiny"));
        cell = std::make_shared<stCell>(Vector3(0), enCellDir::North, enCellType::Run, nullptr);
    }
    GameCoinManager* manager = nullptr;
    std::shared_ptr<stCell> cell;
};

TEST_F(CoinShapesTest, CurveLayoutsByJumpKindAndSpeed) {
    using J = CoinCurveGenerator::JumpType;
    struct Case {
        J jump;
        float speed, boost;
        int minCoins, maxCoins;
        bool fromCenter;
        int expected;
        float firstT, lastT;  // curve parameter of the first and last coin
        float span, height;   // length factor and control-point height
    };
    // Neither bound holds the count: speed 0.55 with a maximum of 16 gives 17, and speed 0.2 with
    // a minimum of 6 gives 5. Speed 0.9 with boost 2 has the ratio 0.45 and so gives 10 coins,
    // like the second row.
    const Case cases[] = {
        {J::STANDARD, 0.3f, 1, 6, 12, false, 6, 0.0f, 1.0f, 1.0f, 1.25f},
        {J::STANDARD, 0.45f, 1, 6, 12, false, 10, 0.0f, 1.0f, 1.0f, 1.25f},
        {J::STANDARD, 0.55f, 1, 6, 12, false, 12, 0.0f, 1.0f, 1.0f, 1.25f},
        {J::STANDARD, 0.55f, 1, 6, 16, false, 17, 0.0f, 1.0f, 1.0f, 1.25f},  // the count is not clamped
        {J::STANDARD, 0.2f, 1, 6, 12, false, 5, 0.0f, 1.0f, 1.0f, 1.25f},
        {J::STANDARD, 0.9f, 2, 6, 12, false, 10, 0.0f, 1.0f, 1.0f, 1.25f},  // the ratio to the boost counts
        {J::SPRING, 0.3f, 1, 6, 12, false, 6, 0.2f, 0.8f, 2.5f, 5.3f},
        {J::RAMP, 0.3f, 1, 6, 12, true, 6, 0.1f, 0.9f, 1.6f, 1.95f},
    };
    const Vector3 start(1, 0, 100);
    const float L = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "jump " << static_cast<int>(c.jump) << " speed " << c.speed
                                        << " coins " << c.minCoins << "-" << c.maxCoins);
        // Despite its name this empties the coin list too; without it the coins of earlier cases
        // would add to the exact count checked below.
        cell->RemoveObstacles();
        TempData::PlayerRunSpeed = c.speed;
        CoinCurveGenerator::GenerateCurve(start, L, cell, manager, c.minCoins, c.maxCoins, c.jump,
                                          c.fromCenter, c.boost);
        ASSERT_EQ(static_cast<int>(cell->m_Coins.size()), c.expected);
        float length = L * c.span;
        // With fromCenter the given point is the middle of the curve. The ramp row has length 10 x
        // 1.6 = 16, so its curve begins 8 before z 100, at 92.
        Vector3 p0 = c.fromCenter ? start - Vector3(0, 0, length * 0.5f) : start;
        // The curve covers the whole length, but coins need not: for the spring row they run from
        // t = 0.2 to 0.8 of a curve 25 long.
        auto at = [&](float t) {
            // Cubic Bezier with P1, P2 at 0.33 and 0.66 of the span, raised by the height.
            float u = 1 - t;
            float z = u * u * u * 0 + 3 * u * u * t * 0.33f * length + 3 * u * t * t * 0.66f * length +
                      t * t * t * length;
            float y = 3 * u * u * t * c.height + 3 * u * t * t * c.height;
            return p0 + Vector3(0, y, z);
        };
        const Coin* first = cell->m_Coins.front();
        const Coin* last = cell->m_Coins.back();
        EXPECT_NEAR(glm::distance(first->Position, at(c.firstT)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(last->Position, at(c.lastT)), 0.0f, 1e-3f);
        EXPECT_TRUE(first->FromCurve);
    }
}

TEST_F(CoinShapesTest, ASingleCoinCurveGoesToTheMiddleAndSprintsGetNone) {
    TempData::PlayerRunSpeed = 0.3f;
    CoinCurveGenerator::GenerateCurve(Vector3(0), 10.0f, cell, manager, 1, 1,
                                      CoinCurveGenerator::JumpType::STANDARD, false, 1.0f);
    ASSERT_EQ(cell->m_Coins.size(), 1u);
    // With P1 at 3.3 and P2 at 6.6, t = 0.5 gives 0.375 x 3.3 + 0.375 x 6.6 + 0.125 x 10 = 4.9625,
    // slightly short of the halfway point 5.
    EXPECT_NEAR(cell->m_Coins[0]->Position.z, 4.9625f, 1e-3f) << "the curve at t = 0.5";
    // Guards the single-coin case, where spacing by 1 / (count - 1) would divide by zero and give
    // a position that is not finite.
    EXPECT_TRUE(std::isfinite(cell->m_Coins[0]->Position.y));

    cell->RemoveObstacles();
    // The list was emptied just before, so anything found afterwards would have come from this
    // call.
    TempData::CoinSprintEnabled = true;
    CoinCurveGenerator::GenerateCurve(Vector3(0), 10.0f, cell, manager, 6, 12,
                                      CoinCurveGenerator::JumpType::SPRING, false, 1.0f);
    EXPECT_TRUE(cell->m_Coins.empty());
}

TEST_F(CoinShapesTest, ARingOpensSpinsAndCollapsesOntoItsCentre) {
    auto ring = std::make_shared<CoinCircleGenerator>();
    const Vector3 centre(0, 1, 50);
    ring->OnStart(cell, manager, 5, centre);
    // The cell's OnUpdate reaches the ring through this list, which the test fills itself after
    // OnStart.
    cell->m_CoinCircles.push_back(ring);
    EXPECT_EQ(cell->m_Coins.size(), 6u) << "five on the ring and one fixed at the centre";
    EXPECT_EQ(manager->SpecialCoins.size(), 6u);
    EXPECT_TRUE(ring->active);

    engine::Time::BeginFrame(1.0f / 60.0f);
    cell->OnUpdate();
    float r1 = ring->CurrentRadius();
    // In the first frame the radius covers 3/60 of the way to 0.5, which is 0.025.
    EXPECT_NEAR(r1, 0.5f * (3.0f / 60.0f), 1e-4f);
    // The frame time stays at 1/60 s until BeginFrame is called again, so these 300 updates stand
    // for five seconds, enough for the ring to open fully.
    for (int i = 0; i < 300; ++i) cell->OnUpdate();
    EXPECT_NEAR(ring->CurrentRadius(), 0.5f, 1e-3f);
    // This refers to the ring's own list and is read again after Release, so it relies on Release
    // leaving the entries in place.
    const auto& rc = ring->RingCoins();
    for (size_t i = 0; i < rc.size(); ++i) {
        EXPECT_NEAR(glm::distance(rc[i]->Position, centre), 0.5f, 1e-3f);
        EXPECT_NEAR(rc[i]->Position.z, centre.z, 1e-3f) << "the ring stands upright, facing the runner";
    }
    Vector3 a = rc[0]->Position - centre, b = rc[1]->Position - centre;
    // Both offsets have length 0.5, so dividing the dot product by 0.5 x 0.5 = 0.25 leaves the
    // cosine. Five coins share 360 degrees, hence 72 between neighbours.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(a, b) / 0.25f)), 72.0f, 0.1f);

    ring->CollectAllCoins(manager);
    ring->CollectAllCoins(manager);  // the second call changes nothing
    for (int i = 0; i < 300; ++i) cell->OnUpdate();
    EXPECT_NEAR(ring->CurrentRadius(), 0.0f, 1e-3f);

    ring->Release();
    EXPECT_FALSE(ring->active);
    // A released ring is parked high above the track, and its coins hang under the manager again,
    // so nothing stays attached to the ring.
    EXPECT_EQ(ring->GetRingPos(), Vector3(0, 1000, 0));
    EXPECT_EQ(rc[0]->sceneObject()->transform()->parent(), manager->transform());
}

TEST_F(CoinShapesTest, UnderTheMagnetARingStopsAndFollowsThePlayer) {
    CoinCircleGenerator ring;
    ring.OnStart(cell, manager, 5, Vector3(0, 1, 50));
    engine::Time::BeginFrame(0.1f);
    // Twenty steps of 0.1 s make two seconds of opening before the magnet takes over.
    for (int i = 0; i < 20; ++i) ring.OnUpdate();
    float radius = ring.CurrentRadius();
    Vector3 before = ring.RingCoins()[0]->Position;
    // The player is about ten units away, so a step of 10 x 0.1 = 1 cannot reach it and the full
    // distance can be measured.
    ring.ApplyMagnet(Vector3(0, 1, 40), 0.1f);
    EXPECT_NEAR(glm::distance(ring.RingCoins()[0]->Position, before), 1.0f, 1e-3f) << "10 units a second";
    ring.OnUpdate();
    EXPECT_FLOAT_EQ(ring.CurrentRadius(), radius) << "no more spinning or opening";
}

TEST_F(CoinShapesTest, ACollectedRingCoinHandedOutAgainIsLeftAloneByItsOldRing) {
    CoinCircleGenerator ring;
    ring.OnStart(cell, manager, 5, Vector3(0, 1, 50));
    // The raw pointer stays valid after the pickup because the manager keeps the coin for reuse,
    // which is just what lets a stale ring entry become a problem.
    Coin* picked = ring.RingCoins()[2];
    manager->DestroyCoin(picked, CoinDestroyReason::PLAYER_PICKUP);
    EXPECT_EQ(picked->sceneObject()->transform()->parent(), manager->transform());
    // The pool hands the longest-free special coin out first: spend the other free ones.
    Coin* reused = nullptr;
    // The bound of 200 keeps a failure from looping forever; the assertion after it then reports
    // that the coin never came back.
    for (int i = 0; i < 200 && reused != picked; ++i) reused = manager->SpawnSpecialCoin(Vector3(9, 0, 300));
    ASSERT_EQ(reused, picked);
    engine::Time::BeginFrame(0.1f);
    for (int i = 0; i < 10; ++i) ring.OnUpdate();
    ring.ApplyMagnet(Vector3(0, 1, 40), 0.1f);
    // Position and the transform are separate values, so both are checked: the old ring must alter
    // neither through its updates, its magnet or its release.
    EXPECT_EQ(picked->Position, Vector3(9, 0, 300));
    EXPECT_EQ(picked->sceneObject()->transform()->position(), Vector3(9, 0, 300));
    ring.Release();
    EXPECT_EQ(picked->sceneObject()->transform()->position(), Vector3(9, 0, 300));
}

}  // namespace
