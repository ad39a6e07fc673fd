#pragma once
// The message box's scene objects: a dimmer that holds back taps on everything
// below, and the box that pops in with its text and its answer buttons.
namespace engine {
class SceneObject;
}
class QVMsgBox;

namespace menus::layout {

QVMsgBox* BuildQVMsgBox(engine::SceneObject* root);

}  // namespace menus::layout
