#pragma once
// Counts pause requests over the engine's time scale: time stands still while
// any request is outstanding and runs at timeScale once the last one is released.

class PauseController {
public:
    PauseController() = delete;

    static bool paused() { return pauses > 0; }
    static float timeScale() { return unpausedTime; }
    static void setTimeScale(float scale);

    static void Pause() { Pause(true); }
    // force drops every outstanding request first.
    static void Unpause(bool force);

    // Back to the process start (tests).
    static void Reset();

private:
    static void Pause(bool p);
    static void SetTime();

    static float unpausedTime;
    static int pauses;
};
