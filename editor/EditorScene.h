#pragma once
// The track editor's scene, "Editor": one object carrying REMain.
namespace editor {

inline constexpr const char* kEditorSceneName = "Editor";

// Registers the "Editor" scene builder with the world.
void RegisterEditorScene();

}  // namespace editor
