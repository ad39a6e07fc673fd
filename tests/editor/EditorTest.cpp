/*
 * Checks that the editor's modifier queries follow the held state of the left and right keys
 * alike, and that the editor scene takes over from a running game scene. Key events are queued, so
 * a frame is stepped before a query is checked. Each key is released before its twin is tried,
 * which proves that either one is enough alone.
 */
#include "editor/EditorScene.h"
#include "editor/REMain.h"
#include "editor/REUtility.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(REUtilityTest, ShiftHeldFollowsEitherShiftKey) {
    using engine::KeyCode;
    for (KeyCode key : {KeyCode::LeftShift, KeyCode::RightShift}) {
        engine::Input::QueueKeyDown(key);
        test::StepFrames(1);
        EXPECT_TRUE(REUtility::ShiftHeld());
        test::StepFrames(1);
        EXPECT_TRUE(REUtility::ShiftHeld());  // held, not only pressed
        engine::Input::QueueKeyUp(key);
        test::StepFrames(1);
        EXPECT_FALSE(REUtility::ShiftHeld());
    }
    engine::Input::QueueKeyDown(KeyCode::LeftControl);
    test::StepFrames(1);
    EXPECT_FALSE(REUtility::ShiftHeld());
}

TEST(REUtilityTest, CommandControlHeldFollowsEitherCtrlKey) {
    using engine::KeyCode;
    for (KeyCode key : {KeyCode::LeftControl, KeyCode::RightControl}) {
        engine::Input::QueueKeyDown(key);
        test::StepFrames(2);
        EXPECT_TRUE(REUtility::CommandControlHeld());
        engine::Input::QueueKeyUp(key);
        test::StepFrames(1);
        EXPECT_FALSE(REUtility::CommandControlHeld());
    }
    // The other modifier must not count: Shift held alone leaves the Ctrl query false.
    engine::Input::QueueKeyDown(KeyCode::LeftShift);
    test::StepFrames(1);
    EXPECT_FALSE(REUtility::CommandControlHeld());
}

TEST(EditorSceneTest, TheEditorSceneReplacesTheGameSceneWithItsEditorComponent) {
    engine::World::RegisterScene("main", [](engine::Scene&) { engine::SceneObject::Create("Runner"); });
    editor::RegisterEditorScene();
    engine::World::LoadSceneImmediate("main");
    // Unlike the immediate load above, this one is given a frame before its result is checked.
    engine::World::LoadScene("Editor");
    test::StepFrames(1);
    EXPECT_EQ(engine::World::ActiveScene().name(), "Editor");
    EXPECT_NE(engine::FindObjectOfType<REMain>(), nullptr);
    EXPECT_EQ(engine::World::Find("Runner"), nullptr);
}

}  // namespace
