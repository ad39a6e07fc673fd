#include "engine/platform/Services.h"

#include "engine/platform/Analytics.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/Store.h"
#include "engine/platform/VideoAds.h"

namespace engine {

void ResetServiceStandIns() {
    ServiceQueue::Reset();
    ServiceOverlays::Reset();
    ServiceFocus::Reset();
    DisplayAds::StandIn().Reset();
    VideoAds::StandIn().Reset();
    Store::StandIn().Reset();
    Analytics::StandIn().Reset();
    Notifications::StandIn().Reset();
    NativeBridge::StandIn().Reset();
    DisplayAds::SetBackend(nullptr);
    VideoAds::SetBackend(nullptr);
    Store::SetBackend(nullptr);
    Analytics::SetBackend(nullptr);
    Notifications::SetBackend(nullptr);
    NativeBridge::SetBackend(nullptr);
}

}  // namespace engine
