/*
 * Hands a behaviour's enabled changes and routine calls on to the World, naming the behaviour as
 * the one they concern.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

void Behaviour::setEnabled(bool e) {
    // Setting the same value again must not notify the World twice.
    if (enabled_ == e) return;
    enabled_ = e;
    World::Get().OnBehaviourEnabledChanged(this, e);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return World::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    World::Get().StopRoutine(this, handle);
}

void Behaviour::StopAllRoutines() {
    World::Get().StopRoutines(this);
}

}  // namespace engine
