#pragma once
// Watches the screen orientation and tells listeners when it changes. It polls
// only where auto-rotation allows both a portrait and a landscape orientation;
// otherwise the orientation cannot change and nothing polls.
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/ui/UIEvent.h"
#include "foundation/scene/Singleton.h"

class ScreenOrientationHandler : public Singleton<ScreenOrientationHandler> {
public:
    class ScreenOrientationEvent : public engine::EventList<engine::ScreenOrientation> {};
    using Listener = std::function<void(engine::ScreenOrientation)>;

    ScreenOrientationEvent OnScreenOrientationChange;
    static inline engine::ScreenOrientation lastScreenOrientation = engine::ScreenOrientation::Portrait;

    static engine::ScreenOrientation screenOrientation() { return engine::Screen::orientation; }
    static std::string OrientationName(engine::ScreenOrientation o);

    // Through the instance (created on first use); nothing happens once the application is quitting.
    // AddListener returns the id RemoveListener takes, or 0 when quitting.
    static int AddListener(Listener action);
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    bool polling() const { return polling_; }

    // Forgets the instance, the quitting flag and the last orientation (tests).
    static void ResetForTests();

protected:
    void Constructor() override;

private:
    engine::Routine Poll();
    bool polling_ = false;
};
