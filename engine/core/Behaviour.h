#pragma once
// Behaviours: components with an enabled flag, the frame callbacks and routines.
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isEnabled() const override { return enabled_; }
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const {
        return enabled_ && sceneObject() && sceneObject()->activeInHierarchy() && alive();
    }

    // Runs the routine at once up to its first wait; the engine resumes it each frame.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Frame callbacks, called by the engine.
    virtual void Start() {}
    // Not overridden, these note it, and the frame loop stops calling them on this behaviour.
    // (An override must not call these base versions.)
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGUI() {}
    virtual void OnPostRender() {}
    // The pointer was pressed on a collider of this object (click picking, when installed).
    virtual void OnMouseDown() {}

    bool started() const { return started_; }

private:
    friend class World;
    // Where the frame loop lists it: its place in creation order and which lists hold it.
    // A copy is a new behaviour and is in no list.
    struct Listing {
        uint64_t order = 0;
        bool updating = false;
        bool pendingStart = false;
        Listing() = default;
        Listing(const Listing&) {}
        Listing& operator=(const Listing&) { return *this; }
    };
    bool enabled_ = true;
    bool started_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;
    int routineCount_ = 0;
    Listing listing_;
};

}  // namespace engine
