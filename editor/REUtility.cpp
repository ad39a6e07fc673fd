#include "editor/REUtility.h"

#include "engine/input/Input.h"

bool REUtility::ShiftHeld() {
    return engine::Input::GetKey(engine::KeyCode::LeftShift) ||
           engine::Input::GetKey(engine::KeyCode::RightShift);
}
