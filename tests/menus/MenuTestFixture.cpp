/*
 * Sends a full key stroke, two frames long, through the input queue.
 */
#include "tests/menus/MenuTestFixture.h"

#include "engine/input/Input.h"

void MenuTest::PressKey(engine::KeyCode key) {
    engine::Input::QueueKeyDown(key);
    test::StepFrames(1);
    engine::Input::QueueKeyUp(key);
    test::StepFrames(1);
}
