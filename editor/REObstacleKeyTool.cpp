// The obstacle's keyboard tool: move and turn the start node (both nodes while they coincide, the
// end node alone with Shift), quarter turns, lane snaps and duplication.
#include "editor/REObstacleInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "editor/REUtility.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {
// Steps one lane left by the side x is on: right of centre goes to the centre, anything else to
// the left lane. With a lane width of 2, x = 3 goes to 0, a second press takes 0 to -2, and
// further presses leave it there.
float SnapLeft(float x) {
    return x <= 0.0f ? -RESettings::LaneWidth : 0.0f;
}
float SnapRight(float x) {
    return x >= 0.0f ? RESettings::LaneWidth : 0.0f;
}
}  // namespace

void REObstacleInstance::_Update(float dt) {
    if (!REContent::KeysActive()) return;
    const bool ctrl = REUtility::CommandControlHeld();
    const bool shift = REUtility::ShiftHeld();
    using JP = REUtility::JSONParsing;

    Vector3 move(0.0f);
    if (Input::GetKey(KeyCode::W)) move.z += RESettings::ObjectMoveSpeedZ * dt;
    if (Input::GetKey(KeyCode::S)) move.z -= RESettings::ObjectMoveSpeedZ * dt;
    if (Input::GetKey(KeyCode::A)) move.x -= RESettings::ObjectMoveSpeedX * dt;
    // With the control or command key held, D means duplicate, so it must not push the node
    // sideways too.
    if (Input::GetKey(KeyCode::D) && !ctrl) move.x += RESettings::ObjectMoveSpeedX * dt;
    if (Input::GetKey(KeyCode::R)) move.y += RESettings::ObjectMoveSpeedY * dt;
    if (Input::GetKey(KeyCode::F)) move.y -= RESettings::ObjectMoveSpeedY * dt;
    Vector3 turn(0.0f);
    if (Input::GetKey(KeyCode::Q)) turn.y -= RESettings::ObjectMoveSpeedRot * dt;
    if (Input::GetKey(KeyCode::E)) turn.y += RESettings::ObjectMoveSpeedRot * dt;

    if (shift) {
        SetEndPosition(Data->EndPosition() + move);
        SetEndRotation(Data->EndRotation() + turn);
    } else {
        // While the nodes coincide the end moves first and the start then takes the stored end, so
        // both hold one value. Positions and rotations are tested apart: nodes that lie apart can
        // still turn together.
        if (JP::SameVector(Data->StartPosition(), Data->EndPosition())) {
            SetEndPosition(Data->EndPosition() + move);
            SetStartPosition(Data->EndPosition());
        } else {
            SetStartPosition(Data->StartPosition() + move);
        }
        if (JP::SameVector(Data->StartRotation(), Data->EndRotation())) {
            SetEndRotation(Data->EndRotation() + turn);
            SetStartRotation(Data->EndRotation());
        } else {
            SetStartRotation(Data->StartRotation() + turn);
        }
    }

    // Quarter turns act once per press and are not scaled by dt, unlike the held keys above.
    if (Input::GetKeyDown(KeyCode::Comma))
        SetStartRotation(Data->StartRotation() + Vector3(0.0f, 90.0f, 0.0f));
    if (Input::GetKeyDown(KeyCode::Period))
        SetStartRotation(Data->StartRotation() - Vector3(0.0f, 90.0f, 0.0f));

    if (Input::GetKeyDown(KeyCode::D) && ctrl && TileParent) TileParent->Content.Duplicate(*Data);

    UpdateEndPreview();

    auto snap = [&](float (*to)(float)) {
        if (shift) {
            Vector3 e = Data->EndPosition();
            SetEndPosition(Vector3(to(e.x), e.y, e.z));
            return;
        }
        // Copied before either setter runs, so the test below compares the nodes as they were
        // before the snap. Coinciding nodes therefore snap together, while nodes that differ leave
        // the end where it is.
        const Vector3 s = Data->StartPosition();
        const Vector3 snapped(to(s.x), s.y, s.z);
        if (JP::SameVector(s, Data->EndPosition())) SetEndPosition(snapped);
        SetStartPosition(snapped);
    };
    if (Input::GetKeyDown(KeyCode::LeftBracket)) snap(&SnapLeft);
    if (Input::GetKeyDown(KeyCode::RightBracket)) snap(&SnapRight);
}
