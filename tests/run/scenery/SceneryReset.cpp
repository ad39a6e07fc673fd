// Editor lines left by one test never reach the next.
#include "engine/render/LineDrawer.h"
#include "tests/support/TestSupport.h"

TEST_RESET_HOOK(ResetSceneryLines) {
    engine::LineDrawer::Clear();
}
