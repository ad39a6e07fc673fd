/*
 * Defines the camera presets as mutable static records, each with a world position, Euler angles
 * in degrees and a field of view. They are filled during static initialisation, so static objects
 * in other source files must not rely on them while they are being constructed themselves.
 */
#include "run/CutsceneCameraTransform.h"

using engine::Vector3;

// The title camera stands behind the start line, over the road: the title cat in front of it
// and the track running on behind the cat.
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_MAINMENU{Vector3(2.2f, 3.4f, -18.0f),
                                                               Vector3(10, 352, 0), 45};
// Holds the same values as KDQ2_MAINMENU but as its own record, so moving the title camera for
// both cases means editing both.
CutsceneCameraTransform CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY{Vector3(2.2f, 3.4f, -18.0f),
                                                                      Vector3(10, 352, 0), 45};
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_STORE{Vector3(0.23f, 0.58f, -1.5f), Vector3(17, 134, 0),
                                                            34.71f};
// Position and angles are all zero here; only the field of view is set.
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_MORECOINS{Vector3(0, 0, 0), Vector3(0, 0, 0), 34.71f};
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_OPTIONS{Vector3(0.1f, 0.71f, 0.33f),
                                                              Vector3(14, 180, 0), 34.71f};
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_COSTUMES{Vector3(0.2563308f, 0.4140425f, -1.957166f),
                                                               Vector3(15, 245, 0), 34.71f};
// A yaw of -58 is the same heading as 302.
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_MISSIONS{Vector3(-0.25f, 0.416f, -1.48f),
                                                               Vector3(28, -58, -1.481f), 34.71f};
CutsceneCameraTransform CutsceneCameraTransform::KDQ2_ACHIEVEMENTS{Vector3(-0.72f, 0.55f, -1.2f),
                                                                   Vector3(27, 243, -1.2f), 34.71f};
