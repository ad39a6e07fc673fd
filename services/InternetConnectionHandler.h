#pragma once
// Watches the device's internet reachability every 4 s and tells its listeners once
// per change. Registering a listener creates the watch when no scene holds it.
#include <functional>

#include "engine/core/Application.h"
#include "engine/ui/UIEvent.h"
#include "foundation/scene/Singleton.h"

class InternetConnectionHandler : public Singleton<InternetConnectionHandler> {
public:
    using InternetReachabilityEvent = engine::EventList<engine::NetworkReachability>;
    using Action = InternetReachabilityEvent::Handler;

    static constexpr float PollSeconds = 4.0f;

    engine::NetworkReachability lastInternetStatus = engine::NetworkReachability::NotReachable;
    InternetReachabilityEvent OnInternetChange;

    static engine::NetworkReachability internetStatus();
    static bool HasInternet();
    // Each returns the listener's id for RemoveListener; -1 while quitting.
    static int AddListener(Action action, const engine::Object* owner = nullptr);
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    static const char* ReachabilityName(engine::NetworkReachability r);

protected:
    void Constructor() override;

private:
    engine::Routine Poll();
};
