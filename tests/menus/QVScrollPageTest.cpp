#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "menus/QVScrollPage.h"
#include "tests/support/TestSupport.h"

using engine::Input;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// An orthographic main camera ten units in front of a page of four tall items (y -2..2) laid out
// 2.8 apart, over a wide draggable strip (y -1..1) behind them. The default screen of 640 x 960
// shows 10 units of height, so world (0, 0) is screen (320, 480) at 96 pixels a unit.
class QVScrollPageTest : public testing::Test {
protected:
    void SetUp() override {
        SceneObject* camObj = SceneObject::Create("Main Camera");
        camObj->setTag("MainCamera");
        camObj->transform()->setPosition({0, 0, -10});
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;

        SceneObject* region = SceneObject::Create("DragArea");
        region->transform()->setPosition({0, 0, 1});
        auto* box = region->AddComponent<engine::BoxCollider>();
        box->setSize({20, 2, 0.5f});

        SceneObject* pageObj = SceneObject::Create("Page");
        page = pageObj->AddComponent<QVScrollPage>();
        page->draggableRegion = box;
        for (int i = 0; i < 4; ++i) {
            SceneObject* item = SceneObject::Create("Item" + std::to_string(i), pageObj->transform());
            item->AddComponent<engine::BoxCollider>()->setSize({1, 4, 1});
            page->selectableObjects.emplace_back(item);
        }
        page->nearestObjectChanged.Add(
            [this](engine::Transform* t, int i) { nearest.emplace_back(t->sceneObject()->name(), i); });
        page->objectSelected.Add(
            [this](engine::Transform* t, int i) { selected.emplace_back(t->sceneObject()->name(), i); });
        test::StepFrames(15);  // past the guard time after enabling
    }

    static Vector2 ScreenOf(float x, float y = 0) { return {320 + 96 * x, 480 + 96 * y}; }
    static void Down(float x, float y = 0) {
        Input::TouchDown(0, ScreenOf(x, y));
        test::StepFrames(1);
    }
    static void Move(float x, float y = 0) {
        Input::TouchMove(0, ScreenOf(x, y));
        test::StepFrames(1);
    }
    static void Up(float x, float y = 0) {
        Input::TouchUp(0, ScreenOf(x, y));
        test::StepFrames(1);
    }
    // Holds the finger still for n frames.
    static void Hold(int frames) { test::StepFrames(frames); }
    float x() const { return page->pageX(); }

    QVScrollPage* page = nullptr;
    using Report = std::vector<std::pair<std::string, int>>;
    Report nearest, selected;
};

TEST_F(QVScrollPageTest, LaysItsObjectsOutAndComputesTheLimits) {
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(page->selectableObjects[static_cast<size_t>(i)]->transform()->localPosition().x,
                        2.8f * i);
    EXPECT_FLOAT_EQ(page->minManualScrollPoint, 0);
    EXPECT_FLOAT_EQ(page->maxManualScrollPoint, -8.4f);
    EXPECT_FLOAT_EQ(page->minScrollPoint, 2);
    EXPECT_FLOAT_EQ(page->maxScrollPoint, -10.4f);
    EXPECT_TRUE(nearest.empty());
}

TEST_F(QVScrollPageTest, AFlickGlidesOneStepThenSnapsToTheNearestObject) {
    Down(0);
    Move(-0.05f);  // under the drag distance: the page stays
    EXPECT_FLOAT_EQ(x(), 0);
    Move(-0.3f);
    EXPECT_NEAR(x(), -0.3f, 1e-4);
    Up(-1.2f);  // the last step is clamped to 0.65 a frame; the page still follows the finger
    EXPECT_NEAR(x(), -1.2f, 1e-4);
    EXPECT_NEAR(page->lastSwipeSpeed, -0.65f, 1e-4);

    // Release: one glide step of -0.65, the speed decays by 50/60 past zero, the snap begins.
    test::StepFrames(1);
    EXPECT_NEAR(x(), -1.85f, 1e-4);
    EXPECT_FALSE(page->autoScrollActive);
    EXPECT_FLOAT_EQ(page->targetXPosition, -2.8f);
    EXPECT_EQ(nearest, (Report{{"Item1", 1}}));

    // The snap eases in along a quarter sine over 0.5 s and lands exactly.
    test::StepFrames(15);
    double p = page->animateTimePlayed / page->animationTime;
    EXPECT_NEAR(x(), -1.85f + std::sin(p * 0.5 * std::numbers::pi) * (-2.8f + 1.85f), 1e-4);
    test::StepFrames(20);
    EXPECT_FLOAT_EQ(x(), -2.8f);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(nearest.size(), 1u);
}

TEST_F(QVScrollPageTest, AHeldFingerDragsAfterOneSecondAndItsReleaseSnapsInsteadOfSelecting) {
    // Without the hold, a small move is a tap on the object under the finger.
    Down(0);
    Move(0.05f);
    Up(0.05f);
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(selected, (Report{{"Item0", 0}}));

    selected.clear();
    Down(0);
    Hold(61);
    // Held past one second, the same small move now drags.
    Move(0.05f);
    EXPECT_NEAR(x(), 0.025f, 1e-4);  // half of it, past the first object
    Up(0.05f);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(selected.empty());
}

