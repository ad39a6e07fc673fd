#pragma once
// The track editor's scene component, and its hand-over to the game scene for a test run.
#include "engine/core/Behaviour.h"

class REMain : public engine::Behaviour {
public:
    // Set while a test run started from the editor is on: the level readers take the
    // editor's in-memory documents and its marked segments.
    static bool IsInTestingMode;
    // The run speed chosen in the editor for a test run.
    static float TestingSpeed;
    // Set when the editor's speed is left at its lowest: the test run uses the normal speed curve.
    static bool IsIncrementingSpeed;
};
