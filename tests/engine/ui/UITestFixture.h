#pragma once
// A UI camera at the origin (one unit per logical pixel, world (0, 0) at the
// screen's centre) and helpers to build items and tap them.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidgets.h"
#include "tests/support/TestSupport.h"

namespace uitest {

using namespace engine;

class UIFixture : public testing::Test {
protected:
    void SetUp() override {
        camera = SceneObject::Create("UICamera")->AddComponent<UICamera>();
        root = SceneObject::Create("UIRoot");
    }

    // A plain box with a button, centred at a world position.
    UIButton* MakeButton(const std::string& name, Vector2 at, Vector2 size = {100, 50},
                         Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent ? parent : root->transform());
        o->transform()->setLocalPosition(Vector3(at, 0.0f));
        o->AddComponent<UISprite>()->size = size;
        return o->AddComponent<UIButton>();
    }

    // World (0, 0) is logical (320, 480); the default screen is the logical size.
    static Vector2 ScreenOf(Vector2 world) { return world + Vector2(320, 480); }

    static void Tap(Vector2 screen, Vector2 releaseAt) {
        Input::TouchDown(0, screen);
        test::StepFrames(1);
        Input::TouchUp(0, releaseAt);
        test::StepFrames(1);
    }
    static void Click(Vector2 screen, Vector2 releaseAt) {
        Input::SetMousePosition(screen);
        Input::QueueMouseButton(0, true);
        test::StepFrames(1);
        Input::SetMousePosition(releaseAt);
        Input::QueueMouseButton(0, false);
        test::StepFrames(1);
    }

    UICamera* camera = nullptr;
    SceneObject* root = nullptr;
};

struct Counts {
    int press = 0, release = 0, click = 0;
    void Watch(UIItem* item) {
        item->onPress.Add([this] { ++press; });
        item->onRelease.Add([this] { ++release; });
        item->onClick.Add([this] { ++click; });
    }
};

}  // namespace uitest
