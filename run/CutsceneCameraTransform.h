#pragma once
// Fixed camera places of the title and menu screens.
#include "engine/maths/Maths.h"

class CutsceneCameraTransform {
public:
    CutsceneCameraTransform() = default;
    CutsceneCameraTransform(const engine::Vector3& position, const engine::Vector3& rotation, float fov)
        : CamPosition(position), CamRotation(rotation), CamFOV(fov) {}

    engine::Vector3 CamPosition{0.0f};
    engine::Vector3 CamRotation{0.0f};  // Euler angles in degrees
    float CamFOV = 34.71f;  // kept with the preset; the camera moves apply position and rotation only

    // Separate records, so changing one never changes another.
    static CutsceneCameraTransform KDQ2_MAINMENU;
    static CutsceneCameraTransform MAIN_MENU_FIRST_PLAY;
    static CutsceneCameraTransform KDQ2_STORE;
    static CutsceneCameraTransform KDQ2_MORECOINS;
    static CutsceneCameraTransform KDQ2_OPTIONS;
    static CutsceneCameraTransform KDQ2_COSTUMES;
    static CutsceneCameraTransform KDQ2_MISSIONS;
    static CutsceneCameraTransform KDQ2_ACHIEVEMENTS;
};
