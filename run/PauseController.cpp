/*
 * Derives the engine's time scale from a request count and a stored running speed, so a speed set
 * during a pause takes effect on release.
 */
#include "run/PauseController.h"

#include "engine/core/Time.h"
#include "foundation/log/EditorDebug.h"

float PauseController::unpausedTime = 1.0f;
int PauseController::pauses = 0;

void PauseController::setTimeScale(float scale) {
    unpausedTime = scale;
    SetTime();
}

void PauseController::Unpause(bool force) {
    if (force) pauses = 0;
    Pause(false);
}

void PauseController::Pause(bool p) {
    pauses += p ? 1 : -1;
    QVUtils::EditorDebug::Log("pauses = {0}", pauses);
    // Left at -1, an unmatched release would cancel the next pause: -1 + 1 = 0.
    if (pauses < 0) pauses = 0;
    SetTime();
}

void PauseController::SetTime() {
    engine::Time::setTimeScale(paused() ? 0.0f : unpausedTime);
}

void PauseController::Reset() {
    unpausedTime = 1.0f;
    pauses = 0;
}