TEST_F(QVScrollPageTest, PastEitherEndTheDragGivesHalfTheFingersTravel) {
    Down(0);
    Move(4);
    EXPECT_NEAR(x(), 2, 1e-4);
    Up(4);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(x(), 0);

    page->MoveToIndex(3, false);
    Down(1);
    Move(-1);
    EXPECT_NEAR(x(), -9.4f, 1e-4);
    Up(-1);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(x(), -8.4f);
}

TEST_F(QVScrollPageTest, ALongGlideStopsPastTheOverScrollAndSnapsBack) {
    page->swipeResistance = 1;  // a slow decay: the glide lasts many frames
    Down(0);
    Move(0.3f);
    Up(0.95f);
    float furthest = x();
    while (page->autoScrollActive || page->touchActive) {
        test::StepFrames(1);
        furthest = std::max(furthest, x());
        ASSERT_LT(engine::Time::frameCount(), 200);
    }
    EXPECT_GT(furthest, page->minScrollPoint);
    EXPECT_LT(furthest, page->minScrollPoint + 0.65f);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(QVScrollPageTest, ATouchDuringAGlideCatchesThePageAndIsThenIgnored) {
    page->swipeResistance = 1;
    Down(0);
    Move(-0.3f);
    Up(-0.95f);
    test::StepFrames(2);
    ASSERT_TRUE(page->autoScrollActive);
    float before = x();
    // Far from where the last finger left: the page does not jump by the distance between them.
    Down(3);
    EXPECT_FLOAT_EQ(x(), before);
    EXPECT_FALSE(page->autoScrollActive);
    Move(0);
    EXPECT_FLOAT_EQ(x(), before);
    Up(0);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(x(), -2.8f);
    EXPECT_TRUE(selected.empty());
}

TEST_F(QVScrollPageTest, ATapSelectsTheObjectUnderTheFingerOnlyInsideTheDraggableRegion) {
    page->MoveToIndex(2, false);
    Down(-2.8f);
    Up(-2.8f);
    test::StepFrames(1);
    EXPECT_EQ(selected, (Report{{"Item1", 1}}));

    // Above the strip the ray still hits an item, but the touch was never accepted.
    selected.clear();
    Down(0, 1.5f);
    Move(-2, 1.5f);
    EXPECT_FLOAT_EQ(x(), -5.6f);
    Up(-2, 1.5f);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(x(), -5.6f);
    EXPECT_TRUE(selected.empty());
}

TEST_F(QVScrollPageTest, InputIsIgnoredForTheFirstFifthOfASecondAfterEnablingAndWhileDisabled) {
    page->sceneObject()->SetActive(false);
    page->sceneObject()->SetActive(true);
    Down(0);
    Move(-1);
    Up(-1);
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(selected.empty());

    test::StepFrames(10);
    page->EnableScroll = false;
    Down(0);
    Move(-1);
    Up(-1);
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(selected.empty());

    page->EnableScroll = true;
    Down(0);
    Move(-1);
    EXPECT_FLOAT_EQ(x(), -1);
}

TEST_F(QVScrollPageTest, MoveToIndexCentresAnObjectAtOnceOrWithTheSnap) {
    page->MoveToIndex(3, false);
    EXPECT_FLOAT_EQ(x(), -8.4f);
    EXPECT_TRUE(nearest.empty());
    test::StepFrames(1);
    EXPECT_EQ(nearest, (Report{{"Item3", 3}}));
    EXPECT_FLOAT_EQ(x(), -8.4f);

    page->MoveToIndex(1, true);
    test::StepFrames(1);
    EXPECT_GT(x(), -8.4f);
    EXPECT_LT(x(), -2.8f);
    test::StepFrames(31);
    EXPECT_FLOAT_EQ(x(), -2.8f);
    EXPECT_EQ(nearest, (Report{{"Item3", 3}, {"Item2", 2}, {"Item1", 1}}));
}

TEST_F(QVScrollPageTest, BadIndexesAndAnEmptyPageAreLoggedAndChangeNothing) {
    engine::LogCapture log;
    page->MoveToIndex(4, true);
    page->MoveToIndex(-1, false);
    EXPECT_TRUE(log.Contains("QVScrollPage: no object at index 4 of 4", engine::LogType::Warning));
    EXPECT_TRUE(log.Contains("QVScrollPage: no object at index -1 of 4", engine::LogType::Warning));
    test::StepFrames(1);
    EXPECT_FLOAT_EQ(x(), 0);

    SceneObject* emptyObj = SceneObject::Create("EmptyPage");
    auto* empty = emptyObj->AddComponent<QVScrollPage>();
    empty->draggableRegion = page->draggableRegion;
    test::StepFrames(15);
    EXPECT_TRUE(log.Contains("QVScrollPage: EmptyPage has no selectable objects", engine::LogType::Warning));
    EXPECT_EQ(empty->FindClosestObjectIndex(), -1);
    empty->MoveToIndex(0, false);
    Down(0);
    Move(-1);
    Up(-1);
    test::StepFrames(40);
    EXPECT_FLOAT_EQ(empty->pageX(), 0);
}

}  // namespace
