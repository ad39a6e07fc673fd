#pragma once
// The track editor's hand-over to the game scene for a test run.

class REMain {
public:
    // Set while a test run started from the editor is on: the level readers take the
    // editor's in-memory documents and its marked segments.
    static bool IsInTestingMode;
    // The run speed chosen in the editor for a test run.
    static float TestingSpeed;
    // Set when the editor's speed is left at its lowest: the test run uses the normal speed curve.
    static bool IsIncrementingSpeed;
};
