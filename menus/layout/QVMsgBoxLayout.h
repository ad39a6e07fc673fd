#pragma once
// The message box's scene objects: a dimmer that holds back taps on what lies
// below, and the box that pops in with its text and its answer buttons.
namespace engine {
class SceneObject;
}
class QVMsgBox;

namespace menus {

// Builds the box under the menus' root; positions are in units of 100 logical pixels.
QVMsgBox* BuildMessageBox(engine::SceneObject* root);

}  // namespace menus
