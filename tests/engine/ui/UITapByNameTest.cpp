// Input scripts reach UI items by name or path: a tap clicks the first active match, hold and
// release press and let go, a name that matches nothing is logged and skipped.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "tests/engine/ui/UITestFixture.h"

namespace {

using namespace engine;

class UITapByNameTest : public uitest::UIFixture {
protected:
    void Play(const std::string& text, int frames) {
        InputScript s = InputScript::Parse(text);
        for (int f = 1; f <= frames; ++f) {
            s.Apply(f);
            test::StepFrames(1);
        }
    }
};

TEST_F(UITapByNameTest, TapHoldAndReleaseReachItemsByNameOrPath) {
    // Small UI units (one unit = 100 pixels) and a parent that moves the buttons: the tap follows them.
    camera->orthographicSize = 4.8f;
    auto* panel = SceneObject::Create("Panel", root->transform());
    panel->transform()->setLocalPosition({1.5f, -2.0f, 0.0f});
    UIButton* ok = MakeButton("Ok", {0.5f, 0.5f}, {0.6f, 0.3f}, panel->transform());
    UIButton* hidden = MakeButton("Ok", {-2.0f, 2.0f}, {0.6f, 0.3f});
    hidden->sceneObject()->SetActive(false);  // not active: never the match
    UIButton* other = MakeButton("Ok", {-2.0f, -3.0f}, {0.6f, 0.3f});
    int okClicks = 0, otherClicks = 0, presses = 0, releases = 0;
    ok->onClick.Add([&] { ++okClicks; });
    other->onClick.Add([&] { ++otherClicks; });
    other->onPress.Add([&] { ++presses; });
    other->onRelease.Add([&] { ++releases; });

    Play("2 tap Ok\n", 4);  // the first active "Ok" in scene order: the one in the panel
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(otherClicks, 0);

    Play("1 tap UIRoot/Ok\n", 3);  // by path: the one straight under the root
    EXPECT_EQ(otherClicks, 1);

    Play("1 hold UIRoot/Ok\n", 5);
    EXPECT_TRUE(other->isPressed());
    EXPECT_EQ(presses, 2);
    Play("1 release UIRoot/Ok\n", 2);
    EXPECT_FALSE(other->isPressed());
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(otherClicks, 2);  // let go over the item: a click, as a finger would give
}

TEST_F(UITapByNameTest, ANameThatMatchesNothingIsLoggedAndSkipped) {
    UIButton* b = MakeButton("Real", {0, 0});
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    LogCapture log;
    InputScript s = InputScript::Parse("1 tap Missing\n2 tap Real\n3 hold Panel/Missing\n");
    EXPECT_FALSE(s.empty());
    for (int f = 1; f <= 5; ++f) {
        s.Apply(f);
        test::StepFrames(1);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("frame 1: no UI item \"Missing\"", LogType::Warning));
    EXPECT_TRUE(log.Contains("frame 3: no UI item \"Panel/Missing\"", LogType::Warning));
    // The point form of tap still reads two numbers; a third word is a bad line.
    LogCapture parse;
    InputScript::Parse("4 tap 320 480\n5 tap Ok extra\n");
    EXPECT_EQ(parse.lines().size(), 1u);
}

}  // namespace
