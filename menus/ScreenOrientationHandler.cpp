/*
 * Runs a polling coroutine that compares the current orientation with the last one seen and passes
 * each difference it finds to the listeners. The static listener calls go through the singleton
 * instance, whose Constructor records the starting orientation and decides whether to poll at all.
 */
#include "menus/ScreenOrientationHandler.h"

#include "engine/core/World.h"
#include "foundation/log/FileLogger.h"

std::string ScreenOrientationHandler::OrientationName(engine::ScreenOrientation o) {
    using engine::ScreenOrientation;
    switch (o) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    // A value outside the named ones is given as its number.
    return std::to_string(static_cast<int>(o));
}

void ScreenOrientationHandler::Constructor() {
    // The watch outlives scene loads. (This engine has no hierarchy view to hide it from.)
    engine::World::DontDestroyOnLoad(sceneObject());
    // Recorded before polling starts, so the orientation at creation is not reported as a change.
    lastScreenOrientation = screenOrientation();
    using engine::Screen;
    // One allowed direction is enough for each group: portrait with landscape left polls, while
    // the two portrait directions alone do not.
    bool portrait = Screen::autorotateToPortrait || Screen::autorotateToPortraitUpsideDown;
    bool landscape = Screen::autorotateToLandscapeLeft || Screen::autorotateToLandscapeRight;
    if (portrait && landscape) {
        polling_ = true;
        StartRoutine(Poll());
    }
}

engine::Routine ScreenOrientationHandler::Poll() {
    for (;;) {
        engine::ScreenOrientation now = screenOrientation();
        // A turn that is undone between two looks goes unnoticed.
        if (now != lastScreenOrientation) {
            QVUtils::FileLogger::LogToFile("Screen Orientation changed to: " + OrientationName(now));
            OnScreenOrientationChange.Invoke(now);
            // Stored after the listeners have run, so during the event lastScreenOrientation still
            // holds the previous orientation.
            lastScreenOrientation = now;
        }
        co_await engine::Seconds(0.2f);
    }
}

int ScreenOrientationHandler::AddListener(Listener action) {
    // Tested before Instance(), which could otherwise create the object during shutdown.
    if (Quitting()) return 0;
    ScreenOrientationHandler* h = Instance();
    return h ? h->OnScreenOrientationChange.Add(std::move(action)) : 0;
}

void ScreenOrientationHandler::RemoveListener(int id) {
    if (Quitting()) return;
    if (ScreenOrientationHandler* h = Instance()) h->OnScreenOrientationChange.Remove(id);
}

void ScreenOrientationHandler::RemoveAllListeners() {
    if (Quitting()) return;
    if (ScreenOrientationHandler* h = Instance()) h->OnScreenOrientationChange.Clear();
}

void ScreenOrientationHandler::ResetForTests() {
    Singleton<ScreenOrientationHandler>::ResetForTests();
    // This static is not part of the instance, so dropping the instance does not reset it.
    lastScreenOrientation = engine::ScreenOrientation::Portrait;
}
