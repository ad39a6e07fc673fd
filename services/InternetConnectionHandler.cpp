/*
 * Polls the platform's reachability in an endless routine and invokes the listener list when the
 * value differs from the last one seen. The static listener calls go through the singleton
 * instance, while the status queries ask the platform directly and need no instance. Constructor
 * takes a first reading before polling starts, so the state found at start-up is not reported as a
 * change.
 */
#include "services/InternetConnectionHandler.h"

#include "engine/core/World.h"
#include "foundation/log/FileLogger.h"

engine::NetworkReachability InternetConnectionHandler::internetStatus() {
    return engine::Application::internetReachability();
}

bool InternetConnectionHandler::HasInternet() {
    return internetStatus() != engine::NetworkReachability::NotReachable;
}

const char* InternetConnectionHandler::ReachabilityName(engine::NetworkReachability r) {
    switch (r) {
        case engine::NetworkReachability::NotReachable:
            return "NotReachable";
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "";
}

int InternetConnectionHandler::AddListener(Action action, const engine::Object* owner) {
    // The listener calls test Quitting() before they touch Instance(), because Instance() can
    // create the watch and that must not happen during shutdown.
    if (Quitting()) return -1;
    InternetConnectionHandler* watch = Instance();
    return watch ? watch->OnInternetChange.Add(std::move(action), owner) : -1;
}

void InternetConnectionHandler::RemoveListener(int id) {
    if (Quitting()) return;
    if (InternetConnectionHandler* watch = Instance()) watch->OnInternetChange.Remove(id);
}

void InternetConnectionHandler::RemoveAllListeners() {
    if (Quitting()) return;
    if (InternetConnectionHandler* watch = Instance()) watch->OnInternetChange.Clear();
}

void InternetConnectionHandler::Constructor() {
    sceneObject()->setName("InternetConnectionHandler");
    engine::World::DontDestroyOnLoad(sceneObject());
    lastInternetStatus = internetStatus();
    StopAllRoutines();
    StartRoutine(Poll());
}

engine::Routine InternetConnectionHandler::Poll() {
    for (;;) {
        engine::NetworkReachability now = internetStatus();
        if (now != lastInternetStatus) {
            QVUtils::FileLogger::LogToFile(std::string("Internet changed to: ") + ReachabilityName(now));
            // Listeners run before lastInternetStatus is updated, so a handler that reads the
            // field still sees the previous state while its argument carries the new one.
            OnInternetChange.Invoke(now);
            lastInternetStatus = now;
        }
        co_await engine::Seconds(PollSeconds);
    }
}
