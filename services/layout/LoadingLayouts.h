#pragma once
// The scene objects of the two loaders and of the consent form, built under a UI root.
class LoadGame;
class LoadWebGame;
class QVConsentForm;
class MenuTopBar;

namespace engine {
class SceneObject;
}

namespace services {

// The spinner and the load's progress bar; returns the loader.
LoadGame* BuildLoadGameLayout(engine::SceneObject* uiRoot);
// The background, the growing bar group, the rings and the caption; returns the loader.
LoadWebGame* BuildLoadWebGameLayout(engine::SceneObject* uiRoot);
// The form's panel with its two screens and four buttons; returns the form.
QVConsentForm* BuildConsentFormLayout(engine::SceneObject* menuRoot, MenuTopBar* bar);

}  // namespace services
