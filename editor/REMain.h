#pragma once
// The track editor's scene component, and its hand-over to the game scene for a test run.
#include "engine/core/Behaviour.h"
#include "run/TestRunHandOver.h"

class REMain : public engine::Behaviour {
public:
    // The hand-over values live with the run, which reads them; these are the editor's names for them.
    static inline bool& IsInTestingMode = TestRunHandOver::IsInTestingMode;
    static inline float& TestingSpeed = TestRunHandOver::TestingSpeed;
    static inline bool& IsIncrementingSpeed = TestRunHandOver::IsIncrementingSpeed;

    // Base name of the two documents handed to the game scene.
    static constexpr const char* TempFileName = "tempeditorfile";
};
