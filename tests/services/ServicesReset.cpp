// The service managers' static state and the device stand-ins start afresh for every test.
#include "engine/net/WebRequest.h"
#include "engine/platform/Services.h"
#include "player/SaveData.h"
#include "services/PluginInterface.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetServiceStores) {
    PluginInterface::Reset();
    engine::ResetServiceStandIns();
    engine::WebRequest::Reset();
    SaveData::Reset();
}
