#include "menus/ResolutionManager.h"

#include "engine/core/Log.h"
#include "engine/ui/UICamera.h"

void ResolutionManager::Awake() {
    auto* root = GetComponent<engine::UIRoot>();
    if (!root) {
        engine::Log::Warning("ResolutionManager: no UI root on " + sceneObject()->name());
        return;
    }
    sceneObject()->SetActive(true);
    root->manualHeight = kManualHeight;
}
