#pragma once
// What the track editor hands to the game scene for a test run. The editor sets these
// before it loads "main"; the level readers and the runner read them. Kept here so the
// run does not depend on the editor.
struct TestRunHandOver {
    // Set while a test run started from the editor is on: the level readers take the
    // editor's in-memory documents and its marked segments.
    static inline bool IsInTestingMode = false;
    // The run speed chosen in the editor for a test run.
    static inline float TestingSpeed = 0.3f;
    // Set when the editor's speed is left at its lowest: the test run uses the normal speed curve.
    static inline bool IsIncrementingSpeed = false;
};
