/*
 * Fixes the UI root's height on waking; without a root it changes nothing.
 */
#include "menus/ResolutionManager.h"

#include "engine/ui/UICamera.h"

void ResolutionManager::Awake() {
    auto* root = GetComponent<engine::UIRoot>();
    if (!root) return;
    sceneObject()->SetActive(true);
    root->manualHeight = kManualHeight;
}
