#pragma once
// Small helpers of the track editor.
class REUtility {
public:
    // True while the left or the right Shift key is held down.
    static bool ShiftHeld();
};
